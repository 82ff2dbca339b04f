#pragma once

// Measures how long rewarded adverts take to load and tells the backend: every load the ads module starts, and
// every one still unfinished 10, 20, 30 and 60 seconds after it began, sent through the cloud function
// "ReportRewardedAdRequest" when a load ends, at most once every 125 seconds of the server clock. Only the load
// started last is timed: a new request replaces the one before, whose marks then count nothing. Each mark counts a
// request once, whether its wait or the load's end finds it first.
//
// The advert events may come on any thread: each is taken to the main thread, in the order they came, before it
// touches the counts, the clock or the backend. A report the backend took subtracts what it carried from the counts,
// so what was counted while it was on its way goes into the next one; one it did not take changes nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IAdsLogger.h"
#include "core/modules/IAdsManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The argument of "ReportRewardedAdRequest".
struct RewardedAdRequestsReport {
    std::int32_t requests = 0;
    std::int32_t timeout10Sec = 0;
    std::int32_t timeout20Sec = 0;
    std::int32_t timeout30Sec = 0;
    std::int32_t timeout60Sec = 0;
    std::int32_t buildNumber = 0;
};
BOOST_DESCRIBE_STRUCT(RewardedAdRequestsReport, (),
                      (requests, timeout10Sec, timeout20Sec, timeout30Sec, timeout60Sec, buildNumber))

class AdsLogger : public Module, public virtual IAdsLogger {
public:
    using DependsOnModules = ModuleList<IAdsManager, ICloudScriptManager>;

    // The load being timed.
    struct AdRequest {
        // Unix seconds of the server clock.
        std::int64_t startTime = 0;
        std::int32_t id = 0;
        // The marks already counted for it, one bit each.
        std::uint8_t counted = 0;
    };

    // Seconds of the server clock between two reports.
    static constexpr std::int64_t reportFrequency = 125;
    // The marks, in seconds.
    static constexpr std::array<int, 4> kMarks{10, 20, 30, 60};

    // The next request's id; shared by the whole process.
    static std::int32_t NextRequestId() { return autoId; }
    const std::optional<AdRequest>& CurrentRequest() const { return currentRequest; }

protected:
    IPromise<> GetInitPromise() override;

private:
    struct Counts {
        std::int32_t totalRequests = 0;
        // Per mark, in the order of kMarks.
        std::array<std::int32_t, kMarks.size()> afterMark{};
    };

    void OnLoadRequested();
    void OnLoadEnded();
    void CheckTimeout(std::int32_t id, int seconds);
    void TryReportAds();
    std::int64_t Now() const;
    // A handler for the ads module's thread: it runs `work` on the main thread while the reporter lives.
    template <class F>
    std::function<void()> OnMainThread(F work);

    static inline std::int32_t autoId = 0;

    ICloudScriptManager* cloudScript = nullptr;
    IAdsManager* adsManager = nullptr;
    std::int64_t lastReportTime = 0;
    Counts counts;
    std::optional<AdRequest> currentRequest;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
