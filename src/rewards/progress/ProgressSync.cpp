// The tracker's reconciliation with the backend's copy of the progress, the live-version check and the cycle that
// repeats both.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/App.h"
#include "core/app/AppBoot.h"
#include "core/services/ITimer.h"
#include "platform/base/Enum.h"
#include "platform/base/Format.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "rewards/progress/ProgressTracker.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

namespace {

// A version text as one decimal number ("2.1"; "1.2.3" is none), read the same way in every locale.
std::optional<float> ReadVersion(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: for "1.2.3" it reads 1.2 and leaves
    // end before ".3", so the text is refused. It also accepts "inf" and "nan", which isfinite
    // turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// MD5 over the record's JSON text, in Base64. DecideSync compares it as text with the summary's
// md5, so a change in how the record is written to JSON makes equal progress look different.
std::string ProgressTracker::ProgressData::CalculateChecksum() const {
    const std::string text = Platform::Json::ToJson(*this);
    return Platform::Crypto::Base64Encode(Platform::Crypto::Md5(Platform::Crypto::AsBytes(text)));
}

std::int32_t ProgressTracker::CalculateTotalProgress(const ProgressData& progress) const {
    return CalculateTotalProgress(progress, questConfigs_);
}

// A single number that grows with progress, used to tell which copy is ahead. Each achievement
// step gives its progress, 1 for a claimed reward and 1 for existing: progress 4, claimed, gives
// 6. Each configured quest gives its progress, its past completions times the target, and 10:
// progress 3, two completions and target 5 give 3 + 10 + 10 = 23. Quests without a configuration
// count nothing.
std::int32_t ProgressTracker::CalculateTotalProgress(const ProgressData& progress, const QuestTable& quests) {
    // Unsigned, so that the sum wraps around as a 32-bit two's-complement sum does, without overflow.
    std::uint32_t total = 0;
    for (const AchievementData& achievement : progress.achievements) {
        for (const AchievementData::Step& step : achievement.steps) {
            total += static_cast<std::uint32_t>(step.progress) + (step.rewardClaimed ? 1u : 0u) + 1u;
        }
    }
    for (const QuestData& quest : progress.quests) {
        if (const QuestConfig* config = quests.Find(quest.id)) {
            total += static_cast<std::uint32_t>(quest.progress) +
                     static_cast<std::uint32_t>(quest.completedTimesAmount) *
                         static_cast<std::uint32_t>(config->targetAmount) +
                     10u;
        }
    }
    return static_cast<std::int32_t>(total);
}

// Equal checksums need no transfer. Otherwise the local copy must lead by at least 2 to be
// uploaded: against a cloud total of 50, a local 51 downloads and 52 uploads. A cloud total of 0
// counts as no progress there and leads to an upload. The difference is taken in 64 bits, so it
// cannot overflow.
ProgressTracker::SyncAction ProgressTracker::DecideSync(std::string_view localChecksum, std::int32_t localTotal,
                                                        const GetSummaryResponse& cloud) {
    if (localChecksum == cloud.md5) return SyncAction::None;
    if (cloud.totalProgress != 0 && std::int64_t{localTotal} - cloud.totalProgress < 2) return SyncAction::Download;
    return SyncAction::Upload;
}

IPromise<> ProgressTracker::SyncData() {
    const float now = Platform::Time::realtimeSinceStartup();
    // Calls within kSyncInterval of the last started sync resolve at once without a request, so
    // increments can call this freely. RestoreData clears lastSyncTime_ to get past it.
    if (lastSyncTime_ && now - *lastSyncTime_ < kSyncInterval) return Promise<>::Resolved();
    // Set before the request, so a failed sync also counts towards the interval.
    lastSyncTime_ = now;
    // Must come before the comparison, so that the records added here are part of the checksum and
    // the total.
    CompleteLocalData();

    auto done = Promise<>::Create();
    Call<GetSummaryResponse>("GetProgressSummary", nullptr, false,
                             [this, done](std::optional<GetSummaryResponse> summary, Code code) {
                                 if (code == Code::OK && summary) {
                                     ApplySummary(*summary, done);
                                 } else {
                                     // A failed summary resolves too: the startup chain and
                                     // AutoSync go on with the local data.
                                     done.Resolve();
                                 }
                             });
    return done;
}

void ProgressTracker::ApplySummary(const GetSummaryResponse& summary, Promise<> done) {
    // Taken when the summary arrives, not when it was asked for, so increments made in between are
    // included. Upload sends these same two values along with the records.
    const std::string checksum = localData_.CalculateChecksum();
    const std::int32_t total = CalculateTotalProgress(localData_);
    switch (DecideSync(checksum, total, summary)) {
        case SyncAction::None: done.Resolve(); return;
        case SyncAction::Download:
            Log("Getting progress from cloud...");
            Download(std::move(done));
            return;
        case SyncAction::Upload: Upload(checksum, total, std::move(done)); return;
    }
}

void ProgressTracker::Download(Promise<> done) {
    Call<GetProgressDataResponse>(
        "GetProgress", nullptr, false, [this, done](std::optional<GetProgressDataResponse> answer, Code code) {
            if (code == Code::OK && answer) {
                ProgressData downloaded{std::move(answer->achievements), std::move(answer->quests)};
                // Against the local total as it is now: increments made while the answer was on its way count.
                if (CalculateTotalProgress(downloaded) >= CalculateTotalProgress(localData_)) {
                    Log("Downloaded progress from cloud");
                    // Replaces the whole local record, also when the totals are equal. No update
                    // event is raised here.
                    localData_ = std::move(downloaded);
                }
            }
            done.Resolve();
        });
}

void ProgressTracker::Upload(const std::string& checksum, std::int32_t total, Promise<> done) {
    GetProgressDataResponse upload{
        localData_.achievements,       localData_.quests, total, checksum, Platform::Application::identifier(),
        BootConfig::Main().buildNumber};
    Call<UploadProgressResponse>("UploadProgress", std::move(upload), false,
                                 [this, done](std::optional<UploadProgressResponse> answer, Code code) {
                                     // Two codes have to agree: the call's own, and the one inside
                                     // the backend's answer.
                                     if (code == Code::OK && answer && answer->code == 200) {
                                         Log("Uploaded local progress to cloud");
                                     } else {
                                         // Names the call's code if the call failed, otherwise
                                         // gives the answer's number; 500 stands in for an answer
                                         // that is absent.
                                         const std::string reason = code != Code::OK
                                                                        ? std::string(Platform::EnumName(code))
                                                                        : std::to_string(answer ? answer->code : 500);
                                         Log(Platform::Format("Uploaded local progress to cloud failed: {0}", reason));
                                     }
                                     done.Resolve();
                                 });
}

IPromise<> ProgressTracker::CheckVersion() {
    // Not checked means live: a document that turns the check off must not leave the reward layer hidden.
    if (!Config().checkLiveVersion) {
        isLive_.SetValue(true);
        return Promise<>::Resolved();
    }
    auto done = Promise<>::Create();
    Call<GetVersionResponse>(
        "GetVersion", GetVersionRequest{Platform::Application::identifier()}, false,
        [this, done](std::optional<GetVersionResponse> answer, Code code) {
            // A failed call counts as not live, unlike an answer whose code or versions are of no
            // use, which counts as live below.
            if (code != Code::OK || !answer) {
                isLive_.SetValue(false);
            } else if (const auto live = ReadVersion(answer->version),
                       own = ReadVersion(Platform::Application::version());
                       answer->code == 200 && live && own) {
                Platform::Debug::Log(Platform::Format("Live version: {0}, App version: {1}", *live, *own));
                // Live while the application is not newer than the published version: with 2.0
                // published, 1.9 and 2.0 are live and 2.1 is not.
                isLive_.SetValue(*own <= *live);
            } else {
                isLive_.SetValue(true);
            }
            done.Resolve();
        });
    return done;
}

// One round refreshes the configuration, then the progress, then the version check, and only then
// sets the timer that starts the next, so rounds of one cycle do not overlap. The frequency is
// read from the configuration again each time, so a loaded document can change it; zero or less
// ends the cycle, as does a missing timer.
void ProgressTracker::AutoSync() {
    if (Config().configSyncFrequencySeconds <= 0) return;
    SyncConfig().Done(WhileAlive([this] {
        SyncData().Done(WhileAlive([this] {
            CheckVersion().Done(WhileAlive([this] {
                Log("AutoSync completed");
                ITimer* timer = app() ? app()->Timer() : nullptr;
                if (!timer) return;
                timer->WaitForUnscaled(static_cast<float>(Config().configSyncFrequencySeconds)).Done(WhileAlive([this] {
                    AutoSync();
                }));
            }));
        }));
    }));
}

}  // namespace KlemborSDK
