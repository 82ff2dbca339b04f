/*
 * Serves the client API from a SQLite database. Respond is the way in for calls: it finds the
 * handler by name, opens a transaction, checks the session and runs the handler, whose answer
 * counts only after the commit. Handlers read the JSON request into a record, check it with
 * Require and Bound, work through db_ and return a JSON object; a refusal travels as an exception
 * back to Respond. They share now_, which Respond sets once per call, so one call sees one time.
 * Login keys, tickets and tokens are looked up by their Hash.
 */
#include "platform/backend/detail/LocalServer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <exception>
#include <utility>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/json/Json.h"

namespace Platform::Backend::detail {

namespace {

// One day, 86400 seconds. Tickets and the entity token's stated expiry both use it.
constexpr std::int64_t kSessionSeconds = 24 * 3600;
// Compared with size(), so it counts bytes; the display name limits below count UTF-8 characters.
constexpr std::size_t kMaxIdLength = 100;
constexpr std::size_t kMinDisplayName = 3;
constexpr std::size_t kMaxDisplayName = 25;
constexpr std::size_t kMaxUserDataKeys = 10;
constexpr std::size_t kMaxUserDataKeyLength = 64;
constexpr std::size_t kMaxUserDataValueBytes = 1 << 20;
constexpr std::size_t kMaxStatisticsPerCall = 25;
constexpr std::size_t kMaxStatisticNameLength = 128;
constexpr std::int32_t kDefaultResults = 10;
constexpr std::int32_t kMaxResults = 100;

// Runs at each start, so a table that exists stays as it is: a column changed here does not reach
// an old database. The key of logins lets a login lead to one player only, while Link keeps a
// player to one login per kind. statistics_by_rank follows the order of the boards, and
// statistics_by_reached serves the search for the highest reached number of a name.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    player_id TEXT PRIMARY KEY NOT NULL,
    title_id TEXT NOT NULL,
    created INTEGER NOT NULL,
    last_login INTEGER,
    display_name TEXT UNIQUE,
    data_version INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS logins (
    kind TEXT NOT NULL,
    key_hash TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES accounts (player_id),
    PRIMARY KEY (kind, key_hash)
);
CREATE INDEX IF NOT EXISTS logins_of_player ON logins (player_id, kind);
CREATE TABLE IF NOT EXISTS sessions (
    ticket_hash TEXT PRIMARY KEY NOT NULL,
    player_id TEXT NOT NULL REFERENCES accounts (player_id),
    expires INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS user_data (
    player_id TEXT NOT NULL REFERENCES accounts (player_id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    public INTEGER NOT NULL,
    updated INTEGER NOT NULL,
    PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS statistics (
    player_id TEXT NOT NULL REFERENCES accounts (player_id),
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    -- When the value was reached, in the order of the calls: the earlier of two equal values ranks first.
    reached INTEGER NOT NULL,
    PRIMARY KEY (player_id, name)
);
CREATE INDEX IF NOT EXISTS statistics_by_rank ON statistics (name, value DESC, reached);
CREATE TABLE IF NOT EXISTS facebook_users (
    facebook_id TEXT PRIMARY KEY NOT NULL,
    -- How the logins table names the user.
    id_hash TEXT NOT NULL UNIQUE,
    full_name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS facebook_tokens (
    token_hash TEXT PRIMARY KEY NOT NULL,
    facebook_id TEXT NOT NULL REFERENCES facebook_users (facebook_id)
);
-- Both ways.
CREATE TABLE IF NOT EXISTS facebook_friends (
    facebook_id TEXT NOT NULL,
    friend_id TEXT NOT NULL,
    PRIMARY KEY (facebook_id, friend_id)
);
CREATE INDEX IF NOT EXISTS statistics_by_reached ON statistics (name, reached);
CREATE TABLE IF NOT EXISTS generators (
    player_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (player_id),
    day INTEGER NOT NULL,
    s0 INTEGER NOT NULL,
    s1 INTEGER NOT NULL,
    s2 INTEGER NOT NULL,
    s3 INTEGER NOT NULL
);
)";

// The leaderboard order: higher values first, then who got there first.
constexpr std::string_view kRanked =
    "SELECT player_id, value FROM statistics WHERE name = ?1 ORDER BY value DESC, reached LIMIT ?2 OFFSET ?3";
// The same over the player (?2) and, when ?3, the players linked to the friends of its Facebook user.
constexpr std::string_view kRankedFriends = R"(
SELECT player_id, value FROM statistics WHERE name = ?1 AND (player_id = ?2 OR (?3 AND player_id IN (
    SELECT theirs.player_id FROM logins AS mine
    JOIN facebook_users AS me ON me.id_hash = mine.key_hash
    JOIN facebook_friends AS friendship ON friendship.facebook_id = me.facebook_id
    JOIN facebook_users AS friend ON friend.facebook_id = friendship.friend_id
    JOIN logins AS theirs ON theirs.kind = 'facebook' AND theirs.key_hash = friend.id_hash
    WHERE mine.kind = 'facebook' AND mine.player_id = ?2)))
ORDER BY value DESC, reached LIMIT ?4 OFFSET ?5)";
// Sets a value; `reached` moves only when the value changes.
constexpr std::string_view kSetStatistic =
    "INSERT INTO statistics (player_id, name, value, reached) VALUES (?1, ?2, ?3, "
    "(SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics WHERE name = ?2)) "
    "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, "
    "reached = CASE WHEN value = excluded.value THEN reached ELSE excluded.reached END";

// A refused call: its error answer.
struct Refusal {
    BackendError error;
};

[[noreturn]] void Refuse(int errorCode, std::string message) {
    // Refusal is not derived from std::exception, so the catch around a cloud function lets it
    // through to Respond.
    throw Refusal{BackendError::Make(errorCode, std::move(message))};
}

// A field the service requires, named as it names it.
void Require(bool given, std::string_view field) {
    if (given) return;
    BackendError error = BackendError::Make(ErrorCodes::InvalidParams, "Invalid input parameters");
    // The details map the field to a list of messages: CustomId leads to one entry, "The CustomId
    // field is required."
    error.errorDetails =
        boost::json::object{{field, boost::json::array{"The " + std::string(field) + " field is required."}}};
    throw Refusal{std::move(error)};
}

void Bound(bool within, std::string message) {
    if (!within) Refuse(ErrorCodes::InvalidParams, std::move(message));
}

template <class T>
T Read(const boost::json::object& request) {
    return Json::FromValue<T>(boost::json::value(request));
}

template <class T>
boost::json::object Write(const T& record) {
    return IBackendClient::ObjectOf(record);
}

// The same input gives the same 64 characters, which is what lets a login, ticket or token be
// found by equality. Changing the form of the hash would make the stored ones unreachable.
std::string Hash(std::string_view secret) { return Crypto::ToHexLower(Crypto::Sha256(Crypto::AsBytes(secret))); }

std::string RandomHex(std::size_t bytes) { return Crypto::ToHexLower(Crypto::RandomBytes(bytes)); }

// UTC, with the milliseconds fixed at .000 because times are kept in whole seconds: 0 becomes
// 1970-01-01T00:00:00.000Z.
std::string IsoTime(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return std::string(text.data(), length);
}

// Counts the bytes that start a character. Continuation bytes have the bits 10 on top and are
// skipped: é is C3 A9, where C3 counts and A9 does not, so the result is 1.
std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::int32_t ResultsCount(const std::optional<std::int32_t>& asked) {
    const std::int32_t count = asked.value_or(kDefaultResults);
    Bound(count >= 1 && count <= kMaxResults, "MaxResultsCount must be between 1 and 100");
    return count;
}

// The kinds of login that reach an account.
constexpr std::string_view kCustomId = "custom";
// Stored in the kind column. kRankedFriends writes 'facebook' out in its text, so the two have to
// change together, and a new value would strand the logins already stored.
constexpr std::string_view kFacebook = "facebook";
constexpr std::string_view kAndroid = "android";
constexpr std::string_view kIos = "ios";

}  // namespace

// Who is calling: the account of the session ticket, for authenticated calls.
struct LocalServer::Caller {
    std::optional<Platform::Backend::Account> account;

    // Needs an account: on an unauthenticated call this would read an empty optional, which is
    // undefined. Handlers that use it rely on the call being marked authenticated.
    const Platform::Backend::Account& player() const { return *account; }
};

// titleData_ and db_ are built from options_, so options_ has to be declared before them. An
// exception here leaves the constructor, and the server is not made.
LocalServer::LocalServer(LocalBackendOptions options)
    : options_(std::move(options)), titleData_(options_.titleData), db_(Sql::Database::Open(options_.database)) {
    // Own tables first, so that a function's schema can refer to accounts; Seed last, since it
    // writes to them.
    db_.Execute(kSchema);
    for (const std::string& sql : options_.functions.schema) db_.Execute(sql);
    Seed();
}

std::int64_t LocalServer::Now() const {
    const std::int64_t milliseconds =
        options_.clock ? options_.clock->UnixMilliseconds() : SystemDeviceClock().UnixMilliseconds();
    return milliseconds / 1000;
}

void LocalServer::Seed() {
    const LocalBackendSeed& seed = options_.seed;
    if (seed.facebookUsers.empty() && seed.players.empty()) return;
    // Seeding runs outside Respond, so it sets the time that CreateAccount stores.
    now_ = Now();
    // One transaction for the whole seed: a start cut short leaves nothing half made, and the next
    // start does it again.
    Sql::Transaction transaction(db_);
    for (const LocalFacebookUser& user : seed.facebookUsers) {
        // Repeating a start changes nothing here, since a known id is ignored. The id is hashed
        // just as Link hashes it, and the friends' board joins the two columns.
        db_.Run("INSERT OR IGNORE INTO facebook_users (facebook_id, id_hash, full_name) VALUES (?1, ?2, ?3)", user.id,
                Hash(user.id), user.name);
        for (const std::string& token : user.accessTokens) {
            db_.Run("INSERT OR IGNORE INTO facebook_tokens (token_hash, facebook_id) VALUES (?1, ?2)", Hash(token),
                    user.id);
        }
        for (const std::string& friendId : user.friends) {
            // Both directions are stored, so a query needs to look at one column only. A pair
            // named by both users is ignored the second time.
            db_.Run("INSERT OR IGNORE INTO facebook_friends (facebook_id, friend_id) VALUES (?1, ?2), (?2, ?1)",
                    user.id, friendId);
        }
    }
    for (const LocalSeededPlayer& player : seed.players) {
        // The name marks a player as already made. On the next start the loop moves on, so
        // statistics that have changed since are not set back.
        if (db_.QueryValue<std::int64_t>("SELECT 1 FROM accounts WHERE display_name = ?1", player.displayName)) {
            continue;
        }
        const std::string playFabId = CreateAccount("");
        db_.Run("UPDATE accounts SET display_name = ?1 WHERE player_id = ?2", player.displayName, playFabId);
        // A Facebook user who has a login already keeps it. Link would refuse here, and outside
        // Respond nothing turns a Refusal into an answer.
        if (player.facebookId && !FindLogin(kFacebook, *player.facebookId)) {
            Link(kFacebook, *player.facebookId, playFabId, false);
        }
        for (const auto& [name, value] : player.statistics) db_.Run(kSetStatistic, playFabId, name, value);
    }
    transaction.Commit();
}

LocalServer::Handler LocalServer::Find(std::string_view api) {
    // The names have to match to the letter. A new call needs a row here besides its handler;
    // without one Respond answers InvalidParams.
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"LoginWithCustomID", &LocalServer::LoginWithCustomID},
        {"LoginWithFacebook", &LocalServer::LoginWithFacebook},
        {"UpdateUserTitleDisplayName", &LocalServer::UpdateUserTitleDisplayName},
        {"LinkCustomID", &LocalServer::LinkCustomID},
        {"GetPlayerProfile", &LocalServer::GetPlayerProfile},
        {"ExecuteCloudScript", &LocalServer::ExecuteCloudScript},
        {"GetTitleData", &LocalServer::GetTitleData},
        {"GetUserData", &LocalServer::GetUserData},
        {"UpdateUserData", &LocalServer::UpdateUserData},
        {"LinkFacebookAccount", &LocalServer::LinkFacebookAccount},
        {"UnlinkFacebookAccount", &LocalServer::UnlinkFacebookAccount},
        {"LinkAndroidDeviceID", &LocalServer::LinkAndroidDeviceID},
        {"LinkIOSDeviceID", &LocalServer::LinkIOSDeviceID},
        {"GetLeaderboard", &LocalServer::GetLeaderboard},
        {"GetFriendLeaderboard", &LocalServer::GetFriendLeaderboard},
        {"GetLeaderboardAroundPlayer", &LocalServer::GetLeaderboardAroundPlayer},
        {"UpdatePlayerStatistics", &LocalServer::UpdatePlayerStatistics},
    };
    for (const auto& [name, handler] : kHandlers) {
        if (name == api) return handler;
    }
    return nullptr;
}

Answer LocalServer::Respond(const ApiCall& call, const std::string& sessionTicket) {
    const Handler handler = Find(call.api);
    if (!handler) return BackendError::Make(ErrorCodes::InvalidParams, "No such call: " + call.api);
    try {
        now_ = Now();
        // An early return or an exception passes Commit by, so writes made before a refusal are
        // not committed.
        Sql::Transaction transaction(db_);
        Caller caller;
        if (call.authenticated) {
            // A ticket made at second 1000 expires at 87400: it works at 87399 and no longer at
            // 87400.
            const auto player = db_.QueryValue<std::string>(
                "SELECT player_id FROM sessions WHERE ticket_hash = ?1 AND expires > ?2", Hash(sessionTicket), now_);
            if (!player) return BackendError::Make(ErrorCodes::NotAuthenticated, "The session has ended: log in again");
            caller.account = RequireAccount(*player);
        }
        boost::json::object data = (this->*handler)(call.request, caller);
        transaction.Commit();
        return data;
    } catch (const Refusal& refusal) {
        // The three handlers sort what went wrong: a refusal keeps its code, a serialization error
        // is put down to the request, and other exceptions, database errors among them, are
        // reported as the backend being unavailable.
        return refusal.error;
    } catch (const SerializationException& error) {
        return BackendError::Make(ErrorCodes::InvalidParams, error.Message());
    } catch (const std::exception& error) {
        // An exception that left the worker's thread function would end the program; here it
        // becomes an answer.
        return BackendError::Unavailable(std::string("The local backend cannot answer: ") + error.what());
    }
}

// Accounts and logins.

std::optional<Platform::Backend::Account> LocalServer::FindAccount(std::string_view playFabId) {
    Sql::Statement& row = db_.Query("SELECT display_name, created FROM accounts WHERE player_id = ?1", playFabId);
    std::optional<Platform::Backend::Account> account;
    if (row.Step()) {
        account.emplace();
        account->playFabId = std::string(playFabId);
        if (!row.IsNull(0)) account->displayName = row.Text(0);
        account->created = row.Int64(1);
    }
    // Stepping stopped before the end of the rows, and in SQLite such a statement stays open until
    // it is reset.
    row.Reset();
    return account;
}

Platform::Backend::Account LocalServer::RequireAccount(std::string_view playFabId) {
    auto account = FindAccount(playFabId);
    if (!account) Refuse(ErrorCodes::AccountNotFound, "User not found");
    return *account;
}

std::optional<std::string> LocalServer::FindLogin(std::string_view kind, std::string_view key) {
    return db_.QueryValue<std::string>("SELECT player_id FROM logins WHERE kind = ?1 AND key_hash = ?2", kind,
                                       Hash(key));
}

std::string LocalServer::CreateAccount(std::string_view titleId) {
    // Eight random bytes, so 16 digits, made upper case below. A repeated id would break the
    // primary key and fail the call instead of sharing an account.
    std::string playFabId = RandomHex(8);
    std::transform(playFabId.begin(), playFabId.end(), playFabId.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    db_.Run("INSERT INTO accounts (player_id, title_id, created) VALUES (?1, ?2, ?3)", playFabId, titleId, now_);
    return playFabId;
}

// Gives a player a login and keeps two rules: a login has one owner, and a player has one login of
// each kind. A conflict with either is refused unless forceLink is set. Say A owns x and B owns y,
// both of one kind. B linking x is refused; with force, y is deleted, x goes over to B, and A is
// left without a login of that kind.
void LocalServer::Link(std::string_view kind, std::string_view key, const std::string& playFabId, bool forceLink) {
    const auto owner = FindLogin(kind, key);
    if (owner == playFabId) return;
    // Checked first, so a link that fails both rules is reported as claimed by another player.
    if (owner && !forceLink) Refuse(ErrorCodes::LinkedAccountAlreadyClaimed, "This login belongs to another player");
    const bool hasOne =
        db_.QueryValue<std::int64_t>("SELECT 1 FROM logins WHERE player_id = ?1 AND kind = ?2", playFabId, kind)
            .has_value();
    if (hasOne && !forceLink) Refuse(ErrorCodes::AccountAlreadyLinked, "The player already has a login of this kind");
    // Deletes by player and kind, since the old key is not known here; without it the player would
    // hold two.
    db_.Run("DELETE FROM logins WHERE player_id = ?1 AND kind = ?2", playFabId, kind);
    // OR REPLACE takes the row away from a former owner, a case reached only with forceLink; a
    // free key is simply added.
    db_.Run("INSERT OR REPLACE INTO logins (kind, key_hash, player_id) VALUES (?1, ?2, ?3)", kind, Hash(key),
            playFabId);
}

boost::json::object LocalServer::Profile(const Platform::Backend::Account& account) {
    PlayerProfileModel profile;
    profile.PlayerId = account.playFabId;
    Sql::Statement& row =
        db_.Query("SELECT title_id, last_login FROM accounts WHERE player_id = ?1", account.playFabId);
    if (row.Step()) {
        profile.TitleId = row.Text(0);
        if (!row.IsNull(1)) profile.LastLogin = IsoTime(row.Int64(1));
    }
    row.Reset();
    profile.DisplayName = account.displayName;
    profile.Created = IsoTime(account.created);
    return Write(profile);
}

boost::json::object LocalServer::LogIn(const std::string& playFabId, bool newlyCreated,
                                       const std::optional<GetPlayerCombinedInfoRequestParams>& info,
                                       std::optional<std::string> customId) {
    // Read before the update, which would otherwise leave this login's own time in its place.
    const auto lastLogin =
        db_.QueryValue<std::int64_t>("SELECT last_login FROM accounts WHERE player_id = ?1", playFabId);
    db_.Run("UPDATE accounts SET last_login = ?1 WHERE player_id = ?2", now_, playFabId);
    // Clears out sessions that have run out, the exact opposite of the test in Respond. Sessions
    // that still run are kept, this player's too, so a player can be logged in on two devices.
    db_.Run("DELETE FROM sessions WHERE expires <= ?1", now_);
    // Id, dash and 48 random digits, 65 characters for an id of 16. The answer is the only place
    // it appears in clear; the table gets the hash.
    const std::string ticket = playFabId + "-" + RandomHex(24);
    db_.Run("INSERT INTO sessions (ticket_hash, player_id, expires) VALUES (?1, ?2, ?3)", Hash(ticket), playFabId,
            now_ + kSessionSeconds);

    LoginResult result;
    result.SessionTicket = ticket;
    result.PlayFabId = playFabId;
    result.NewlyCreated = newlyCreated;
    if (lastLogin) result.LastLoginTime = IsoTime(*lastLogin);
    EntityTokenResponse token;
    token.Entity = EntityKey{playFabId, "title_player_account"};
    token.EntityToken = RandomHex(24);
    token.TokenExpiration = IsoTime(now_ + kSessionSeconds);
    result.EntityToken = token;

    const Platform::Backend::Account account = RequireAccount(playFabId);
    if (info) {
        GetPlayerCombinedInfoResultPayload payload;
        if (info->GetPlayerProfile) payload.PlayerProfile = Json::FromValue<PlayerProfileModel>(Profile(account));
        if (info->GetUserAccountInfo) {
            UserAccountInfo accountInfo;
            accountInfo.PlayFabId = playFabId;
            accountInfo.Created = IsoTime(account.created);
            // Filled by position: name, picture, created, first login, last login. The last is
            // now_, this login, unlike LastLoginTime, which is the one before.
            accountInfo.TitleInfo =
                UserTitleInfo{account.displayName, std::nullopt, IsoTime(account.created), std::nullopt, IsoTime(now_)};
            Sql::Statement& facebook = db_.Query(
                "SELECT user.facebook_id, user.full_name FROM logins JOIN facebook_users AS user "
                "ON user.id_hash = logins.key_hash WHERE logins.player_id = ?1 AND logins.kind = ?2",
                playFabId, kFacebook);
            if (facebook.Step()) accountInfo.FacebookInfo = UserFacebookInfo{facebook.Text(0), facebook.Text(1)};
            facebook.Reset();
            if (customId) accountInfo.CustomIdInfo = UserCustomIdInfo{std::move(customId)};
            payload.AccountInfo = std::move(accountInfo);
        }
        if (info->GetUserData) {
            // Uses the handler itself with an empty request, which means the caller's own entries
            // without a filter. A login call arrives without an account in its Caller, so one is
            // made here.
            const auto data = Json::FromValue<GetUserDataResult>(
                boost::json::value(GetUserData(boost::json::object{}, Caller{account})));
            payload.UserData = data.Data;
            payload.UserDataVersion = data.DataVersion;
        }
        if (info->GetTitleData) payload.TitleData = titleData_.All();
        if (info->GetPlayerStatistics) {
            std::vector<StatisticValue> statistics;
            for (Sql::Statement& row = db_.Query("SELECT name, value FROM statistics WHERE player_id = ?1", playFabId);
                 row.Step();) {
                statistics.push_back(StatisticValue{row.Text(0), static_cast<std::int32_t>(row.Int64(1)), 0});
            }
            payload.PlayerStatistics = std::move(statistics);
        }
        result.InfoResultPayload = std::move(payload);
    }
    return Write(result);
}

boost::json::object LocalServer::LoginWithCustomID(const boost::json::object& request, const Caller&) {
    const auto login = Read<LoginWithCustomIDRequest>(request);
    Require(!login.TitleId.empty(), "TitleId");
    Require(!login.CustomId.empty(), "CustomId");
    Bound(login.CustomId.size() <= kMaxIdLength, "CustomId is longer than 100 characters");
    auto playFabId = FindLogin(kCustomId, login.CustomId);
    const bool create = !playFabId;
    // Account and login come into being in one transaction, so a failure does not leave an account
    // that no login leads to. Link cannot refuse here: the login was just found free and the
    // account is new.
    if (create) {
        if (!login.CreateAccount.value_or(false)) Refuse(ErrorCodes::AccountNotFound, "User not found");
        playFabId = CreateAccount(login.TitleId);
        Link(kCustomId, login.CustomId, *playFabId, false);
    }
    return LogIn(*playFabId, create, login.InfoRequestParameters, login.CustomId);
}

std::string LocalServer::FacebookUser(std::string_view accessToken) {
    const auto user = accessToken.empty() ? std::nullopt
                                          : db_.QueryValue<std::string>(
                                                "SELECT facebook_id FROM facebook_tokens WHERE token_hash = ?1",
                                                Hash(accessToken));
    if (!user) Refuse(ErrorCodes::InvalidFacebookToken, "Invalid Facebook token");
    return *user;
}

boost::json::object LocalServer::LoginWithFacebook(const boost::json::object& request, const Caller&) {
    const auto login = Read<LoginWithFacebookRequest>(request);
    Require(!login.TitleId.empty(), "TitleId");
    const std::string facebookId = FacebookUser(login.AccessToken);
    // The account hangs on the Facebook user, not on the token, so another token of that user
    // reaches the same player.
    auto playFabId = FindLogin(kFacebook, facebookId);
    const bool create = !playFabId;
    if (create) {
        if (!login.CreateAccount.value_or(false)) Refuse(ErrorCodes::AccountNotFound, "User not found");
        playFabId = CreateAccount(login.TitleId);
        Link(kFacebook, facebookId, *playFabId, false);
    }
    return LogIn(*playFabId, create, login.InfoRequestParameters, std::nullopt);
}

boost::json::object LocalServer::UpdateUserTitleDisplayName(const boost::json::object& request, const Caller& caller) {
    const auto update = Read<UpdateUserTitleDisplayNameRequest>(request);
    const std::size_t length = CharacterCount(update.DisplayName);
    Bound(length >= kMinDisplayName && length <= kMaxDisplayName, "A display name has 3 to 25 characters");
    const auto holder =
        db_.QueryValue<std::string>("SELECT player_id FROM accounts WHERE display_name = ?1", update.DisplayName);
    // Keeping one's own name is allowed. SQLite compares text byte for byte by default, so Ann and
    // ann are two names. The column's UNIQUE rule would stop a duplicate too, but as a database
    // error and not as NameNotAvailable.
    if (holder && *holder != caller.player().playFabId) Refuse(ErrorCodes::NameNotAvailable, "Name not available");
    db_.Run("UPDATE accounts SET display_name = ?1 WHERE player_id = ?2", update.DisplayName,
            caller.player().playFabId);
    return Write(UpdateUserTitleDisplayNameResult{update.DisplayName});
}

void LocalServer::LinkId(std::string_view kind, std::string_view field, const std::string& id,
                         const std::optional<bool>& forceLink, const Caller& caller) {
    // Shared by custom ids and device ids. The field name is passed in because the error has to
    // name the field as that request calls it: DeviceId for iOS, AndroidDeviceId for Android.
    Require(!id.empty(), field);
    Bound(id.size() <= kMaxIdLength, std::string(field) + " is longer than 100 characters");
    Link(kind, id, caller.player().playFabId, forceLink.value_or(false));
}

boost::json::object LocalServer::LinkCustomID(const boost::json::object& request, const Caller& caller) {
    const auto link = Read<LinkCustomIDRequest>(request);
    LinkId(kCustomId, "CustomId", link.CustomId, link.ForceLink, caller);
    return {};
}

boost::json::object LocalServer::GetPlayerProfile(const boost::json::object& request, const Caller& caller) {
    const auto asked = Read<GetPlayerProfileRequest>(request);
    const auto account = RequireAccount(asked.PlayFabId.value_or(caller.player().playFabId));
    return {{"PlayerProfile", Profile(account)}};
}

// Cloud functions.

boost::json::object LocalServer::ExecuteCloudScript(const boost::json::object& request, const Caller& caller) {
    const auto execute = Read<ExecuteCloudScriptRequest>(request);
    Require(!execute.FunctionName.empty(), "FunctionName");
    if (execute.RevisionSelection) {
        const std::string& selection = *execute.RevisionSelection;
        // The three choices run the same function, as there is one table, reported as revision 1.
        Bound(selection == "Live" || selection == "Latest" || selection == "Specific",
              "RevisionSelection is Live, Latest or Specific");
        Require(selection != "Specific" || execute.SpecificRevision.has_value(), "SpecificRevision");
    }
    ExecuteCloudScriptResult result;
    result.FunctionName = execute.FunctionName;
    result.Revision = 1;
    const auto function = options_.functions.functions.find(execute.FunctionName);
    // Answered as a success with a script error inside, so the caller has to look at Error and not
    // just at the call.
    if (function == options_.functions.functions.end()) {
        result.Error = ScriptExecutionError{
            "CloudScriptNotFound", "No function named " + execute.FunctionName + " was found to execute", std::nullopt};
        return Write(result);
    }
    const auto started = std::chrono::steady_clock::now();
    // A function that fails leaves nothing behind; the call itself still succeeds, with the script error.
    db_.Execute("SAVEPOINT function");
    try {
        CloudFunctionContext context(caller.player(), db_, titleData_, options_.settings, now_);
        result.FunctionResult = function->second(execute.FunctionParameter.value_or(nullptr), context);
        // Inside the savepoint, so what it writes is undone with the rest if it fails.
        context.SaveRandom();
        db_.Execute("RELEASE function");
    } catch (const std::exception& error) {
        // ROLLBACK TO undoes the writes but leaves the savepoint open in SQLite; RELEASE then
        // closes it.
        db_.Execute("ROLLBACK TO function; RELEASE function");
        // A busy database is not the function's fault: thrown on, it makes the call unavailable,
        // where a script error would look like a final answer.
        if (const auto* sql = dynamic_cast<const Sql::SqlException*>(&error); sql && sql->Busy()) throw;
        result.Error = ScriptExecutionError{"JavascriptException", error.what(), "at " + execute.FunctionName};
    }
    result.ExecutionTimeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.ProcessorTimeSeconds = result.ExecutionTimeSeconds;
    return Write(result);
}

// Title data and user data.

boost::json::object LocalServer::GetTitleData(const boost::json::object& request, const Caller&) {
    const auto asked = Read<GetTitleDataRequest>(request);
    GetTitleDataResult result;
    if (!asked.Keys) {
        result.Data = titleData_.All();
    } else {
        // Set even when nothing is found, so the answer has an empty map rather than no map.
        result.Data.emplace();
        for (const std::string& key : *asked.Keys) {
            if (auto text = titleData_.Get(key)) result.Data->emplace(key, std::move(*text));
        }
    }
    return Write(result);
}

boost::json::object LocalServer::GetUserData(const boost::json::object& request, const Caller& caller) {
    const auto asked = Read<GetUserDataRequest>(request);
    const std::string playFabId = asked.PlayFabId.value_or(caller.player().playFabId);
    const bool own = playFabId == caller.player().playFabId;
    const auto version =
        db_.QueryValue<std::int64_t>("SELECT data_version FROM accounts WHERE player_id = ?1", playFabId);
    if (!version) Refuse(ErrorCodes::AccountNotFound, "User not found");
    GetUserDataResult result;
    result.DataVersion = static_cast<std::uint32_t>(*version);
    result.Data.emplace();
    if (asked.IfChangedFromDataVersion && *version <= *asked.IfChangedFromDataVersion) return Write(result);
    for (Sql::Statement& row = db_.Query(
             "SELECT key, value, public, updated FROM user_data WHERE player_id = ?1 ORDER BY key", playFabId);
         row.Step();) {
        const bool isPublic = row.Int64(2) != 0;
        std::string key = row.Text(0);
        // Left out silently, so the answer does not tell a private entry from a missing one.
        if (!own && !isPublic) continue;
        if (asked.Keys && std::find(asked.Keys->begin(), asked.Keys->end(), key) == asked.Keys->end()) continue;
        result.Data->emplace(std::move(key),
                             UserDataRecord{IsoTime(row.Int64(3)), isPublic ? "Public" : "Private", row.Text(1)});
    }
    return Write(result);
}

boost::json::object LocalServer::UpdateUserData(const boost::json::object& request, const Caller& caller) {
    const auto update = Read<UpdateUserDataRequest>(request);
    const std::string permission = update.Permission.value_or("Private");
    Bound(permission == "Private" || permission == "Public", "Permission is Private or Public");
    const std::size_t changed = (update.Data ? update.Data->size() : 0);
    const std::size_t removed = (update.KeysToRemove ? update.KeysToRemove->size() : 0);
    Bound(changed <= kMaxUserDataKeys && removed <= kMaxUserDataKeys, "At most 10 entries change in one call");
    const std::string& playFabId = caller.player().playFabId;
    if (update.Data) {
        for (const auto& [key, value] : *update.Data) {
            // Entries before a bad one are already written at this point; the refusal keeps them
            // from being committed.
            Bound(!key.empty() && key.size() <= kMaxUserDataKeyLength, "A key has 1 to 64 characters");
            Bound(value.size() <= kMaxUserDataValueBytes, "A value has at most 1 MiB");
            db_.Run(
                "INSERT OR REPLACE INTO user_data (player_id, key, value, public, updated) "
                "VALUES (?1, ?2, ?3, ?4, ?5)",
                playFabId, key, value, permission == "Public", now_);
        }
    }
    if (update.KeysToRemove) {
        for (const std::string& key : *update.KeysToRemove) {
            db_.Run("DELETE FROM user_data WHERE player_id = ?1 AND key = ?2", playFabId, key);
        }
    }
    // Rises even when the call changed nothing, for instance on removing a key that is not there,
    // so a client may fetch unchanged data once more but does not miss a change.
    db_.Run("UPDATE accounts SET data_version = data_version + 1 WHERE player_id = ?1", playFabId);
    const auto version =
        db_.QueryValue<std::int64_t>("SELECT data_version FROM accounts WHERE player_id = ?1", playFabId);
    return Write(UpdateUserDataResult{static_cast<std::uint32_t>(version.value_or(0))});
}

// Linked logins.

boost::json::object LocalServer::LinkFacebookAccount(const boost::json::object& request, const Caller& caller) {
    const auto link = Read<LinkFacebookAccountRequest>(request);
    Link(kFacebook, FacebookUser(link.AccessToken), caller.player().playFabId, link.ForceLink.value_or(false));
    return {};
}

boost::json::object LocalServer::UnlinkFacebookAccount(const boost::json::object&, const Caller& caller) {
    db_.Run("DELETE FROM logins WHERE player_id = ?1 AND kind = ?2", caller.player().playFabId, kFacebook);
    if (db_.Changes() == 0) Refuse(ErrorCodes::AccountNotLinked, "No Facebook account is linked");
    return {};
}

boost::json::object LocalServer::LinkAndroidDeviceID(const boost::json::object& request, const Caller& caller) {
    const auto link = Read<LinkAndroidDeviceIDRequest>(request);
    LinkId(kAndroid, "AndroidDeviceId", link.AndroidDeviceId, link.ForceLink, caller);
    return {};
}

boost::json::object LocalServer::LinkIOSDeviceID(const boost::json::object& request, const Caller& caller) {
    const auto link = Read<LinkIOSDeviceIDRequest>(request);
    LinkId(kIos, "DeviceId", link.DeviceId, link.ForceLink, caller);
    return {};
}

// Statistics and leaderboards.

boost::json::object LocalServer::UpdatePlayerStatistics(const boost::json::object& request, const Caller& caller) {
    const auto update = Read<UpdatePlayerStatisticsRequest>(request);
    Require(!update.Statistics.empty(), "Statistics");
    Bound(update.Statistics.size() <= kMaxStatisticsPerCall, "At most 25 statistics change in one call");
    for (const StatisticUpdate& statistic : update.Statistics) {
        Bound(!statistic.StatisticName.empty() && statistic.StatisticName.size() <= kMaxStatisticNameLength,
              "A statistic's name has 1 to 128 characters");
        // Equal values rank by who had them first. A reaches 50 as number 1, B as number 2. If A
        // sends 50 again, it keeps number 1; if A goes to 60 and back to 50, it gets 3 and then 4
        // and ranks behind B.
        db_.Run(kSetStatistic, caller.player().playFabId, statistic.StatisticName, statistic.Value);
    }
    return {};
}

boost::json::object LocalServer::Entry(const std::string& playFabId, std::int64_t value, std::int64_t position) {
    const Platform::Backend::Account account = RequireAccount(playFabId);
    PlayerLeaderboardEntry entry;
    entry.DisplayName = account.displayName;
    entry.PlayFabId = playFabId;
    entry.Position = static_cast<std::int32_t>(position);
    entry.Profile = Json::FromValue<PlayerProfileModel>(Profile(account));
    entry.StatValue = static_cast<std::int32_t>(value);
    return Write(entry);
}

std::vector<LocalServer::Row> LocalServer::Ranked(std::string_view statistic, std::int64_t count, std::int64_t start) {
    return Rows(db_.Query(kRanked, statistic, count, start));
}

std::vector<LocalServer::Row> LocalServer::Rows(Sql::Statement& query) {
    // Expects the player id in column 0 and the value in column 1. The rows are copied out before
    // Board runs its own queries, so this query is not left open halfway.
    std::vector<Row> rows;
    while (query.Step()) rows.push_back(Row{query.Text(0), query.Int64(1)});
    return rows;
}

boost::json::object LocalServer::Board(const std::vector<Row>& rows, std::int64_t start) {
    boost::json::array board;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The position counts over the whole board: with start 20, the fourth row stands at 23.
        board.push_back(Entry(rows[i].playFabId, rows[i].value, start + static_cast<std::int64_t>(i)));
    }
    return {{"Leaderboard", std::move(board)}, {"Version", 0}};
}

boost::json::object LocalServer::GetLeaderboard(const boost::json::object& request, const Caller&) {
    const auto asked = Read<GetLeaderboardRequest>(request);
    Require(!asked.StatisticName.empty(), "StatisticName");
    const std::int32_t count = ResultsCount(asked.MaxResultsCount);
    Bound(asked.StartPosition >= 0, "StartPosition is 0 or more");
    return Board(Ranked(asked.StatisticName, count, asked.StartPosition), asked.StartPosition);
}

boost::json::object LocalServer::GetFriendLeaderboard(const boost::json::object& request, const Caller& caller) {
    const auto asked = Read<GetFriendLeaderboardRequest>(request);
    Require(!asked.StatisticName.empty(), "StatisticName");
    const std::int32_t count = ResultsCount(asked.MaxResultsCount);
    Bound(asked.StartPosition >= 0, "StartPosition is 0 or more");
    // Facebook friends are the only friends here; the service counts them in unless asked not to.
    const bool facebookFriends = asked.IncludeFacebookFriends.value_or(true);
    // The join begins at the caller's own Facebook login. Without one it finds nobody, and the
    // board is the caller alone, given a value.
    const std::vector<Row> rows = Rows(db_.Query(kRankedFriends, asked.StatisticName, caller.player().playFabId,
                                                 facebookFriends, count, asked.StartPosition));
    return Board(rows, asked.StartPosition);
}

boost::json::object LocalServer::GetLeaderboardAroundPlayer(const boost::json::object& request, const Caller& caller) {
    const auto asked = Read<GetLeaderboardAroundPlayerRequest>(request);
    Require(!asked.StatisticName.empty(), "StatisticName");
    const std::int32_t count = ResultsCount(asked.MaxResultsCount);
    const std::string playFabId = asked.PlayFabId.value_or(caller.player().playFabId);
    // Called for its refusal only: an unknown id would otherwise be placed at the end like a
    // player without a value.
    RequireAccount(playFabId);
    const std::int64_t total =
        db_.QueryValue<std::int64_t>("SELECT COUNT(*) FROM statistics WHERE name = ?1", asked.StatisticName)
            .value_or(0);
    std::optional<std::int64_t> rank;
    std::int64_t value = 0;
    Sql::Statement& own = db_.Query("SELECT value, reached FROM statistics WHERE player_id = ?1 AND name = ?2",
                                    playFabId, asked.StatisticName);
    if (own.Step()) {
        value = own.Int64(0);
        const std::int64_t reached = own.Int64(1);
        own.Reset();
        // Counts the players ahead, by the same order as kRanked, so 0 is the top place. A
        // different rule here would center the window on the wrong player.
        rank = db_.QueryValue<std::int64_t>(
            "SELECT COUNT(*) FROM statistics WHERE name = ?1 AND (value > ?2 OR (value = ?2 AND reached < ?3))",
            asked.StatisticName, value, reached);
    } else {
        own.Reset();
    }
    // A player without a value stands after everyone who has one.
    const std::int64_t position = rank.value_or(total);
    // The extra place is for the player itself, so that the window leaves room for the row added
    // below.
    const std::int64_t size = rank ? total : total + 1;
    // Puts the player near the middle and then pushes the window inside the board. With 20 players
    // and 10 results, place 12 starts at 12 - 4 = 8 and shows 8 to 17; place 19 would start at 15
    // but is held at 10; place 2 is held at 0.
    const std::int64_t start =
        std::clamp<std::int64_t>(position - (count - 1) / 2, 0, std::max<std::int64_t>(0, size - count));
    std::vector<Row> rows = Ranked(asked.StatisticName, count, start);
    // With 20 ranked players and 10 results, the window starts at 21 - 10 = 11 and the query finds
    // 9 rows, 11 to 19. The player follows as the tenth, at position 20, with value 0.
    if (!rank && static_cast<std::int64_t>(rows.size()) < count) rows.push_back(Row{playFabId, 0});
    return Board(rows, start);
}

}  // namespace Platform::Backend::detail
