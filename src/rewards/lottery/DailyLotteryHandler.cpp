/*
 * Sends the daily raffle requests to the backend and answers questions about the raffle from the
 * last data received. Each request creates a promise, runs a cloud script and settles the promise
 * in the script's Done callback, storing any data through Receive before it resolves. Receive also
 * restarts the clock behind Now, on which the draw checks and the countdown depend. State is more
 * than a read: it can move the stored draw time, which in turn decides whether FetchLotteryData
 * contacts the backend.
 */
#include "rewards/lottery/DailyLotteryHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "rewards/lottery/detail/ServerSeconds.h"

namespace KlemborSDK {

using OrvaneFramework::CloudScriptResponseCode;
using OrvaneFramework::CloudScriptResult;
using OrvaneFramework::IPromise;
using OrvaneFramework::Promise;

namespace {

// How far a draw time without tickets moves at a read of State.
constexpr std::int64_t kRollOverSeconds = 86'400;

std::exception_ptr TransportError(CloudScriptResponseCode code) {
    return Platform::MakeError<Platform::InvalidOperationException>(Platform::EnumName(code));
}

// The rejection of a request that the backend answered: its own error, or the transport's code.
template <class R>
std::exception_ptr Refusal(const CloudScriptResult<R>& answer) {
    // The transport code goes first; the body's error is used only when the transport reports OK,
    // for example with a body code of 500.
    if (answer.second != CloudScriptResponseCode::OK) return TransportError(answer.second);
    return Platform::MakeError<Platform::Exception>(answer.first.error);
}

}  // namespace

IPromise<> DailyLotteryHandler::FetchLotteryData() {
    // Without data the time left is zero, so the first call goes to the backend. So does a call in
    // the very second of the draw.
    if (GetTimeTillNextRaffle() > Platform::TimeSpan::Zero()) return Promise<>::Resolved();
    auto result = Promise<>::Create();
    scripts.ExecuteCloudScript<DailyLotteryData>("GetDailyLotteryData", nullptr, false, false)
        .Done([self = shared_from_this(), result](const CloudScriptResult<DailyLotteryData>& answer) {
            if (answer.second != CloudScriptResponseCode::OK) {
                result.Reject(TransportError(answer.second));
                return;
            }
            // Stored before Resolve, so that callbacks run by Resolve already read the new data.
            self->Receive(answer.first);
            result.Resolve();
        });
    return result;
}

IPromise<> DailyLotteryHandler::RegisterTicket(std::vector<std::int32_t> numbers) {
    auto result = Promise<>::Create();
    const Ticket ticket{0, std::move(numbers)};
    scripts.ExecuteCloudScript<RegisterTicketResponse>("RegisterDailyLottery", ticket, true, false)
        .Done([self = shared_from_this(), result](const CloudScriptResult<RegisterTicketResponse>& answer) {
            // Success needs both levels: the transport must report OK and the backend's own code
            // must be 200.
            if (answer.second != CloudScriptResponseCode::OK || answer.first.code != 200) {
                result.Reject(Refusal(answer));
                return;
            }
            if (answer.first.data) {
                self->Receive(*answer.first.data);
                // Raised between Receive and Resolve: listeners see the new tickets, and run
                // before the callbacks waiting on this promise.
                self->onDataUdpated.Invoke();
            }
            result.Resolve();
        });
    return result;
}

IPromise<DailyRaffleResult> DailyLotteryHandler::ClaimReward() {
    auto result = Promise<DailyRaffleResult>::Create();
    scripts.ExecuteCloudScript<DailyLotteryRewardResponse>("ClaimDailyLotteryReward", nullptr, true, false)
        .Done([self = shared_from_this(), result](const CloudScriptResult<DailyLotteryRewardResponse>& answer) {
            const DailyLotteryRewardResponse& response = answer.first;
            if (answer.second != CloudScriptResponseCode::OK || response.code != 200) {
                result.Reject(Refusal(answer));
                return;
            }
            // The balance is handed over before the event and Resolve, so code reacting to either
            // comes after the wallet update.
            if (response.wallet) self->wallet.ForceRefresh(response.wallet->rubyCredits);
            DailyRaffleResult claimed;
            if (response.raffle) {
                claimed.ActualNumbers = response.raffle->numbers;
                claimed.UnixTimestamp = response.raffle->timestamp;
            }
            // answer is const, so its fields are copied; claimed is local and can be moved into
            // the promise.
            claimed.PlayerTickets = response.ticketResults;
            claimed.TotalReward = response.totalReward;
            if (response.data) {
                self->Receive(*response.data);
                self->onDataUdpated.Invoke();
            }
            result.Resolve(std::move(claimed));
        });
    return result;
}

// The two members belong together: Now adds the time since this stamp to data->now, so replacing
// one alone would skew the clock.
void DailyLotteryHandler::Receive(DailyLotteryData received) {
    data = std::move(received);
    secondsSinceLastServerTimeReceived = Platform::Time::realtimeSinceStartupAsDouble();
}

DailyLotteryState DailyLotteryHandler::State() {
    if (!data) return DailyLotteryState::AcceptingTickets;
    if (!data->tickets.empty()) {
        // A passed draw time is not enough; the backend must also have flagged the reward. Until
        // then the ticket count decides: with a maximum of 3, three tickets give
        // WaitingForRaffleResults and two give AcceptingTickets.
        if (IsCurrentRaffleEnded() && data->rewardIsReady) return DailyLotteryState::ReadyToClaimReward;
        // A negative maximum cast to size_t would become a huge limit that is never reached;
        // clamped to 0, one held ticket already counts as full.
        if (data->tickets.size() >= static_cast<std::size_t>(std::max(config->dailyLottery.maximumTicketsPerRaffle, 0)))
            return DailyLotteryState::WaitingForRaffleResults;
        return DailyLotteryState::AcceptingTickets;
    }
    // Adds a single day, even if more have passed. With a draw at 1,000 and Now at 101,000, the
    // first read moves it to 87,400, still past, and the second to 173,800, which lies ahead.
    if (IsCurrentRaffleEnded())
        data->nextRaffleTimestamp = detail::AddSeconds(data->nextRaffleTimestamp, kRollOverSeconds);
    return DailyLotteryState::AcceptingTickets;
}

std::int64_t DailyLotteryHandler::Now() const {
    // Truncated to whole seconds: data with now = 1,000 that came at engine time 50.0 gives 1,003
    // at 53.9.
    const double elapsed =
        std::trunc(Platform::Time::realtimeSinceStartupAsDouble() - secondsSinceLastServerTimeReceived);
    // Without data the base and the stamp are both 0, so the result is the engine's elapsed time,
    // not unix time.
    return detail::AddSeconds(data ? data->now : 0, static_cast<std::int64_t>(elapsed));
}

// The draw second itself counts as ended.
bool DailyLotteryHandler::IsCurrentRaffleEnded() const { return data && data->nextRaffleTimestamp <= Now(); }

Platform::TimeSpan DailyLotteryHandler::GetTimeTillNextRaffle() const {
    if (!data) return Platform::TimeSpan::Zero();
    return detail::SecondsBetween(data->nextRaffleTimestamp, Now());
}

std::int32_t DailyLotteryHandler::GetAvaialbleTicketAmountLeft() const {
    // Signed and 64 bits wide, so the subtraction below cannot turn unsigned. Without data the
    // whole maximum is left.
    const std::int64_t held = data ? static_cast<std::int64_t>(data->tickets.size()) : 0;
    return static_cast<std::int32_t>(config->dailyLottery.maximumTicketsPerRaffle - held);
}

std::vector<Ticket> DailyLotteryHandler::GetCurrentTickets() const {
    if (!data) {
        Platform::Debug::LogError("Do FetchLotterySummary first, no data available");
        return {};
    }
    return data->tickets;
}

std::vector<DailyRaffleHistory> DailyLotteryHandler::GetHistory() const {
    return data ? data->raffleHistory : std::vector<DailyRaffleHistory>{};
}

std::optional<DailyRaffleHistory> DailyLotteryHandler::GetLastRaffle() const {
    if (!data || data->raffleHistory.empty()) return std::nullopt;
    // Takes the last element as the latest raffle, which relies on the backend listing the history
    // oldest first; nothing here sorts it.
    return data->raffleHistory.back();
}

}  // namespace KlemborSDK
