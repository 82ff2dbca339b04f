#pragma once

// The cloud functions of the embedded backend: what the service's scripts do, as handlers over JSON. The
// functions themselves live in the server layer (src/server), which fills a CloudFunctionTable for the
// LocalBackend; this is all they see of it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "platform/backend/TitleData.h"
#include "platform/base/Exception.h"
#include "platform/base/Random.h"
#include "platform/sql/Database.h"

namespace Platform::Backend {

// The logged-in player who called.
struct Account {
    std::string playFabId{};
    std::optional<std::string> displayName{};
    // Unix seconds.
    std::int64_t created = 0;
};

// What a function is given besides its argument. The database is inside the call's transaction, which commits
// when the function returns and rolls back when it throws, together with the answer.
class CloudFunctionContext {
public:
    CloudFunctionContext(const Account& account, Sql::Database& db, const TitleData& titleData,
                         const boost::json::object& settings, std::int64_t now)
        : account_(account), db_(db), titleData_(titleData), settings_(settings), now_(now) {}

    const Account& account() const { return account_; }
    Sql::Database& db() { return db_; }
    const TitleData& titleData() const { return titleData_; }
    // The local backend's settings document (LocalBackendOptions::settings).
    const boost::json::object& settings() const { return settings_; }
    // The backend's clock, in unix seconds; the same for the whole call.
    std::int64_t Now() const { return now_; }
    // The player's generator of the day: seeded by the player and the day of Now(), its state kept from call to
    // call (in the same transaction), so that a day's draws repeat for the same player and calls.
    Random& random();
    // Keeps the generator's state for the player's next call; the backend calls it before the commit.
    void SaveRandom();

private:
    const Account& account_;
    Sql::Database& db_;
    const TitleData& titleData_;
    const boost::json::object& settings_;
    std::int64_t now_{};
    std::optional<Random> random_{};
};

// Thrown by a function to fail the call: the caller gets the script error "JavascriptException" with the message
// (so does any other exception). Its changes are rolled back.
class ScriptError : public Exception {
public:
    explicit ScriptError(std::string message) : Exception(std::move(message)) {}
};

// Answers the function's result; null for none.
using CloudFunction = std::function<boost::json::value(const boost::json::value& args, CloudFunctionContext& call)>;

struct CloudFunctionTable {
    std::map<std::string, CloudFunction, std::less<>> functions{};
    // SQL run once when the database opens, in order: the functions' tables ("CREATE TABLE IF NOT EXISTS ...").
    std::vector<std::string> schema{};
};

}  // namespace Platform::Backend
