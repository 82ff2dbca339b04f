/*
 * Sends enrolments to the backend, tries failed transports again and keeps the buffer of states
 * that the query methods read. FetchLotteries replaces the buffer as a whole, while UpdateLottery
 * changes one entry in place and announces it. Enroll creates the promise, Send makes the call,
 * and OnEnrolled either settles that promise or hands it back to Send. The queries join two lists
 * by id: the buffer for the player's state and the configuration for limits and conditions.
 * Reading the cooldown of a known lottery goes through Lottery::Daily(), so it needs an
 * initialized Lottery.
 */
#include "rewards/lottery/InstantLotteryHandler.h"

#include "platform/engine/Debug.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/lottery/detail/ServerSeconds.h"

namespace KlemborSDK {

using OrvaneFramework::CloudScriptResponseCode;
using OrvaneFramework::CloudScriptResult;
using OrvaneFramework::IPromise;
using OrvaneFramework::Promise;

namespace {

// Transport failures that an enrolment tries again.
constexpr std::int32_t kMaxRetries = 2;

}  // namespace

// Lottery::Daily() throws until the start has succeeded, so code that runs earlier has to pass its
// own clock to the other overload.
Platform::TimeSpan InstantLotteryState::GetCooldown() const { return GetCooldown(Lottery::Daily().Now()); }

Platform::TimeSpan InstantLotteryState::GetCooldown(std::int64_t now) const {
    // SecondsBetween would go negative for a past timestamp, so the result is held at zero: an
    // unlock at 1000 gives zero when now is 1060 and 60 seconds when now is 940.
    if (unlockTimestamp < now) return Platform::TimeSpan::Zero();
    return detail::SecondsBetween(unlockTimestamp, now);
}

Platform::Event<void(const InstantLotteryState&)>& InstantLotteryHandler::OnInstantLotteryChanged() {
    static auto* const event = new Platform::Event<void(const InstantLotteryState&)>();
    return *event;
}

IPromise<std::vector<InstantLotteryState>> InstantLotteryHandler::FetchLotteries() {
    auto result = Promise<std::vector<InstantLotteryState>>::Create();
    scripts.ExecuteCloudScript<InstantLotteryData>("GetInstantLotteries", nullptr, false, false)
        .Done([self = shared_from_this(), result](const CloudScriptResult<InstantLotteryData>& answer) {
            // A failed call leaves the buffer alone, and the caller then gets the last known
            // states, or an empty list if none ever came. Because this never rejects, Lottery's
            // start goes on to the raffle even when this fetch fails.
            if (answer.second == CloudScriptResponseCode::OK)
                self->instantLotteriesBuffer = answer.first.instantLotteries;
            result.Resolve(self->instantLotteriesBuffer);
        });
    return result;
}

IPromise<LotteryResult> InstantLotteryHandler::Enroll(std::string id) {
    auto result = Promise<LotteryResult>::Create();
    // The same promise travels through every retry, so the caller waits on one result however many
    // calls are made.
    Send(std::move(id), result);
    return result;
}

void InstantLotteryHandler::Send(std::string id, Promise<LotteryResult> result) {
    scripts.ExecuteCloudScript<EnrollInstantLotteryResponse>("EnrollInstantLottery", id, true, false)
        .Done([self = shared_from_this(), id, result](const CloudScriptResult<EnrollInstantLotteryResponse>& answer) {
            self->OnEnrolled(id, answer, result);
        });
}

void InstantLotteryHandler::OnEnrolled(const std::string& id,
                                       const CloudScriptResult<EnrollInstantLotteryResponse>& answer,
                                       const Promise<LotteryResult>& result) {
    const auto& [response, code] = answer;
    switch (code) {
        case CloudScriptResponseCode::OK: {
            attempts = 0;
            // Two codes are involved: the transport may be OK while the answer's own code refuses
            // the enrolment. The outcome stays InvalidRequest unless that second code is 200.
            LotteryResult outcome{LotteryResultType::InvalidRequest, 0};
            if (response.code == 200) {
                outcome = {LotteryResultType::Success, response.reward};
                if (response.reward > 0 && response.wallet) wallet.ForceRefresh(response.wallet->rubyCredits);
                // The other lotteries are announced first and the enrolled one last.
                for (const auto& affected : response.affectedLotteries) UpdateLottery(affected);
                if (response.state) UpdateLottery(*response.state);
            }
            if (!response.error.empty())
                Platform::Debug::LogError("Enroll Instant Lottery with id '" + id + "': " + response.error);
            result.Resolve(outcome);
            return;
        }
        case CloudScriptResponseCode::NotLoggedIn:
        case CloudScriptResponseCode::NoInternet:
            attempts = 0;
            result.Resolve({LotteryResultType::ConnectionError, 0});
            return;
        default:
            // Without overlapping enrolments, one that keeps failing is sent three times: the
            // counter goes from 0 to 1 to 2, and the third failure resolves with UnknownError and
            // clears it.
            if (attempts < kMaxRetries) {
                ++attempts;
                Send(id, result);
                return;
            }
            attempts = 0;
            result.Resolve({LotteryResultType::UnknownError, 0});
            return;
    }
}

void InstantLotteryHandler::UpdateLottery(const InstantLotteryState& state) {
    for (auto& known : instantLotteriesBuffer) {
        if (known.id != state.id) continue;
        // The whole entry is overwritten, so the order and size of the buffer stay the same. The
        // event is raised even if the new state equals the old one.
        known = state;
        // The buffer may change under the handlers; they get a copy of their own.
        const InstantLotteryState changed = state;
        OnInstantLotteryChanged().Invoke(changed);
        // The loop must not go on after the event, because a handler may have replaced the buffer
        // it iterates over.
        return;
    }
}

// Returns the first match. The pointer leads into the buffer and is good only until the buffer is
// next replaced, so use it at once and do not store it.
const InstantLotteryState* InstantLotteryHandler::Find(std::string_view id) const {
    for (const auto& state : instantLotteriesBuffer) {
        if (state.id == id) return &state;
    }
    return nullptr;
}

bool InstantLotteryHandler::IsOnCooldown(std::string_view id) const {
    const InstantLotteryState* state = Find(id);
    // An unknown id stops at the null test, before the clock is read.
    return state && state->GetCooldown() > Platform::TimeSpan::Zero();
}

Platform::TimeSpan InstantLotteryHandler::GetLotteryCooldown(std::string_view id) const {
    const InstantLotteryState* state = Find(id);
    return state ? state->GetCooldown() : Platform::TimeSpan::Zero();
}

std::int32_t InstantLotteryHandler::GetLotteryAttemptsLeft(std::string_view id) const {
    const InstantLotteryState* state = Find(id);
    // The state is looked up before the configuration, so an id the backend never sent gives 0
    // without an error line.
    if (!state) return 0;
    const InstantLotteryConfig* lottery = GetConfig(id);
    if (!lottery) {
        LogMissingConfig(id);
        return 0;
    }
    // Wraps as the backend's 32-bit counters do.
    return static_cast<std::int32_t>(std::int64_t{lottery->maximumAttempts} - state->attemptsMade);
}

const InstantLotteryConfig* InstantLotteryHandler::GetConfig(std::string_view id) const {
    for (const auto& lottery : config->instantLotteries) {
        if (lottery.id == id) return &lottery;
    }
    return nullptr;
}

bool InstantLotteryHandler::IsLocked(std::string_view id, LockProgress& progress) const {
    // Set before the first return, so that no path leaves the caller's old value in place.
    progress = {1, 1};
    const InstantLotteryState* state = Find(id);
    if (!state) return false;
    const InstantLotteryConfig* lottery = GetConfig(id);
    if (!lottery) {
        LogMissingConfig(id);
        return false;
    }
    const Condition& condition = lottery->condition;
    // Either half missing means no condition: a target of 5 with an empty type still counts as
    // unlocked.
    if (condition.targetAmount == 0 || condition.type.empty()) return false;
    // With a target of 10, a counter of 7 is locked at (7, 10), while a counter of 12 is unlocked
    // and shown as (10, 10), never above its target.
    if (state->conditionCounter < condition.targetAmount) {
        progress = {state->conditionCounter, condition.targetAmount};
        return true;
    }
    progress = {condition.targetAmount, condition.targetAmount};
    return false;
}

void InstantLotteryHandler::LogMissingConfig(std::string_view id) const {
    Platform::Debug::LogError("InstantLotteryConfig with id '" + std::string(id) + "' not found!");
}

}  // namespace KlemborSDK
