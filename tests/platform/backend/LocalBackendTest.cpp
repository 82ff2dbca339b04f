/*
 * Checks LocalBackend through its client calls, from accounts, sessions and player data to
 * leaderboards, cloud functions, reopening and recovery after a kill. The fixture gives a test a
 * folder named after it and a backend on a database there; its helpers send a call, wait for the
 * answer and return the outcome or just the error's name. Calls act for the player who logged in
 * last, so the order of logins decides whose data a later line touches. Open replaces the backend
 * but keeps folder and clock, and a changed function table or seed takes effect only through it.
 * The crash tests do without the fixture: one runs as the child process of the other.
 */
#include "platform/backend/LocalBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/sql/Database.h"
#include "support/AwaitBackend.h"

extern char** environ;

namespace Platform::Backend {
namespace {

namespace fs = std::filesystem;
using Testing::Await;
using Testing::Outcome;

// Counted in milliseconds and lying on a UTC midnight, so advancing the clock by 24 hours lands
// exactly on the start of the next UTC day.
constexpr std::int64_t kStart = 1'704'067'200'000;  // 2024-01-01

// Removes what an earlier run left before making the folder, so that old accounts and files can't
// change the result. Two tests using the same name would wipe each other's data.
fs::path NewFolder(const std::string& name) {
    const fs::path folder = fs::path(TOWER_TEST_BINARY_DIR) / "local-backend" / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "title-data");
    return folder;
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A backend over its own folder, and a clock the test moves.
class LocalBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = NewFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Open();
    }

    // Replaces the backend by a new one on the same database, as a restart of the program would. A
    // test that fills functions or seed has to call this again, because SetUp has already opened a
    // backend with both empty. The session is gone afterwards, so a login must follow before calls
    // that need one.
    void Open(bool answerByNextDrain = false) {
        // Destroys the old backend first; the assignment alone would build the new one while the
        // old one still had the same database open.
        backend.reset();
        backend = std::make_unique<LocalBackend>(LocalBackendOptions{.database = folder / "backend.db",
                                                                     .titleData = folder / "title-data",
                                                                     .settings = {},
                                                                     .functions = functions,
                                                                     .clock = clock,
                                                                     .deviceId = "device-1",
                                                                     .answerByNextDrain = answerByNextDrain,
                                                                     .seed = seed});
        backend->SetTitleId("LOCAL");
    }

    // Asks for the profile and the account info along with the login, so that tests can read names
    // and linked ids from InfoResultPayload.
    Outcome<LoginResult> Login(const std::string& customId, bool create = true) {
        return Await<LoginResult>(*backend, [&](auto ok, auto fail) {
            backend->LoginWithCustomID(
                {.CustomId = customId,
                 .CreateAccount = create,
                 .InfoRequestParameters =
                     GetPlayerCombinedInfoRequestParams{.GetPlayerProfile = true, .GetUserAccountInfo = true}},
                ok, fail);
        });
    }
    // Logs in, making the account; the player's id.
    std::string Player(const std::string& customId) {
        const auto login = Login(customId);
        EXPECT_TRUE(login.ok()) << login.name();
        return login.ok() ? login.result().PlayFabId : std::string();
    }

    Outcome<UpdateUserDataResult> SetData(std::map<std::string, std::string> data, std::string permission = "Private",
                                          std::vector<std::string> remove = {}) {
        return Await<UpdateUserDataResult>(*backend, [&](auto ok, auto fail) {
            backend->UpdateUserData({.Data = std::move(data),
                                     .KeysToRemove = remove.empty() ? std::nullopt : std::optional(remove),
                                     .Permission = permission},
                                    ok, fail);
        });
    }
    // Reads the caller's own data unless an id is given. ifChanged is the version the caller
    // already holds; if that is still current, the answer has no entries.
    Outcome<GetUserDataResult> Data(std::optional<std::string> playFabId = {},
                                    std::optional<std::uint32_t> ifChanged = {}) {
        return Await<GetUserDataResult>(*backend, [&](auto ok, auto fail) {
            backend->GetUserData({.Keys = {}, .PlayFabId = playFabId, .IfChangedFromDataVersion = ifChanged}, ok, fail);
        });
    }
    Outcome<ExecuteCloudScriptResult> Execute(const std::string& name, boost::json::value args = nullptr) {
        return Await<ExecuteCloudScriptResult>(*backend, [&](auto ok, auto fail) {
            ExecuteCloudScriptRequest request{.FunctionName = name};
            if (!args.is_null()) request.FunctionParameter = args;
            backend->ExecuteCloudScript(request, ok, fail);
        });
    }
    // Sends the call as it is and answers the error's name, or "OK".
    std::string Raw(const std::string& api, boost::json::object request) {
        // The empty name doubles as the sign that no answer has come. A success sets it to "OK"
        // and an error to its name, and the wait below drains the backend until then.
        std::string name;
        // Goes past the typed requests, so a test can leave out a field or give it the wrong type,
        // such as a number for CustomId.
        backend->Send(ApiCall{api, std::move(request), !IsLogin(api)}, [&](Answer answer) {
            name = std::holds_alternative<BackendError>(answer) ? std::get<BackendError>(answer).error : "OK";
        });
        EXPECT_TRUE(Platform::Testing::WaitUntil([&] {
            backend->Drain();
            return !name.empty();
        }));
        return name;
    }

    // Logs in with a Facebook access token.
    Outcome<LoginResult> Facebook(const std::string& token, bool create = false) {
        return Await<LoginResult>(*backend, [&](auto ok, auto fail) {
            backend->LoginWithFacebook(
                {.AccessToken = token,
                 .CreateAccount = create,
                 .InfoRequestParameters =
                     GetPlayerCombinedInfoRequestParams{.GetPlayerProfile = true, .GetUserAccountInfo = true}},
                ok, fail);
        });
    }
    // Statistics is an array with one object in it, hence the braces nested one level deeper than
    // for a plain object.
    std::string PostScore(int value) {
        return Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", value}}}}});
    }
    // The names and values of a board, top first.
    static std::vector<std::string> Rows(const Outcome<GetLeaderboardResult>& board) {
        std::vector<std::string> rows;
        if (!board.ok()) return {board.name()};
        for (const auto& row : board.result().Leaderboard) {
            rows.push_back(std::to_string(row.Position) + " " + row.DisplayName.value_or("-") + " " +
                           std::to_string(row.StatValue));
        }
        return rows;
    }

    fs::path folder;
    // Shared with the backend and kept across Open, so a test moves the backend's time through
    // this pointer and a reopened backend goes on at the same time.
    std::shared_ptr<FakeDeviceClock> clock = std::make_shared<FakeDeviceClock>(kStart);
    CloudFunctionTable functions;
    LocalBackendSeed seed;
    // Declared last and so destroyed first, while the other members handed to it still exist.
    std::unique_ptr<LocalBackend> backend;
};

TEST_F(LocalBackendTest, AnAccountIsMadeOnlyWhenTheLoginAsksForOne) {
    // The refused login must leave neither a session nor an account; the next login shows the
    // latter by being NewlyCreated.
    const auto unknown = Login("device-a", false);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().errorCode, ErrorCodes::AccountNotFound);
    EXPECT_EQ(unknown.error().error, "AccountNotFound");
    EXPECT_FALSE(backend->IsClientLoggedIn());

    const auto made = Login("device-a");
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(made.result().NewlyCreated);
    EXPECT_EQ(made.result().PlayFabId.size(), 16u);
    EXPECT_FALSE(made.result().SessionTicket.empty());
    ASSERT_TRUE(made.result().InfoResultPayload && made.result().InfoResultPayload->PlayerProfile);
    EXPECT_EQ(made.result().InfoResultPayload->PlayerProfile->PlayerId, made.result().PlayFabId);
    EXPECT_EQ(made.result().InfoResultPayload->AccountInfo->CustomIdInfo->CustomId, "device-a");
    EXPECT_TRUE(backend->IsClientLoggedIn());

    const auto again = Login("device-a", false);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.result().NewlyCreated);
    EXPECT_EQ(again.result().PlayFabId, made.result().PlayFabId);
    EXPECT_NE(again.result().SessionTicket, made.result().SessionTicket);
    EXPECT_NE(Player("device-b"), made.result().PlayFabId);

    EXPECT_EQ(Raw("LoginWithCustomID", {{"CustomId", ""}, {"TitleId", "LOCAL"}}), "InvalidParams");
    EXPECT_EQ(Raw("LoginWithCustomID", {{"CustomId", "x"}}), "InvalidParams");
    EXPECT_EQ(Raw("LoginWithCustomID", {{"CustomId", 5}, {"TitleId", "LOCAL"}}), "InvalidParams");
}

TEST_F(LocalBackendTest, AuthenticatedCallsNeedASessionOfTheLastDay) {
    // Without a login the call throws at once instead of answering through a callback, so empty
    // callbacks do here.
    EXPECT_THROW(backend->GetTitleData({}, {}, {}), NotLoggedInException);
    Player("device-a");
    const auto fresh =
        Await<GetTitleDataResult>(*backend, [&](auto ok, auto fail) { backend->GetTitleData({}, ok, fail); });
    EXPECT_TRUE(fresh.ok());

    // 25 hours is past the one day a session lasts. The client still counts as logged in, so
    // nothing is thrown: the call is sent and comes back as a 401 error.
    clock->Advance(25LL * 3600 * 1000);
    const auto stale =
        Await<GetTitleDataResult>(*backend, [&](auto ok, auto fail) { backend->GetTitleData({}, ok, fail); });
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error().errorCode, ErrorCodes::NotAuthenticated);
    EXPECT_EQ(stale.error().code, 401);

    backend->ForgetAllCredentials();
    EXPECT_THROW(backend->GetTitleData({}, {}, {}), NotLoggedInException);
}

TEST_F(LocalBackendTest, DisplayNamesAreBoundedAndBelongToOnePlayer) {
    Player("device-a");
    // The bounds lie between these lengths: 2 and 26 characters are refused, 3 and 25 pass. Ann
    // comes twice because a player may set the name it already has.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"Al", "InvalidParams"},
        {std::string(26, 'x'), "InvalidParams"},
        {"Ann", "OK"},
        {"Ann", "OK"},
        // 25 characters of two bytes each.
        {[] {
             // Comes to 50 bytes but 25 characters, so it passes only if the length is counted in
             // characters.
             std::string name;
             for (int i = 0; i < 25; ++i) name += "\xc3\xa9";
             return name;
         }(),
         "OK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Raw("UpdateUserTitleDisplayName", {{"DisplayName", c.name}}), c.expected) << c.name;
    }
    // The loop left the two-byte name in place; this puts Ann back, so that the second player
    // finds it taken.
    EXPECT_EQ(Raw("UpdateUserTitleDisplayName", {{"DisplayName", "Ann"}}), "OK");
    Player("device-b");
    EXPECT_EQ(Raw("UpdateUserTitleDisplayName", {{"DisplayName", "Ann"}}), "NameNotAvailable");
    EXPECT_EQ(Raw("UpdateUserTitleDisplayName", {{"DisplayName", "Bob"}}), "OK");

    const auto login = Login("device-a");
    EXPECT_EQ(login.result().InfoResultPayload->PlayerProfile->DisplayName, "Ann");
    EXPECT_EQ(login.result().InfoResultPayload->AccountInfo->TitleInfo->DisplayName, "Ann");
}

TEST_F(LocalBackendTest, UserDataKeepsItsPermissionAndOthersSeeOnlyThePublicEntries) {
    const std::string ann = Player("device-a");
    // These three writes raise the version by one apiece, whether a call adds two entries at once
    // or, like the third, only removes one.
    EXPECT_EQ(SetData({{"save_data", R"({"level":3})"}}, "Public").result().DataVersion, 1u);
    EXPECT_EQ(SetData({{"diary", "secret"}, {"notes", "x"}}).result().DataVersion, 2u);
    EXPECT_EQ(SetData({}, "Private", {"notes"}).result().DataVersion, 3u);

    const auto own = Data();
    ASSERT_TRUE(own.ok());
    // Of three entries written, notes has been removed. save_data is still Public although Private
    // writes followed it: the permission belongs to the entry, not to the player.
    ASSERT_EQ(own.result().Data->size(), 2u);
    EXPECT_EQ(own.result().Data->at("save_data").Value, R"({"level":3})");
    EXPECT_EQ(own.result().Data->at("save_data").Permission, "Public");
    EXPECT_EQ(own.result().Data->at("diary").Permission, "Private");
    EXPECT_EQ(own.result().DataVersion, 3u);
    EXPECT_TRUE(Data({}, 3).result().Data->empty());

    Player("device-b");
    const auto theirs = Data(ann);
    ASSERT_TRUE(theirs.ok());
    ASSERT_EQ(theirs.result().Data->size(), 1u);
    EXPECT_EQ(theirs.result().Data->count("save_data"), 1u);
    EXPECT_EQ(Data("0000000000000000").name(), "AccountNotFound");

    EXPECT_EQ(SetData({{"k", "v"}}, "Everyone").name(), "InvalidParams");
    std::map<std::string, std::string> many;
    for (int i = 0; i < 11; ++i) many["k" + std::to_string(i)] = "v";
    EXPECT_EQ(SetData(many).name(), "InvalidParams");
    EXPECT_EQ(SetData({{std::string(65, 'k'), "v"}}).name(), "InvalidParams");
}

TEST_F(LocalBackendTest, LeaderboardsRankTheStatisticsOfEveryPlayer) {
    const std::string first = Player("a");
    EXPECT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", 50}}}}}), "OK");
    const std::string second = Player("b");
    EXPECT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", 70}}}}}), "OK");
    const std::string third = Player("c");
    EXPECT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", 50}}}}}), "OK");
    // This player posts no score. Logging in alone puts nobody on the board, hence three rows
    // below for four players.
    const std::string fourth = Player("d");

    const auto board = Await<GetLeaderboardResult>(*backend, [&](auto ok, auto fail) {
        backend->GetLeaderboard({.StatisticName = "score", .StartPosition = 0, .MaxResultsCount = 100}, ok, fail);
    });
    ASSERT_TRUE(board.ok());
    const auto& rows = board.result().Leaderboard;
    ASSERT_EQ(rows.size(), 3u);
    // Equal values: who got there first.
    EXPECT_EQ(rows[0].PlayFabId, second);
    EXPECT_EQ(rows[1].PlayFabId, first);
    EXPECT_EQ(rows[2].PlayFabId, third);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].Position, i);
    EXPECT_EQ(rows[0].StatValue, 70);
    EXPECT_EQ(rows[0].Profile->PlayerId, second);

    // Positions count from the top of the whole board, not of the page: the single row read from
    // position 1 says 1, not 0.
    const auto page = Await<GetLeaderboardResult>(*backend, [&](auto ok, auto fail) {
        backend->GetLeaderboard({.StatisticName = "score", .StartPosition = 1, .MaxResultsCount = 1}, ok, fail);
    });
    ASSERT_EQ(page.result().Leaderboard.size(), 1u);
    EXPECT_EQ(page.result().Leaderboard[0].Position, 1);

    // The player without a value stands after everyone.
    const auto around = [&](const std::string& player, int count) {
        return Await<GetLeaderboardAroundPlayerResult>(*backend, [&](auto ok, auto fail) {
            backend->GetLeaderboardAroundPlayer(
                {.StatisticName = "score", .MaxResultsCount = count, .PlayFabId = player}, ok, fail);
        });
    };
    // With three ranked players at positions 0 to 2, the one without a score is given position 3
    // and the value 0, though the board itself has no row for it.
    const auto own = around(fourth, 1);
    ASSERT_EQ(own.result().Leaderboard.size(), 1u);
    EXPECT_EQ(own.result().Leaderboard[0].PlayFabId, fourth);
    EXPECT_EQ(own.result().Leaderboard[0].Position, 3);
    EXPECT_EQ(own.result().Leaderboard[0].StatValue, 0);
    const auto middle = around(first, 1);
    ASSERT_EQ(middle.result().Leaderboard.size(), 1u);
    EXPECT_EQ(middle.result().Leaderboard[0].PlayFabId, first);
    EXPECT_EQ(middle.result().Leaderboard[0].Position, 1);
    EXPECT_EQ(around(first, 3).result().Leaderboard.size(), 3u);

    for (int count : {0, 101}) {
        EXPECT_EQ(Raw("GetLeaderboard", {{"StatisticName", "score"}, {"MaxResultsCount", count}}), "InvalidParams");
    }
    // Values are 32-bit.
    EXPECT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", 3000000000LL}}}}}),
              "InvalidParams");
    EXPECT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", ""}, {"Value", 1}}}}}),
              "InvalidParams");
}

TEST_F(LocalBackendTest, TitleDataIsReadAtEveryCall) {
    Player("device-a");
    const fs::path documents = folder / "title-data";
    WriteFile(documents / "game_meta.json", R"({"minVersion":1})");
    WriteFile(documents / "notes.txt", "not a document");
    WriteFile(folder / "secret.json", "outside");
    const auto read = [&](std::optional<std::vector<std::string>> keys) {
        return Await<GetTitleDataResult>(*backend,
                                         [&](auto ok, auto fail) { backend->GetTitleData({.Keys = keys}, ok, fail); })
            .result()
            .Data.value_or(std::map<std::string, std::string>{});
    };
    EXPECT_EQ(read(std::vector<std::string>{"game_meta"}).at("game_meta"), R"({"minVersion":1})");
    // Rewritten while the backend stays open: the next read must give the new text, which a copy
    // kept in memory would not.
    WriteFile(documents / "game_meta.json", R"({"minVersion":2})");
    EXPECT_EQ(read(std::vector<std::string>{"game_meta"}).at("game_meta"), R"({"minVersion":2})");
    // Keys without a document are left out of the answer instead of failing the call. "../secret"
    // would reach the file outside if the key were simply joined to the folder.
    EXPECT_EQ(read(std::vector<std::string>{"../secret", "notes", "missing"}).size(), 0u);
    EXPECT_EQ(read(std::nullopt).size(), 1u);
}

TEST_F(LocalBackendTest, CloudFunctionsAnswerInTheCallsTransaction) {
    functions.schema.push_back("CREATE TABLE IF NOT EXISTS counters (player_id TEXT PRIMARY KEY, n INTEGER)");
    functions.functions["Count"] = [](const boost::json::value& args,
                                      CloudFunctionContext& call) -> boost::json::value {
        // Inserts the player's first amount or adds to the stored one, in one statement. as_int64
        // throws when "by" is not a whole number, which the test uses near its end.
        call.db().Run("INSERT INTO counters VALUES (?1, ?2) ON CONFLICT (player_id) DO UPDATE SET n = n + ?2",
                      call.account().playFabId, args.at("by").as_int64());
        if (args.as_object().contains("fail")) throw ScriptError("refused");
        return {{"n", *call.db().QueryValue<std::int64_t>("SELECT n FROM counters WHERE player_id = ?1",
                                                          call.account().playFabId)},
                {"player", call.account().playFabId}};
    };
    functions.functions["Nothing"] = [](const boost::json::value&, CloudFunctionContext&) -> boost::json::value {
        return nullptr;
    };
    Open();
    const std::string player = Player("device-a");

    const auto counted = Execute("Count", {{"by", 2}});
    ASSERT_TRUE(counted.ok());
    EXPECT_FALSE(counted.result().Error);
    EXPECT_EQ(Json::ToJson(counted.result().FunctionResult), R"({"n":2,"player":")" + player + R"("})");

    // A function's failure is not a failed call: the outcome is ok and the error sits inside the
    // result. Within the transaction n went from 2 to 7 before the throw; the rollback brings back
    // 2, so the next call with 1 must answer 3 and not 8.
    const auto failed = Execute("Count", {{"by", 5}, {"fail", true}});
    ASSERT_TRUE(failed.ok());
    ASSERT_TRUE(failed.result().Error);
    EXPECT_EQ(failed.result().Error->Error, "JavascriptException");
    EXPECT_EQ(failed.result().Error->Message, "refused");
    EXPECT_TRUE(failed.result().FunctionResult.is_null());
    // The failed call's write is gone.
    EXPECT_EQ(Json::ToJson(Execute("Count", {{"by", 1}}).result().FunctionResult),
              R"({"n":3,"player":")" + player + R"("})");

    const auto missing = Execute("NoSuchFunction");
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.result().Error->Error, "CloudScriptNotFound");
    EXPECT_TRUE(Execute("Nothing").result().FunctionResult.is_null());
    // A type error in the function is the function's failure.
    EXPECT_EQ(Execute("Count", {{"by", "two"}}).result().Error->Error, "JavascriptException");
    EXPECT_EQ(Raw("ExecuteCloudScript", {{"FunctionName", "Count"}, {"RevisionSelection", "Oldest"}}), "InvalidParams");
}

TEST_F(LocalBackendTest, APlayersGeneratorIsSeededByPlayerAndDayAndKeptWithTheCallsTransaction) {
    std::vector<std::int64_t> fresh;
    functions.functions["Draw"] = [](const boost::json::value& args, CloudFunctionContext& call) -> boost::json::value {
        const int value = call.random().Range(0, 1'000'000'000);
        if (args.is_object()) throw ScriptError("after drawing");
        return value;
    };
    // Four draws of a copy, leaving the kept state as it is.
    functions.functions["Peek"] = [&](const boost::json::value&, CloudFunctionContext& call) -> boost::json::value {
        Random copy = call.random();
        fresh.clear();
        for (int i = 0; i < 4; ++i) fresh.push_back(copy.Range(0, 1'000'000'000));
        return nullptr;
    };
    Open();
    const auto draw = [&] { return Execute("Draw").result().FunctionResult.as_int64(); };
    Player("device-a");
    // A braced list is evaluated from left to right, so drawn[0] is the day's first draw and
    // drawn[1] its second.
    std::vector<std::int64_t> drawn = {draw(), draw()};
    // A failed call's draw is rolled back with its other writes.
    ASSERT_TRUE(Execute("Draw", boost::json::object{}).result().Error);
    // Must be the third number of the sequence; had the failed call's draw stayed, it would be the
    // fourth.
    drawn.push_back(draw());
    // The state is kept across a reopen, not seeded again.
    Open();
    Player("device-a");
    drawn.push_back(draw());

    // The next day seeds afresh; back on the first day, the fresh generator of that day gives the same draws.
    clock->Advance(24LL * 3600 * 1000);
    Player("device-a");
    const std::int64_t nextDay = draw();
    clock->Set(kStart);
    Player("device-a");
    // The state kept by now is the next day's, so returning to the first day seeds that day again
    // from its start. Peek then sees its draws one to four, which must equal the four collected
    // above across a failed call and a reopen.
    Execute("Peek");
    EXPECT_EQ(fresh, drawn);
    EXPECT_NE(nextDay, drawn[0]);
    EXPECT_NE(drawn[0], drawn[1]);

    Player("device-b");
    EXPECT_NE(draw(), drawn[0]);
}

TEST_F(LocalBackendTest, LinkedLoginsReachTheSameAccount) {
    seed.facebookUsers = {{.id = "fb-1", .name = "Ann Example", .accessTokens = {"fb-token", "fb-token-2"}},
                          {.id = "fb-2", .name = "Bob Example", .accessTokens = {"other-token"}}};
    Open();
    const std::string ann = Player("device-a");
    EXPECT_EQ(Facebook("fb-token").name(), "AccountNotFound");
    EXPECT_EQ(Facebook("no-such-token").name(), "InvalidFacebookToken");
    EXPECT_EQ(Facebook("").name(), "InvalidFacebookToken");
    Player("device-a");
    EXPECT_EQ(Raw("LinkFacebookAccount", {{"AccessToken", "unknown"}}), "InvalidFacebookToken");
    EXPECT_EQ(Raw("LinkFacebookAccount", {{"AccessToken", "fb-token"}}), "OK");
    EXPECT_EQ(Raw("LinkFacebookAccount", {{"AccessToken", "other-token"}}), "AccountAlreadyLinked");
    // Any token of the user reaches the account, which tells its Facebook user.
    const auto login = Facebook("fb-token-2");
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(login.result().PlayFabId, ann);
    const auto& facebook = login.result().InfoResultPayload->AccountInfo->FacebookInfo;
    ASSERT_TRUE(facebook);
    EXPECT_EQ(facebook->FacebookId, "fb-1");
    EXPECT_EQ(facebook->FullName, "Ann Example");
    // device-a already is this account's custom id. Without ForceLink a second one is refused;
    // with it the new id takes the place of the old, which afterwards leads to no account.
    EXPECT_EQ(Raw("LinkCustomID", {{"CustomId", "second-id"}}), "AccountAlreadyLinked");
    EXPECT_EQ(Raw("LinkCustomID", {{"CustomId", "second-id"}, {"ForceLink", true}}), "OK");
    EXPECT_EQ(Login("second-id", false).result().PlayFabId, ann);
    EXPECT_EQ(Login("device-a", false).name(), "AccountNotFound");
    EXPECT_EQ(Raw("LinkAndroidDeviceID", {{"AndroidDeviceId", "phone"}}), "OK");
    EXPECT_EQ(Raw("LinkIOSDeviceID", {{"DeviceId", "tablet"}}), "OK");

    Player("device-b");
    // This token was not the one used for linking, but it belongs to the same user, fb-1, and the
    // user is what counts as claimed.
    EXPECT_EQ(Raw("LinkFacebookAccount", {{"AccessToken", "fb-token-2"}}), "LinkedAccountAlreadyClaimed");
    EXPECT_EQ(Raw("LinkAndroidDeviceID", {{"AndroidDeviceId", "phone"}}), "LinkedAccountAlreadyClaimed");
    EXPECT_EQ(Raw("LinkIOSDeviceID", {{"DeviceId", "tablet"}}), "LinkedAccountAlreadyClaimed");
    EXPECT_EQ(Raw("UnlinkFacebookAccount", {}), "AccountNotLinked");
    EXPECT_FALSE(Login("device-b").result().InfoResultPayload->AccountInfo->FacebookInfo);
    Login("second-id");
    EXPECT_EQ(Raw("UnlinkFacebookAccount", {}), "OK");
    EXPECT_EQ(Facebook("fb-token").name(), "AccountNotFound");
    // A Facebook login may make the account, as a custom id's does.
    const auto made = Facebook("other-token", true);
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(made.result().NewlyCreated);
    EXPECT_EQ(made.result().InfoResultPayload->AccountInfo->FacebookInfo->FacebookId, "fb-2");
}

// Seeded players stand on the boards from the start; the friends' board holds the player and the players linked to
// its Facebook user's friends, ranked among themselves.
TEST_F(LocalBackendTest, SeededPlayersAndFacebookFriendsFillTheBoards) {
    // The friend lists name one direction only: Ada has Grace, Grace has Alan. Only Ada has a
    // token, so she is the one a test player can be linked to.
    seed.facebookUsers = {{.id = "fb-ada", .name = "Ada", .accessTokens = {"ada-token"}, .friends = {"fb-grace"}},
                          {.id = "fb-grace", .name = "Grace", .accessTokens = {}, .friends = {"fb-alan"}},
                          {.id = "fb-alan", .name = "Alan", .accessTokens = {}, .friends = {}}};
    seed.players = {{.displayName = "Grace", .facebookId = "fb-grace", .statistics = {{"score", 9000}}},
                    {.displayName = "Alan", .facebookId = "fb-alan", .statistics = {{"score", 7000}}},
                    {.displayName = "Barbara", .facebookId = std::nullopt, .statistics = {{"score", 8000}}}};
    Open();
    // Seeding again (every start does) adds nothing.
    Open();
    Player("device-a");
    EXPECT_EQ(Raw("UpdateUserTitleDisplayName", {{"DisplayName", "Ada"}}), "OK");
    EXPECT_EQ(PostScore(7500), "OK");
    const auto global = [&](int start, int count) {
        return Await<GetLeaderboardResult>(*backend, [&](auto ok, auto fail) {
            backend->GetLeaderboard({.StatisticName = "score", .StartPosition = start, .MaxResultsCount = count}, ok,
                                    fail);
        });
    };
    // Four rows for four players: if the second opening had seeded again, the three seeded names
    // would stand here twice.
    EXPECT_EQ(Rows(global(0, 100)),
              (std::vector<std::string>{"0 Grace 9000", "1 Barbara 8000", "2 Ada 7500", "3 Alan 7000"}));
    const auto friends = [&](std::optional<bool> facebook, int start = 0) {
        return Await<GetLeaderboardResult>(*backend, [&](auto ok, auto fail) {
            backend->GetFriendLeaderboard({.StatisticName = "score",
                                           .StartPosition = start,
                                           .MaxResultsCount = 100,
                                           .IncludeFacebookFriends = facebook},
                                          ok, fail);
        });
    };
    // Not linked yet: the player alone.
    EXPECT_EQ(Rows(friends(true)), (std::vector<std::string>{"0 Ada 7500"}));
    EXPECT_EQ(Raw("LinkFacebookAccount", {{"AccessToken", "ada-token"}}), "OK");
    // Friendship goes both ways, and is not passed on (Alan is Grace's friend, not Ada's).
    EXPECT_EQ(Rows(friends(true)), (std::vector<std::string>{"0 Grace 9000", "1 Ada 7500"}));
    EXPECT_EQ(Rows(friends(std::nullopt)), (std::vector<std::string>{"0 Grace 9000", "1 Ada 7500"}));
    EXPECT_EQ(Rows(friends(false)), (std::vector<std::string>{"0 Ada 7500"}));
    EXPECT_EQ(Rows(friends(true, 1)), (std::vector<std::string>{"1 Ada 7500"}));

    // No player id is given, so the board centres on the caller. This is the global board: Ada is
    // at 2 here, against 1 among her friends.
    const auto around = Await<GetLeaderboardAroundPlayerResult>(*backend, [&](auto ok, auto fail) {
        backend->GetLeaderboardAroundPlayer({.StatisticName = "score", .MaxResultsCount = 1}, ok, fail);
    });
    EXPECT_EQ(Rows(around), (std::vector<std::string>{"2 Ada 7500"}));
    // A name a seeded player holds is taken.
    Player("device-b");
    EXPECT_EQ(Raw("UpdateUserTitleDisplayName", {{"DisplayName", "Barbara"}}), "NameNotAvailable");
}

TEST_F(LocalBackendTest, TheDataSurvivesAReopen) {
    const std::string player = Player("device-a");
    SetData({{"save_data", "kept"}});
    Open();
    // The stored data outlives the backend object, the session does not. Creation is off in the
    // login that follows, so it succeeds only if the account was read back from the file.
    EXPECT_FALSE(backend->IsClientLoggedIn());
    const auto login = Login("device-a", false);
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(login.result().PlayFabId, player);
    EXPECT_EQ(Data().result().Data->at("save_data").Value, "kept");
}

// As in simulated time: every call, also one sent from an answer, is answered by the next Drain after it.
TEST_F(LocalBackendTest, ACallIsAnsweredByTheNextDrainWhenAskedTo) {
    Open(true);
    int answered = 0;
    int drains = 0;
    // Held in a std::function because the lambda calls itself through the captured variable. That
    // variable and the counters are captured by reference, so they must outlive the last answer.
    std::function<void()> send = [&] {
        backend->LoginWithCustomID(
            {.CustomId = "device-" + std::to_string(answered), .CreateAccount = true},
            [&](const LoginResult&) {
                ++answered;
                // Sent from inside a running Drain. The new call has to wait for the following
                // one, or answered would rise by more than 1 in a single round.
                if (answered < 20) send();
            },
            [&](const BackendError& error) { ADD_FAILURE() << error.GenerateErrorReport("LoginWithCustomID"); });
    };
    send();
    // The limit of 40 ends the loop if answers stay away. Nothing waits between drains, so an
    // answer that is merely late counts as a failure.
    while (answered < 20 && drains < 40) {
        const int before = answered;
        backend->Drain();
        ++drains;
        EXPECT_EQ(answered, before + 1) << "drain " << drains;
    }
    EXPECT_EQ(drains, 20);
}

TEST_F(LocalBackendTest, TheDatabaseIsReadableByItsOwnerOnly) {
    Player("device-a");
    SetData({{"save_data", "x"}});
    // SQLite keeps the write-ahead log next to the database, and recent writes may be in it alone,
    // so its mode matters as much as that of the main file.
    for (const char* name : {"backend.db", "backend.db-wal"}) {
        struct stat status {};
        ASSERT_EQ(::stat((folder / name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    // Closes the database before the mode is loosened to 0644. The next opening has to bring an
    // existing file back to 0600, not just create new ones that way.
    backend.reset();
    ::chmod((folder / "backend.db").c_str(), 0644);
    Open();
    struct stat status {};
    ::stat((folder / "backend.db").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Run by CommittedCallsSurviveAKillMidWrite in a process of its own: writes one entry after another and reports
// each one answered on standard output, until it is killed.
TEST(LocalBackendCrashTest, WritesUntilKilled) {
    // Set by the parent test for its child. In an ordinary run it is absent and the test skips, as
    // the loop below has no end of its own.
    const char* database = std::getenv("TOWER_BACKEND_CRASH_DB");
    if (!database) GTEST_SKIP() << "run by CommittedCallsSurviveAKillMidWrite";
    LocalBackend backend(LocalBackendOptions{.database = database});
    backend.SetTitleId("LOCAL");
    ASSERT_TRUE(Await<LoginResult>(backend, [&](auto ok, auto fail) {
                    backend.LoginWithCustomID({.CustomId = "crash", .CreateAccount = true}, ok, fail);
                }).ok());
    for (long n = 1;; ++n) {
        const auto written = Await<UpdateUserDataResult>(backend, [&](auto ok, auto fail) {
            // The 4000 characters make each write larger, which widens the time in which the kill
            // can hit one. The value of n tells the parent which write was the last one kept.
            backend.UpdateUserData(
                {.Data = std::map<std::string, std::string>{{"n", std::to_string(n)}, {"pad", std::string(4000, 'x')}}},
                ok, fail);
        });
        ASSERT_TRUE(written.ok());
        // Printed only after the write was answered, so a number in the pipe stands for data that
        // must be found later. Standard output to a pipe is normally buffered in blocks; without
        // the flush the numbers would reach the parent late and in bulk.
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}

TEST(LocalBackendCrashTest, CommittedCallsSurviveAKillMidWrite) {
    const fs::path folder = NewFolder("crash");
    const std::string database = (folder / "backend.db").string();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> environment = {"TOWER_BACKEND_CRASH_DB=" + database};
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    // envp points into the strings of environment, so that vector has to be complete before the
    // first pointer is taken and unchanged until the spawn, since growth could move the strings.
    // The list ends with a null pointer, as argv does.
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // On Linux this link names the running program, so the child is the same test binary, limited
    // by the filter to the writer.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LocalBackendCrashTest.WritesUntilKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
    // The parent's writing end is closed next. While it stayed open, a child that ended early
    // would leave fgets waiting instead of showing it the end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // Reads the child's acknowledgements until enough are in, then kills it while it writes the next ones.
    FILE* acknowledgements = ::fdopen(out[0], "r");
    long acknowledged = 0;
    char line[256];
    while (acknowledged < 40 && std::fgets(line, sizeof line, acknowledgements)) {
        // GoogleTest prints lines of its own on the same stream; strtol turns text such as "[ RUN"
        // into 0, and the line is skipped.
        const long n = std::strtol(line, nullptr, 10);
        if (n > 0) acknowledged = n;
    }
    ::kill(child, SIGKILL);
    // Waits until the killed child is gone, and its file locks with it, before the database is
    // opened again.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::fclose(acknowledgements);
    // False if the child skipped or failed by itself; then no write was cut off and the checks
    // below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
    ASSERT_GE(acknowledged, 40);

    {
        // Looks at the file itself before a LocalBackend opens it; the enclosing block closes this
        // connection first.
        Sql::Database db = Sql::Database::Open(database);
        EXPECT_EQ(db.QueryValue<std::string>("PRAGMA integrity_check"), "ok");
    }
    LocalBackend backend(LocalBackendOptions{.database = database});
    backend.SetTitleId("LOCAL");
    ASSERT_TRUE(Await<LoginResult>(backend, [&](auto ok, auto fail) {
                    backend.LoginWithCustomID({.CustomId = "crash"}, ok, fail);
                }).ok());
    const auto data = Await<GetUserDataResult>(backend, [&](auto ok, auto fail) { backend.GetUserData({}, ok, fail); });
    ASSERT_TRUE(data.ok());
    // More than the last number read is fine: the child may have stored entry 42 when the parent
    // had read 40. A smaller one, say 39, would mean that an answered write was lost.
    EXPECT_GE(std::stol(data.result().Data->at("n").Value), acknowledged);
}

}  // namespace
}  // namespace Platform::Backend
