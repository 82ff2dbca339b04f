/*
 * The module's settings come from resource factories registered in SetUp: one for the
 * configuration with its links to the boards, one for the scores handler and one for each board.
 * The factories read the fixture's members when they are called, but the set of board paths is
 * fixed in SetUp, so a derived fixture changes the boards in its constructor. Scores are shared
 * with the handler and may change while a run is on. The remaining helpers log the player in, hand
 * out boards and read the posted values back from the backend's journal.
 */
#pragma once

// The leaderboards module's bench: the login module's (LoginFixture.h) with the leaderboards module over two boards,
// "best" (250 rows asked for) and "weekly" (20), whose scores the test sets in `scores`, or without a scores handler.
//
//     scores->score["best"] = 500;
//     StartLoggedIn();
//     board(0)->PostScore();

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "cloud/LeaderboardsConfig.h"
#include "cloud/PlayfabLeaderboard.h"
#include "cloud/PlayfabLeaderboardManager.h"
#include "cloud/ScoresHandler.h"
#include "platform/backend/BackendError.h"

namespace LoginTesting {

using TestSupport::MessageOf;
using Entry = ILeaderboard::Entry;
using Boards = std::vector<std::shared_ptr<ILeaderboard>>;

// The game's scores as the test sets them, by board id; a board in `held` may not post now.
struct Scores {
    std::map<std::string, BigNumber> score;
    std::set<std::string> held;
};

class TestScoresHandler : public ScoresHandler {
public:
    explicit TestScoresHandler(std::shared_ptr<Scores> scores) : scores_(std::move(scores)) {}
    // The score is read when the returned function is called, not when it is made, so a later
    // change in the test is seen. The function holds its own share of the scores and can outlive
    // the handler. A board without a score gets a default entry on the first read.
    ScoreFunction GetScoreForLeaderboard(const std::string& id) override {
        return [scores = scores_, id] { return scores->score[id]; };
    }
    bool CanPostScore(const std::string& id) override { return !scores_->held.contains(id); }

private:
    std::shared_ptr<Scores> scores_;
};

// A table row as the backend sends it.
inline boost::json::object Row(int position, const std::string& name, std::int64_t value,
                               const char* avatarUrl = nullptr) {
    boost::json::object row{
        {"Position", position}, {"PlayFabId", "id-" + name}, {"DisplayName", name}, {"StatValue", value}};
    // Without an avatar the whole Profile object is left out, not just its address.
    if (avatarUrl) row["Profile"] = {{"PlayerId", "id-" + name}, {"AvatarUrl", avatarUrl}};
    return row;
}
inline boost::json::object Table(boost::json::array rows) { return {{"Leaderboard", std::move(rows)}}; }

template <class T>
inline std::string Outcome(const IPromise<T>& promise) {
    // Returns before attaching the callback, which would otherwise write to a local after the
    // function has ended.
    if (promise.CurrentState() == PromiseState::Pending) return "pending";
    std::string outcome = "resolved";
    promise.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + MessageOf(error); });
    return outcome;
}

class LeaderboardTest : public LoginTest {
protected:
    static constexpr const char* kLeaderboardsPath = "Tests/LeaderboardsConfig";
    static constexpr const char* kScoresPath = "Tests/Scores";

    LeaderboardTest() {
        boards.push_back(Board("best", 250));
        boards.push_back(Board("weekly", 20));
    }

    void SetUp() override {
        LoginTest::SetUp();
        registrations_.push_back(Platform::Resources::Register(kLeaderboardsPath, [this] {
            auto config = std::make_unique<LeaderboardsConfig>();
            // This path must match the one registered for the board below, for example
            // "Tests/Boards/best".
            for (const auto& board : boards) config->leaderboards.emplace_back("Tests/Boards/" + board.id);
            if (withScoresHandler) config->scoresHandler = ScoresHandlerLink(kScoresPath);
            return std::unique_ptr<Platform::Object>(std::move(config));
        }));
        registrations_.push_back(Platform::Resources::Register(kScoresPath, [this] {
            return std::unique_ptr<Platform::Object>(std::make_unique<TestScoresHandler>(scores));
        }));
        for (std::size_t i = 0; i < boards.size(); ++i) {
            // Captures the index rather than the board, so a limit or title changed before the
            // configuration is loaded is still picked up.
            registrations_.push_back(Platform::Resources::Register("Tests/Boards/" + boards[i].id, [this, i] {
                return std::unique_ptr<Platform::Object>(std::make_unique<PlayfabLeaderboardConfig>(boards[i]));
            }));
        }
    }
    void TearDown() override {
        LoginTest::TearDown();
        // The factories capture this fixture, so they have to be unregistered before it is
        // destroyed. The base is torn down first, while the resources are still there.
        for (const auto id : registrations_) Platform::Resources::Unregister(id);
    }
    void AddModules() override {
        LoginTest::AddModules();
        factory.Add(ModuleLink::Create<ICloudLeaderboards>(ModuleRegistry::Class<PlayfabLeaderboardManager>(), {},
                                                           ModuleConfigLink(kLeaderboardsPath)));
    }

    static PlayfabLeaderboardConfig Board(const std::string& id, int maxResultsCount, std::string titleKey = {}) {
        PlayfabLeaderboardConfig board;
        board.id = id;
        // Without a title key the id makes one: "best" gives "#best".
        board.titleKey = titleKey.empty() ? "#" + id : std::move(titleKey);
        board.maxResultsCount = maxResultsCount;
        return board;
    }

    void StartLoggedIn() {
        backend->Answer("LoginWithCustomID", LoginAnswer("P1"));
        Start();
        AnswerAdId("ad-1");
        Frame();
        ASSERT_TRUE(auth().Connected().Value());
    }
    ICloudLeaderboards& leaderboards() { return *LoginApp::Main().GetModule<ICloudLeaderboards>(); }
    // An index past the last board throws instead of returning null.
    std::shared_ptr<ILeaderboard> board(std::size_t index) { return leaderboards().GetLeaderboards().at(index); }
    // The values the score posts sent, in order.
    std::vector<std::int64_t> Posted() {
        std::vector<std::int64_t> values;
        for (const auto& call : backend->Calls("UpdatePlayerStatistics")) {
            const auto& statistics = call.request.at("Statistics").as_array();
            // A post carries a single statistic, so the list has one value for each request:
            // posting 500 and then 700 gives {500, 700}.
            EXPECT_EQ(statistics.size(), 1u);
            values.push_back(statistics.at(0).at("Value").to_number<std::int64_t>());
        }
        return values;
    }
    // Game time moves on by that much, in one frame.
    void Wait(float seconds) { Frame(seconds); }

    // Set by a fixture's constructor.
    std::vector<PlayfabLeaderboardConfig> boards;
    std::shared_ptr<Scores> scores = std::make_shared<Scores>();
    // Read when the configuration is loaded; when false, the link to the handler stays unset.
    bool withScoresHandler = true;

private:
    std::vector<Platform::Resources::RegistrationId> registrations_;
};

class LeaderboardWithoutScoresTest : public LeaderboardTest {
protected:
    LeaderboardWithoutScoresTest() { withScoresHandler = false; }
};

}  // namespace LoginTesting
