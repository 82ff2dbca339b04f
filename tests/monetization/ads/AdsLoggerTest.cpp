#include "monetization/ads/AdsLogger.h"

#include <deque>
#include <mutex>
#include <thread>

#include "AdsTestSupport.h"
#include "core/app/ModuleRegistry.h"
#include "core/data/CloudScriptResponse.h"
#include "core/services/ServerTimeManager.h"
#include "support/ScriptedAdsManager.h"

namespace AdsTesting {

// The cloud functions as the reporter sees them: every call recorded with its argument and thread, answered with the
// next scripted code; with none left a call waits until the test answers it.
class FakeCloudScript : public Module, public virtual ICloudScriptManager {
public:
    struct Call {
        std::string method;
        std::string args;
        bool logStreamEvent = true;
        bool executeLatestRevision = true;
        std::thread::id thread;
    };

    std::vector<Call> calls;
    std::deque<CloudScriptResponseCode> answers;
    std::deque<Delivery> waiting;
    // Answers from a thread of its own, as a backend client may.
    bool answerFromAnotherThread = false;

    void ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent,
                            bool executeLatestRevision, const RecordType&, Delivery deliver) override {
        calls.push_back({std::string(method), args.value() ? Platform::Json::ToJson(*args.value()) : std::string(),
                         logStreamEvent, executeLatestRevision, std::this_thread::get_id()});
        if (answers.empty()) {
            waiting.push_back(std::move(deliver));
            return;
        }
        const CloudScriptResponseCode code = answers.front();
        answers.pop_front();
        Answer(deliver, code);
    }
    // Answers the oldest waiting call.
    void AnswerWaiting(CloudScriptResponseCode code) {
        const Delivery deliver = std::move(waiting.front());
        waiting.pop_front();
        Answer(deliver, code);
    }

private:
    void Answer(const Delivery& deliver, CloudScriptResponseCode code) {
        const auto send = [deliver, code] {
            deliver(code == CloudScriptResponseCode::OK ? std::any(CloudScriptResponse{200, ""}) : std::any(), code);
        };
        if (answerFromAnotherThread) {
            std::thread(send).join();
        } else {
            send();
        }
    }
};

}  // namespace AdsTesting

TOWER_MODULE(AdsTesting::FakeCloudScript, OrvaneFramework::ICloudScriptManager)
TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)

namespace AdsTesting {
namespace {

using Code = CloudScriptResponseCode;

// The report's argument as sent, with the build number of the boot configuration.
std::string Report(int requests, int t10, int t20, int t30, int t60) {
    return Platform::Format(R"({{"requests":{0},"timeout10Sec":{1},"timeout20Sec":{2},"timeout30Sec":{3},)"
                            R"("timeout60Sec":{4},"buildNumber":1}})",
                            requests, t10, t20, t30, t60);
}

class AdsLoggerTest : public AdsTest {
protected:
    // The reporter over a scripted ads module (or the AdMob manager) and the fake cloud functions.
    void StartLogger(bool admob = false) {
        factory().Add<ServerTimeManager, IServerTime>();
        if (admob) {
            AddAdmob();
        } else {
            factory().Add<TestSupport::ScriptedAdsManager, IAdsManager>();
        }
        factory().Add<FakeCloudScript, ICloudScriptManager>();
        factory().Add<AdsLogger, IAdsLogger>();
        Start();
        ASSERT_TRUE(AdsApp::Main().GetModule<AdsLogger>()->Initialized());
    }
    TestSupport::ScriptedAdsManager& ads() { return *AdsApp::Main().GetModule<TestSupport::ScriptedAdsManager>(); }
    FakeCloudScript& cloud() { return *AdsApp::Main().GetModule<FakeCloudScript>(); }
    const AdsLogger& reporter() { return *AdsApp::Main().GetModule<AdsLogger>(); }
    // Seconds of real time, and of the server clock, in frames of a second.
    void Seconds(int seconds) {
        for (int i = 0; i < seconds; ++i) Frame(1.0f);
    }
    // A load requested, and `seconds` later its end; a second more for the reporter to hear it.
    void Load(int seconds, bool fails = false) {
        ads().rewardedAdRequested();
        Seconds(seconds);
        if (fails) {
            ads().rewardedAdLoadingFailed();
        } else {
            ads().rewardedAdLoaded();
        }
        Seconds(1);
    }
    // The arguments of the reports sent so far.
    Strings Sent() {
        Strings sent;
        for (const auto& call : cloud().calls) {
            EXPECT_EQ(call.method, "ReportRewardedAdRequest");
            EXPECT_FALSE(call.logStreamEvent);
            EXPECT_FALSE(call.executeLatestRevision);
            sent.push_back(call.args);
        }
        return sent;
    }
};

TEST_F(AdsLoggerTest, ALoadCountsOnceAndOnceAtEachMarkItOutlasted) {
    const struct {
        int seconds;
        bool fails;
        std::string report;
    } cases[] = {
        {5, false, Report(1, 0, 0, 0, 0)},
        {25, false, Report(1, 1, 1, 0, 0)},
        {25, true, Report(1, 1, 1, 0, 0)},
        {65, false, Report(1, 1, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        Restart();
        StartLogger();
        Seconds(130);
        Load(c.seconds, c.fails);
        EXPECT_EQ(Sent(), Strings{c.report});
        EXPECT_FALSE(reporter().CurrentRequest().has_value());
    }
}

TEST_F(AdsLoggerTest, OnlyTheLatestRequestIsTimedAndAnEndWithoutOneReportsNothing) {
    StartLogger();
    Seconds(130);
    ads().rewardedAdLoaded();
    Seconds(1);
    EXPECT_TRUE(cloud().calls.empty());

    const std::int32_t first = AdsLogger::NextRequestId();
    ads().rewardedAdRequested();
    Seconds(5);
    ASSERT_TRUE(reporter().CurrentRequest().has_value());
    EXPECT_EQ(reporter().CurrentRequest()->id, first);
    // The first one's 10 s pass while the second is current.
    Load(7);
    EXPECT_EQ(AdsLogger::NextRequestId(), first + 2);
    EXPECT_EQ(Sent(), Strings{Report(2, 0, 0, 0, 0)});
}

TEST_F(AdsLoggerTest, AReportGoesAtMostEvery125SecondsAndOnlyWhenALoadEnds) {
    StartLogger();
    cloud().answers = {Code::OK, Code::OK};
    Load(5);
    Seconds(114);
    Load(2);
    EXPECT_TRUE(cloud().calls.empty());
    Seconds(3);
    Load(1);
    EXPECT_EQ(Sent(), Strings{Report(3, 0, 0, 0, 0)});
    // The counts start again; the next report waits for its 125 s.
    Seconds(100);
    Load(1);
    EXPECT_EQ(cloud().calls.size(), 1u);
    Seconds(30);
    Load(1);
    EXPECT_EQ(Sent(), (Strings{Report(3, 0, 0, 0, 0), Report(2, 0, 0, 0, 0)}));
}

TEST_F(AdsLoggerTest, AReportTheBackendDidNotTakeGoesAgainWithWhatCameSince) {
    StartLogger();
    cloud().answers = {Code::NoInternet, Code::OK};
    Seconds(130);
    Load(25);
    Load(1);
    Seconds(125);
    Load(1);
    EXPECT_EQ(Sent(), (Strings{Report(1, 1, 1, 0, 0), Report(3, 1, 1, 0, 0)}));
}

TEST_F(AdsLoggerTest, WhatIsCountedWhileAReportIsOnItsWayGoesIntoTheNext) {
    StartLogger();
    cloud().answerFromAnotherThread = true;
    Seconds(130);
    Load(1);
    ASSERT_EQ(cloud().waiting.size(), 1u);
    Load(15);
    cloud().AnswerWaiting(Code::OK);
    Seconds(125);
    cloud().answers = {Code::OK};
    Load(1);
    EXPECT_EQ(Sent(), (Strings{Report(1, 0, 0, 0, 0), Report(2, 1, 0, 0, 0)}));
}

TEST_F(AdsLoggerTest, EventsFromTheNetworksThreadAreCountedOnTheMainThread) {
    StartLogger();
    cloud().answers = {Code::OK};
    std::thread([this] {
        for (int i = 0; i < 200; ++i) {
            ads().rewardedAdRequested();
            ads().rewardedAdLoaded();
        }
    }).join();
    Seconds(130);
    std::thread([this] {
        ads().rewardedAdRequested();
        ads().rewardedAdLoadingFailed();
    }).join();
    Seconds(1);
    EXPECT_EQ(Sent(), Strings{Report(201, 0, 0, 0, 0)});
    EXPECT_EQ(cloud().calls[0].thread, std::this_thread::get_id());
}

// Over the AdMob manager: each load ends before the refill it starts is requested, so that the refills are timed.
TEST_F(AdsLoggerTest, TheManagersLoadsAndTheirRefillsAreTimedEachInTurn) {
    networkOptions.minLoadSeconds = networkOptions.maxLoadSeconds = 50;
    StartLogger(true);
    cloud().answers = {Code::OK};
    for (int second = 0; second < 160; ++second) {
        Deliver();
        Frame(1.0f);
    }
    // Loads of 50 s: the first, which the manager's own start asked for before the reporter listened, is not timed;
    // its refill and the refill of that are, and the second of them ends after 150 s.
    EXPECT_EQ(Sent(), Strings{Report(2, 2, 2, 2, 0)});
    EXPECT_EQ(admob().ReadyRewardedAds(), 3u);
}

}  // namespace
}  // namespace AdsTesting
