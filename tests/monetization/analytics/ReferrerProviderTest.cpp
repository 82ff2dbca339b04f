/*
 * Checks how the Android referrer provider turns the install service's answers into promises, and
 * what the iOS provider returns. A test calls GetReferrer, delivers an answer through a scripted
 * service, then reads the promise with OutcomeOf and the engine log for the lines written on the
 * way. An answer delivered on the test's own thread settles the promise at once, while one from
 * another thread waits for the next Frame. The editor fixture changes only the platform, which is
 * enough for the provider to leave the service alone.
 */
#include "monetization/analytics/AndroidReferrerProvider.h"

#include <memory>
#include <optional>

#include "monetization/analytics/ReferrerProviderIOS.h"
#include "platform/device/InstallReferrer.h"
#include "platform/engine/Application.h"
#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

namespace OrvaneFramework {

// Found by argument-dependent lookup, also from inside std::optional.
static bool operator==(const InstallReferrer& a, const InstallReferrer& b) {
    return a.referrer == b.referrer && a.referrerClickTime == b.referrerClickTime && a.installTime == b.installTime;
}

namespace {

using Platform::DateTime;
using Platform::DateTimeKind;
using Platform::Device::InstallReferrerInfo;
using Platform::Device::ScriptedInstallReferrerService;

// Click and install are five minutes apart, so a provider that swapped the two times would fail
// the comparison.
const DateTime kClick(2024, 3, 1, 10, 0, 0, DateTimeKind::Utc);
const DateTime kInstall(2024, 3, 1, 10, 5, 0, DateTimeKind::Utc);

// What a referrer promise came to.
struct Outcome {
    std::optional<InstallReferrer> referrer;
    std::string error;
};

// Meant for a promise that is already settled. The handlers hold the local outcome by reference,
// so they have to run before this returns; on a pending promise both fields would come back empty.
Outcome OutcomeOf(const IPromise<InstallReferrer>& promise) {
    Outcome outcome;
    promise.Done([&](const InstallReferrer& r) { outcome.referrer = r; });
    promise.Catch([&](const std::exception_ptr& e) { outcome.error = TestSupport::MessageOf(e); });
    return outcome;
}

class ReferrerProviderTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The provider takes no service as an argument and finds it through this process-wide
        // setting, which is why TearDown clears it.
        Platform::Device::InstallReferrer::SetService(service);
        // The dispatcher knows the main thread from its first update on.
        Frame();
    }
    void TearDown() override {
        Platform::Device::InstallReferrer::SetService(nullptr);
        EngineTest::TearDown();
    }

    std::shared_ptr<ScriptedInstallReferrerService> service = std::make_shared<ScriptedInstallReferrerService>();
    AndroidReferrerProvider provider;
};

TEST_F(ReferrerProviderTest, TheServicesAnswerSettlesTheReferrer) {
    // A null errorLine means that nothing may be logged as an error. The third row carries both a
    // referrer and an error, and the error wins. The last row has neither: the promise is rejected
    // with "Empty referrer", while the logged line shows the service's own empty error text.
    const struct {
        InstallReferrerInfo answer;
        Outcome outcome;
        const char* errorLine;
    } cases[] = {
        {{.referrer = "utm_source=partner", .installTime = kInstall, .referrerClickTime = kClick},
         {InstallReferrer{"utm_source=partner", kClick, kInstall}, ""},
         nullptr},
        {{.referrer = "", .isException = true, .error = "x"},
         {std::nullopt, "x"},
         "Deferred Deep Link Error!\nx\nIs Exception: True"},
        {{.referrer = "utm_source=partner", .error = "SERVICE_UNAVAILABLE"},
         {std::nullopt, "SERVICE_UNAVAILABLE"},
         "Deferred Deep Link Error!\nSERVICE_UNAVAILABLE\nIs Exception: False"},
        {{}, {std::nullopt, "Empty referrer"}, "Deferred Deep Link Error!\n\nIs Exception: False"},
    };
    for (const auto& c : cases) {
        log().Clear();
        const auto promise = provider.GetReferrer();
        // Still pending here, so it is the delivery below that settles it.
        EXPECT_PENDING(promise);
        service->Deliver(c.answer);
        const Outcome outcome = OutcomeOf(promise);
        EXPECT_EQ(outcome.referrer, c.outcome.referrer) << c.answer.referrer;
        EXPECT_EQ(outcome.error, c.outcome.error);
        EXPECT_TRUE(log().Contains(Platform::LogType::Log, "AndroidReferrerProvider referrer: " + c.answer.referrer));
        // The whole list is compared, so an extra error line fails the row as well as a missing
        // one.
        EXPECT_EQ(log().Messages(Platform::LogType::Error),
                  c.errorLine ? std::vector<std::string>{c.errorLine} : std::vector<std::string>{});
    }
    // Four rows make four fetches: a later call asks the service again and does not reuse an
    // earlier answer.
    EXPECT_EQ(service->Fetches(), std::size(cases));
}

TEST_F(ReferrerProviderTest, EachCallsHandlerGoesOnceItHasAnsweredSoNoSettlementIsRefused) {
    const auto first = provider.GetReferrer();
    const auto second = provider.GetReferrer();
    // Each call has its own handler on the service's event, and the single delivery below has to
    // reach both.
    EXPECT_EQ(service->ReferrerInfoCollected.Count(), 2u);
    service->Deliver({.referrer = "utm_source=a"});
    EXPECT_EQ(OutcomeOf(first).referrer->referrer, "utm_source=a");
    EXPECT_EQ(OutcomeOf(second).referrer->referrer, "utm_source=a");
    EXPECT_EQ(service->ReferrerInfoCollected.Count(), 0u);

    // Both promises are settled by now. A handler left behind would try to settle its promise a
    // second time, so the error log has to stay empty.
    service->Deliver({.referrer = "utm_source=b"});
    EXPECT_TRUE(log().Messages(Platform::LogType::Error).empty());
}

TEST_F(ReferrerProviderTest, AnAnswerFromTheServicesThreadSettlesOnTheMainThread) {
    const auto promise = provider.GetReferrer();
    std::thread::id settledOn;
    promise.Done([&](const InstallReferrer&) { settledOn = std::this_thread::get_id(); });
    service->DeliverFromAnotherThread({.referrer = "utm_source=partner"});
    // The answer has been delivered but has not taken effect: it waits for the main thread's next
    // update.
    EXPECT_PENDING(promise);
    Frame();
    EXPECT_RESOLVED(promise);
    // The test body runs the frames, so its own thread is the main one.
    EXPECT_EQ(settledOn, std::this_thread::get_id());
}

class EditorReferrerTest : public ReferrerProviderTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options;
        options.engine.platform = Platform::RuntimePlatform::LinuxEditor;
        return options;
    }
};

TEST_F(EditorReferrerTest, InsideTheEditorItAnswersEditorAtOnceWithoutTheService) {
    const auto promise = provider.GetReferrer();
    EXPECT_EQ(OutcomeOf(promise).referrer, (InstallReferrer{"editor", DateTime::MinValue(), DateTime::MinValue()}));
    EXPECT_EQ(service->Fetches(), 0u);
}

TEST_F(ReferrerProviderTest, TheIosProviderIsOrganicNow) {
    // The clock is set to the same moment as kClick, so the provider's "now" can be compared
    // exactly, both as the click time and as the install time.
    headless().deviceClock().Set(1'709'287'200'000);  // 2024-03-01 10:00 UTC
    ReferrerProviderIOS ios;
    EXPECT_EQ(OutcomeOf(ios.GetReferrer()).referrer, (InstallReferrer{"organic", kClick, kClick}));
}

}  // namespace
}  // namespace OrvaneFramework
