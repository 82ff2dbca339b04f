/*
 * Times rewarded loads from the ads module's events and keeps the running tally that goes to the
 * backend. A request event opens the current request and arms one unscaled wait per mark; both
 * those waits and the end of the load count through CheckTimeout, so one rule decides what a mark
 * counts. The end of a load, successful or failed, closes the request and then tries to send the
 * tally.
 */
#include "monetization/ads/AdsLogger.h"

#include "core/app/AppBoot.h"
#include "core/app/Dispatcher.h"
#include "core/app/IApp.h"
#include "core/data/CloudScriptResponse.h"
#include "core/services/IServerTime.h"
#include "core/services/ITimer.h"

namespace OrvaneFramework {

TOWER_MODULE(AdsLogger, IAdsLogger)

template <class F>
std::function<void()> AdsLogger::OnMainThread(F work) {
    // The weak handle is tested when the work runs on the main thread, not when the event fires,
    // so work queued before the logger's destruction does nothing after it.
    return [alive = std::weak_ptr<int>(alive_), work = std::move(work)] {
        Dispatcher::RunOnMainThread([alive, work] {
            if (!alive.expired()) work();
        });
    };
}

IPromise<> AdsLogger::GetInitPromise() {
    cloudScript = app()->GetModule<ICloudScriptManager>();
    adsManager = app()->GetModule<IAdsManager>();
    if (adsManager) {
        adsManager->OnRewardedAdRequested().Add(OnMainThread([this] { OnLoadRequested(); }));
        adsManager->OnRewardedAdLoaded().Add(OnMainThread([this] { OnLoadEnded(); }));
        adsManager->OnRewardedAdLoadingFailed().Add(OnMainThread([this] { OnLoadEnded(); }));
    }
    // Counting from the start of the module makes the first report wait a full reportFrequency
    // too.
    lastReportTime = Now();
    return Promise<>::Resolved();
}

std::int64_t AdsLogger::Now() const { return app()->ServerTime()->Now().Value(); }

void AdsLogger::OnLoadRequested() {
    const std::int32_t id = autoId++;
    currentRequest = AdRequest{.startTime = Now(), .id = id};
    ++counts.totalRequests;
    for (const int mark : kMarks) {
        app()
            ->Timer()
            ->WaitForUnscaled(static_cast<float>(mark))
            .Done([this, alive = std::weak_ptr<int>(alive_), id, mark] {
                if (!alive.expired()) CheckTimeout(id, mark);
            });
    }
}

void AdsLogger::CheckTimeout(std::int32_t id, int seconds) {
    // Waits are never cancelled: one armed for a replaced or finished request ends here.
    if (!currentRequest || currentRequest->id != id) return;
    for (std::size_t mark = 0; mark < kMarks.size(); ++mark) {
        // The 30-second mark has index 2, so its bit is 4; once set, a second call for that mark
        // skips the count.
        const auto bit = static_cast<std::uint8_t>(1u << mark);
        if (kMarks[mark] != seconds || (currentRequest->counted & bit)) continue;
        currentRequest->counted |= bit;
        ++counts.afterMark[mark];
    }
}

void AdsLogger::OnLoadEnded() {
    if (!currentRequest) return;
    const std::int64_t elapsed = Now() - currentRequest->startTime;
    for (const int mark : kMarks) {
        // The comparison is strict: a load that ends at exactly 30 server seconds counts 10 and 20
        // here, and 30 only if its own wait has already run.
        if (elapsed > mark) CheckTimeout(currentRequest->id, mark);
    }
    currentRequest.reset();
    TryReportAds();
}

void AdsLogger::TryReportAds() {
    const std::int64_t now = Now();
    if (now - lastReportTime < reportFrequency || counts.totalRequests == 0 || !cloudScript) return;
    // Moved before the answer is known, so a report that is not taken also holds the next one
    // back.
    lastReportTime = now;
    const Counts sent = counts;
    const RewardedAdRequestsReport report{.requests = sent.totalRequests,
                                          .timeout10Sec = sent.afterMark[0],
                                          .timeout20Sec = sent.afterMark[1],
                                          .timeout30Sec = sent.afterMark[2],
                                          .timeout60Sec = sent.afterMark[3],
                                          .buildNumber = BootConfig::Main().buildNumber};
    const auto taken = [this, sent] {
        // With 5 requests sent and 2 more counted meanwhile, 7 - 5 leaves 2; zeroing would lose
        // them.
        counts.totalRequests -= sent.totalRequests;
        for (std::size_t mark = 0; mark < kMarks.size(); ++mark) counts.afterMark[mark] -= sent.afterMark[mark];
    };
    cloudScript->ExecuteCloudScript<CloudScriptResponse>("ReportRewardedAdRequest", report, false, false)
        .Done([work = OnMainThread(taken)](const CloudScriptResult<CloudScriptResponse>& answer) {
            if (answer.second == CloudScriptResponseCode::OK) work();
        });
}

}  // namespace OrvaneFramework
