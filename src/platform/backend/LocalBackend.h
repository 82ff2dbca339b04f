#pragma once

// The embedded backend: a server of the service's client API inside the program, over SQLite in the data folder,
// so that the whole reward layer runs offline on one machine. It keeps
// - accounts, reached by custom id, Facebook account or device id (kept hashed); a login creates one only when it
//   asks to, otherwise it fails as AccountNotFound;
// - the Facebook users it knows (it has no Facebook to ask): their access tokens (kept hashed), names and friends;
//   a Facebook login or link names the user by a token, an unknown token is InvalidFacebookToken, and the friends'
//   leaderboard holds the player and the players linked to its Facebook user's friends;
// - session tickets (kept hashed, valid for a day of the backend's clock);
// - display names (3 to 25 characters, one player each), user data entries with their permission (another
//   player sees the public ones only), and statistics (32-bit values) with their leaderboards;
// - the cloud functions' own tables, and the answers of those functions (CloudFunction.h);
// and serves title data from a folder of JSON documents, read at every call.
//
// Calls run one at a time on a worker thread of the backend, each in one transaction that commits before its
// answer is sent; answers arrive on the main thread inside Drain(). A committed call survives the process being
// killed. Errors of the database (another program holding it, a full disk) come back as ServiceUnavailable.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "platform/backend/ClientBase.h"
#include "platform/backend/CloudFunction.h"
#include "platform/engine/DeviceClock.h"

namespace Platform::Backend {

// A Facebook user of the embedded backend; friendship goes both ways.
struct LocalFacebookUser {
    std::string id{};
    std::string name{};
    std::vector<std::string> accessTokens{};
    std::vector<std::string> friends{};
};

// A player that is there from the start, as others on the leaderboards. Its account has no login; it is made once
// (by its display name), and a player that took the name first keeps it.
struct LocalSeededPlayer {
    std::string displayName{};
    // The Facebook user linked to the account.
    std::optional<std::string> facebookId{};
    // Values by statistic name, set when the account is made.
    std::map<std::string, std::int32_t> statistics{};
};

struct LocalBackendSeed {
    std::vector<LocalFacebookUser> facebookUsers{};
    std::vector<LocalSeededPlayer> players{};
};

struct LocalBackendOptions {
    // The database file; made readable by its owner only.
    std::filesystem::path database{};
    // The title data documents.
    std::filesystem::path titleData{};
    // Handed to every cloud function (the starting balance of the credits, for one).
    boost::json::object settings{};
    CloudFunctionTable functions{};
    // Read on the worker; empty: the system's clock.
    std::shared_ptr<const IDeviceClock> clock{};
    // Empty: the engine's device identifier.
    std::string deviceId{};
    // Drain() first waits (up to a few seconds) for the calls sent before it to be answered, so that a call is
    // answered by the next Drain: for runs in simulated time, in which the embedded backend takes no time.
    bool answerByNextDrain = false;
    // Added to the database when it opens; what it has already stays.
    LocalBackendSeed seed{};
};

namespace detail {
class LocalServer;
}

class LocalBackend final : public ClientBase {
public:
    // Opens (or makes) the database: SqlException when it cannot.
    explicit LocalBackend(LocalBackendOptions options);
    // Finishes the call in progress; calls not started yet are dropped unanswered.
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    std::size_t Drain() override;

private:
    class Worker;

    void Transport(ApiCall call, const std::string& sessionTicket, AnswerCallback answer) override;

    std::unique_ptr<Worker> worker_{};
    bool answerByNextDrain_ = false;
};

}  // namespace Platform::Backend
