#pragma once

// The daily number raffle: the player registers tickets of chosen numbers for the next draw, the backend draws at
// the announced time, and then the player claims the draw's reward. The handler keeps the last raffle data the
// backend sent, derives the raffle's state from it, and runs a copy of the server's clock (Now) that the instant
// lotteries measure their cooldowns against: the last `now` the backend sent plus the engine's real time since.
//
//     Lottery::Daily().RegisterTicket({3, 14, 15, 42}).Done([] { ... });
//     if (Lottery::Daily().State() == DailyLotteryState::ReadyToClaimReward)
//         Lottery::Daily().ClaimReward().Done([](const DailyRaffleResult& result) { Show(result.TotalReward); });
//
// Every answer that carries raffle data replaces it whole and restarts the clock; an answer without it leaves both
// as they were. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "core/data/Wallet.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "rewards/lottery/LotteryHandler.h"

namespace KlemborSDK {

enum class DailyLotteryState : std::int32_t {
    AcceptingTickets = 0,
    WaitingForRaffleResults = 1,
    ReadyToClaimReward = 2,
};
BOOST_DESCRIBE_ENUM(DailyLotteryState, AcceptingTickets, WaitingForRaffleResults, ReadyToClaimReward)

struct Ticket {
    std::int32_t id = 0;
    std::vector<std::int32_t> numbers{};
};
BOOST_DESCRIBE_STRUCT(Ticket, (), (id, numbers))

struct TicketResult {
    Ticket ticket{};
    std::int32_t numbersGuessed = 0;
    std::int32_t reward = 0;
};
BOOST_DESCRIBE_STRUCT(TicketResult, (), (ticket, numbersGuessed, reward))

struct DailyRaffle {
    std::int32_t id = 0;
    // The drawn numbers.
    std::vector<std::int32_t> numbers{};
    // Unix seconds of the draw.
    std::int64_t timestamp = 0;
};
BOOST_DESCRIBE_STRUCT(DailyRaffle, (), (id, numbers, timestamp))

struct DailyRaffleHistory {
    std::int32_t id = 0;
    std::vector<TicketResult> ticketResults{};
    DailyRaffle raffle{};
};
BOOST_DESCRIBE_STRUCT(DailyRaffleHistory, (), (id, ticketResults, raffle))

// The player's raffle as the backend sees it; the answer of "GetDailyLotteryData".
struct DailyLotteryData {
    std::int32_t nextRaffleId = 0;
    // The player's tickets for the next draw.
    std::vector<Ticket> tickets{};
    std::vector<DailyRaffleHistory> raffleHistory{};
    // Unix seconds of the next draw.
    std::int64_t nextRaffleTimestamp = 0;
    bool rewardIsReady = false;
    // The server's unix time when it answered.
    std::int64_t now = 0;
};
BOOST_DESCRIBE_STRUCT(DailyLotteryData, (),
                      (nextRaffleId, tickets, raffleHistory, nextRaffleTimestamp, rewardIsReady, now))

// The answer of "ClaimDailyLotteryReward".
struct DailyLotteryRewardResponse : Response {
    std::optional<DailyLotteryData> data{};
    std::int32_t totalReward = 0;
    std::vector<TicketResult> ticketResults{};
    std::optional<DailyRaffle> raffle{};
    // The balance after the claim; none when the backend sent none, and then the wallet is left alone.
    std::optional<OrvaneFramework::Wallet> wallet{};
};
BOOST_DESCRIBE_STRUCT(DailyLotteryRewardResponse, (Response), (data, totalReward, ticketResults, raffle, wallet))

// What a claim gives its caller: the drawn numbers (none when the answer held no draw), the player's tickets with
// what each won, the sum, and the draw's time (0 without a draw).
struct DailyRaffleResult {
    std::vector<std::int32_t> ActualNumbers{};
    std::vector<TicketResult> PlayerTickets{};
    std::int32_t TotalReward = 0;
    std::int64_t UnixTimestamp = 0;
};
BOOST_DESCRIBE_STRUCT(DailyRaffleResult, (), (ActualNumbers, PlayerTickets, TotalReward, UnixTimestamp))

// Raffle data wrapped; nothing sends or receives it.
struct DailyLotterySummary {
    DailyLotteryData data{};
};
BOOST_DESCRIBE_STRUCT(DailyLotterySummary, (), (data))

class DailyLotteryHandler final : public LotteryHandler, public std::enable_shared_from_this<DailyLotteryHandler> {
public:
    // The answer of "RegisterDailyLottery".
    struct RegisterTicketResponse : Response {
        std::optional<DailyLotteryData> data{};
    };

    // Owned by a shared_ptr (std::make_shared): a request keeps its handler alive until its answer came.
    using LotteryHandler::LotteryHandler;

    // Raised after a registration or a claim has replaced the raffle data.
    Platform::Event<void()>& OnDataUdpated() { return onDataUdpated; }

    // Asks the backend for the raffle data, unless the next draw is still ahead (then resolved at once). Rejected
    // with an InvalidOperationException named after the transport code ("NoInternet") when it fails.
    OrvaneFramework::IPromise<> FetchLotteryData();
    // Registers a ticket of the numbers, as they are, for the next draw. Rejected with the backend's error text
    // when it refuses, or with the transport code's name.
    OrvaneFramework::IPromise<> RegisterTicket(std::vector<std::int32_t> numbers);
    // Claims the reward of the last draw; the wallet then shows the balance the backend answered. Rejected as
    // RegisterTicket is.
    OrvaneFramework::IPromise<DailyRaffleResult> ClaimReward();

    // Derived from the data on each read. Without tickets, a draw time that has passed moves a day ahead (at most
    // one day per read), so that the countdown shows the next day's draw without asking the backend. Without data:
    // AcceptingTickets.
    DailyLotteryState State();
    // The server clock in unix seconds: the last `now` received plus the whole seconds of real time since.
    std::int64_t Now() const;
    // Whether the next draw's time has come; false without data.
    bool IsCurrentRaffleEnded() const;
    // The time until the next draw, negative once it has passed; zero without data.
    Platform::TimeSpan GetTimeTillNextRaffle() const;
    std::int32_t GetAvaialbleTicketAmountLeft() const;
    // Copies, as the data stands now. Without data: nothing, and an error line for the tickets.
    std::vector<Ticket> GetCurrentTickets() const;
    std::vector<DailyRaffleHistory> GetHistory() const;
    std::optional<DailyRaffleHistory> GetLastRaffle() const;
    const DailyLotteryConfig& GetConfig() const { return config->dailyLottery; }

private:
    // Stores the data and restarts the clock.
    void Receive(DailyLotteryData received);

    std::optional<DailyLotteryData> data{};
    // The engine's real time when the data came.
    double secondsSinceLastServerTimeReceived = 0;
    Platform::Event<void()> onDataUdpated;
};

BOOST_DESCRIBE_STRUCT(DailyLotteryHandler::RegisterTicketResponse, (Response), (data))

}  // namespace KlemborSDK
