#pragma once

// The embedded backend's rules, one call at a time (LocalBackend.h). Respond() never throws: every failure is an
// error answer. One thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/LocalBackend.h"
#include "platform/sql/Database.h"

namespace Platform::Backend::detail {

class LocalServer {
public:
    explicit LocalServer(LocalBackendOptions options);

    // The answer to one call; `sessionTicket` is what an authenticated call carried.
    Answer Respond(const ApiCall& call, const std::string& sessionTicket);

private:
    struct Caller;
    // A leaderboard row: the player and the value.
    struct Row {
        std::string playFabId;
        std::int64_t value = 0;
    };
    using Handler = boost::json::object (LocalServer::*)(const boost::json::object& request, const Caller& caller);

    static Handler Find(std::string_view api);

    // The backend's clock, in unix seconds.
    std::int64_t Now() const;
    // Adds the options' seed, in one transaction.
    void Seed();

    std::optional<Platform::Backend::Account> FindAccount(std::string_view playFabId);
    Platform::Backend::Account RequireAccount(std::string_view playFabId);
    std::optional<std::string> FindLogin(std::string_view kind, std::string_view key);
    std::string CreateAccount(std::string_view titleId);
    // The Facebook user an access token stands for; refuses an unknown token as InvalidFacebookToken.
    std::string FacebookUser(std::string_view accessToken);
    void Link(std::string_view kind, std::string_view key, const std::string& playFabId, bool forceLink);
    // Link of an id the request names in `field`, with the service's checks of it.
    void LinkId(std::string_view kind, std::string_view field, const std::string& id,
                const std::optional<bool>& forceLink, const Caller& caller);
    boost::json::object LogIn(const std::string& playFabId, bool newlyCreated,
                              const std::optional<GetPlayerCombinedInfoRequestParams>& info,
                              std::optional<std::string> customId);
    boost::json::object Profile(const Platform::Backend::Account& account);
    boost::json::object Entry(const std::string& playFabId, std::int64_t value, std::int64_t position);
    // The rows of a statistic in leaderboard order, from `start`.
    std::vector<Row> Ranked(std::string_view statistic, std::int64_t count, std::int64_t start);
    // The rows of a query of player ids and values.
    static std::vector<Row> Rows(Sql::Statement& query);
    // The answer of a leaderboard call: the rows, positioned from `start`.
    boost::json::object Board(const std::vector<Row>& rows, std::int64_t start);

    boost::json::object LoginWithCustomID(const boost::json::object& request, const Caller& caller);
    boost::json::object LoginWithFacebook(const boost::json::object& request, const Caller& caller);
    boost::json::object UpdateUserTitleDisplayName(const boost::json::object& request, const Caller& caller);
    boost::json::object LinkCustomID(const boost::json::object& request, const Caller& caller);
    boost::json::object GetPlayerProfile(const boost::json::object& request, const Caller& caller);
    boost::json::object ExecuteCloudScript(const boost::json::object& request, const Caller& caller);
    boost::json::object GetTitleData(const boost::json::object& request, const Caller& caller);
    boost::json::object GetUserData(const boost::json::object& request, const Caller& caller);
    boost::json::object UpdateUserData(const boost::json::object& request, const Caller& caller);
    boost::json::object LinkFacebookAccount(const boost::json::object& request, const Caller& caller);
    boost::json::object UnlinkFacebookAccount(const boost::json::object& request, const Caller& caller);
    boost::json::object LinkAndroidDeviceID(const boost::json::object& request, const Caller& caller);
    boost::json::object LinkIOSDeviceID(const boost::json::object& request, const Caller& caller);
    boost::json::object GetLeaderboard(const boost::json::object& request, const Caller& caller);
    boost::json::object GetFriendLeaderboard(const boost::json::object& request, const Caller& caller);
    boost::json::object GetLeaderboardAroundPlayer(const boost::json::object& request, const Caller& caller);
    boost::json::object UpdatePlayerStatistics(const boost::json::object& request, const Caller& caller);

    LocalBackendOptions options_;
    TitleData titleData_;
    Sql::Database db_;
    // The time of the call being answered.
    std::int64_t now_ = 0;
};

}  // namespace Platform::Backend::detail
