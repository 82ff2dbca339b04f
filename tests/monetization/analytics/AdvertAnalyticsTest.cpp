// The analytics hub behind the real advert modules: a rewarded and an interstitial advert watched on the simulated
// network leave their events in the events file and the hub's lines in the engine log.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/app/ModuleRegistry.h"
#include "monetization/ads/AdsTestSupport.h"
#include "monetization/analytics/AnalyticsHub.h"
#include "monetization/analytics/AnalyticsHubTemplate.h"
#include "platform/analytics/Events.h"
#include "platform/json/Json.h"
#include "support/PromiseExpectations.h"

namespace AdsTesting {
namespace {

// Runs the advert bench with a real events file as the sink, so that the test reads back what was
// written to disk.
class AdvertAnalyticsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The base has to be set up first, since it provides the data folder. The folder must
        // exist before the events file is used.
        std::filesystem::create_directories(headless().dataFolder());
        file = std::make_shared<Platform::Analytics::EventsFile>(Platform::Analytics::EventsFileOptions{
            .path = headless().dataFolder() / Platform::Analytics::EventsFile::kFileName});
        Platform::Analytics::Events::SetSink(file);
    }
    void TearDown() override {
        // The base ends the application, so the sink stays in place until no module is left to
        // send an event.
        AdsTest::TearDown();
        Platform::Analytics::Events::SetSink(nullptr);
    }
    // "<sdk> <name>" of every line of the file.
    Strings Lines() {
        // Without this, events still held in memory could be missing from the lines read back.
        file->Flush();
        Strings lines;
        std::ifstream in(file->path());
        // Each line is a JSON object of its own and is parsed separately.
        for (std::string line; std::getline(in, line);) {
            const auto json = Platform::Json::Parse(line);
            lines.push_back(std::string(json.at("sdk").as_string()) + " " + std::string(json.at("name").as_string()));
        }
        return lines;
    }
    Strings HubLines() {
        Strings lines;
        // Messages of the engine and of other modules share this log, so only the hub's prefix is
        // kept.
        for (const auto& line : log().Messages(Platform::LogType::Log)) {
            if (line.starts_with("ANALYTICS ")) lines.push_back(line);
        }
        return lines;
    }

    // Shared with the event sink; the fixture keeps it to flush and read the file.
    std::shared_ptr<Platform::Analytics::EventsFile> file;
};

TEST_F(AdvertAnalyticsTest, AWatchedRewardedAndInterstitialAreInTheEventsFileAndTheLog) {
    AddAdmob();
    factory().Add(ModuleLink::Create<IAnalyticsManager>(ModuleRegistry::Class<AnalyticsHub>(),
                                                        BehaviourModuleLink(std::string(AnalyticsHubTemplatePath))));
    Start();
    // Gives the adverts frames in which to load; the shows below expect them to be ready.
    Step(4);

    const IPromise<Result> rewarded = admob().ShowRewarded("fortune_wheel");
    // The show's reports arrive on the worker thread, and the frames let their results reach the
    // main thread.
    Step(4);
    EXPECT_EQ(ValueOf(rewarded), Result::Success);
    const IPromise<> interstitial = admob().ShowInterstitial("fortune_wheel");
    Step(4);
    EXPECT_RESOLVED(interstitial);

    // The attempt and the start of the rewarded advert leave log lines but no entry in the file:
    // only the finished adverts are sent, each once to both services.
    EXPECT_EQ(Lines(), (Strings{"AppsFlyer af_ad_view", "AppMetrica rewarded_ad_success",
                                "AppsFlyer interstitial_watched", "AppMetrica interstitial_watched"}));
    // The first-success line appears because this test starts with no watched advert on record.
    EXPECT_EQ(HubLines(),
              (Strings{"ANALYTICS REWARDED ATTEMPT: fortune_wheel", "ANALYTICS REWARDED STARTED: fortune_wheel",
                       "ANALYTICS REWARDED SUCCESS: fortune_wheel", "ANALYTICS FIRST REWARDED SUCCESS: fortune_wheel",
                       "ANALYTICS INTERSTITIAL WATCHED"}));
}

}  // namespace
}  // namespace AdsTesting
