#pragma once

// The instant lotteries: enrol, and the backend answers at once what was won. The handler keeps the last state the
// backend sent of each lottery (attempts made, cooldown, progress towards its unlock condition) and measures the
// cooldowns against the daily raffle's copy of the server clock (Lottery::Daily().Now()).
//
//     Lottery::Instant().Enroll("fortune_wheel").Done([](const LotteryResult& result) {
//         if (result.type == LotteryResultType::Success) Show(result.rewardAmount);
//     });
//     if (Lottery::Instant().IsOnCooldown("fortune_wheel")) ShowTimer(Lottery::Instant().GetLotteryCooldown(...));
//
// An enrolment never rejects. A transport failure is tried again up to twice (one retry counter for the handler,
// shared by overlapping enrolments); "not logged in" and "no connection" are not. Before its result resolves, a
// paying enrolment has set the wallet to the balance it answered and every changed state has been replaced and
// announced through OnInstantLotteryChanged. The handler checks neither cooldown, attempts nor lock before sending:
// the backend decides.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "core/data/Wallet.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "rewards/lottery/LotteryHandler.h"

namespace KlemborSDK {

// One lottery's state as the backend sends it.
struct InstantLotteryState {
    std::int32_t attemptsMade = 0;
    // Unix seconds until which the lottery cools down.
    std::int64_t unlockTimestamp = 0;
    std::string id{};
    // Progress towards the lottery's unlock condition.
    std::int32_t conditionCounter = 0;

    // The time left until unlockTimestamp on Lottery::Daily().Now(); zero once it is reached.
    Platform::TimeSpan GetCooldown() const;
    // The same against the server clock `now`.
    Platform::TimeSpan GetCooldown(std::int64_t now) const;

    bool operator==(const InstantLotteryState&) const = default;
};
BOOST_DESCRIBE_STRUCT(InstantLotteryState, (), (attemptsMade, unlockTimestamp, id, conditionCounter))

enum class LotteryResultType : std::int32_t {
    Success = 0,
    ConnectionError = 1,
    UnknownError = 2,
    // The backend refused the enrolment (its cooldown, its attempts, its lock, an unknown lottery).
    InvalidRequest = 3,
};
BOOST_DESCRIBE_ENUM(LotteryResultType, Success, ConnectionError, UnknownError, InvalidRequest)

struct LotteryResult {
    LotteryResultType type = LotteryResultType::Success;
    std::int32_t rewardAmount = 0;

    bool operator==(const LotteryResult&) const = default;
};
BOOST_DESCRIBE_STRUCT(LotteryResult, (), (type, rewardAmount))

// How far a lottery is from its unlock: (progress, target).
using LockProgress = std::pair<std::int32_t, std::int32_t>;

class InstantLotteryHandler final : public LotteryHandler, public std::enable_shared_from_this<InstantLotteryHandler> {
public:
    // The answer of "GetInstantLotteries": every lottery's state, in the backend's order.
    struct InstantLotteryData {
        std::vector<InstantLotteryState> instantLotteries{};
    };
    // The answer of "EnrollInstantLottery".
    struct EnrollInstantLotteryResponse : Response {
        std::int32_t reward = 0;
        // The enrolled lottery's new state; none when the backend sent none.
        std::optional<InstantLotteryState> state{};
        // The other lotteries that the enrolment changed (their unlock progress).
        std::vector<InstantLotteryState> affectedLotteries{};
        // The balance after the enrolment; none when the backend sent none, and then the wallet is left alone.
        std::optional<OrvaneFramework::Wallet> wallet{};
    };

    // Owned by a shared_ptr (std::make_shared): an enrolment keeps its handler alive until its answers came.
    using LotteryHandler::LotteryHandler;

    // Raised with each state that an enrolment replaced. It belongs to no handler, so its subscriptions stay when
    // a reload of Lottery makes new handlers.
    static Platform::Event<void(const InstantLotteryState&)>& OnInstantLotteryChanged();

    // Asks the backend for every lottery's state; the list replaces the buffer when it came. Resolves with the
    // buffer either way, never rejects; raises no change event.
    OrvaneFramework::IPromise<std::vector<InstantLotteryState>> FetchLotteries();
    // The last known states, in the backend's order.
    const std::vector<InstantLotteryState>& GetLotteries() const { return instantLotteriesBuffer; }
    OrvaneFramework::IPromise<LotteryResult> Enroll(std::string id);

    // False, zero and 0 for a lottery the backend never sent.
    bool IsOnCooldown(std::string_view id) const;
    Platform::TimeSpan GetLotteryCooldown(std::string_view id) const;
    // The configured maximum less the attempts made: below 0 when the backend counted more; 0, with an error line,
    // for a lottery the configuration does not hold.
    std::int32_t GetLotteryAttemptsLeft(std::string_view id) const;
    // The lottery's configuration, or null.
    const InstantLotteryConfig* GetConfig(std::string_view id) const;
    // Whether the lottery's unlock condition is unmet, with its progress: (counter, target) while locked,
    // (target, target) once met, and (1, 1) without a condition, a state or (with an error line) a configuration.
    bool IsLocked(std::string_view id, LockProgress& progress) const;

    // Replaces the buffered state of the same id and announces it; a lottery not in the buffer is not added.
    void UpdateLottery(const InstantLotteryState& state);

private:
    const InstantLotteryState* Find(std::string_view id) const;
    void Send(std::string id, OrvaneFramework::Promise<LotteryResult> result);
    void OnEnrolled(const std::string& id,
                    const OrvaneFramework::CloudScriptResult<EnrollInstantLotteryResponse>& answer,
                    const OrvaneFramework::Promise<LotteryResult>& result);
    void LogMissingConfig(std::string_view id) const;

    std::vector<InstantLotteryState> instantLotteriesBuffer{};
    // Transport failures retried so far, for every enrolment of this handler.
    std::int32_t attempts = 0;
};

BOOST_DESCRIBE_STRUCT(InstantLotteryHandler::InstantLotteryData, (), (instantLotteries))
BOOST_DESCRIBE_STRUCT(InstantLotteryHandler::EnrollInstantLotteryResponse, (Response),
                      (reward, state, affectedLotteries, wallet))

}  // namespace KlemborSDK
