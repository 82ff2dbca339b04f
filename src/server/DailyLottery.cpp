// The daily number raffle of the document "LotteryConfig" ("dailyLottery").
//
// A raffle is drawn every `cooldownHours` hours (24 by default), at the multiples of that period since 1970, so the
// daily one at midnight UTC; its id is its draw time divided by the period. Before the draw the player registers
// up to `maximumTicketsPerRaffle` tickets of `numbersToPickAmount` different numbers from 1 to
// `totalNumbersAmount`. At the player's first call after the draw time, the numbers are drawn for the player's
// tickets and each ticket wins the `reward` of the `rewardsPerGuessedNumber` entry for the count of its numbers
// drawn; the reward is then ready to claim, and no ticket can be registered until it is claimed. A claim pays the
// sum and moves the raffle into the history, which keeps the last `historySize` raffles.
//
// "GetDailyLotteryData" (no argument): the player's raffle data, {"nextRaffleId", "tickets", "raffleHistory",
//     "nextRaffleTimestamp", "rewardIsReady", "now"}: the drawn raffle while its reward waits, else the open one.
// "RegisterDailyLottery" ({"numbers": [...]}, a ticket whose id is ignored): {"code": 200, "data"}.
// "ClaimDailyLotteryReward" (no argument): {"code": 200, "data", "totalReward", "ticketResults", "raffle",
//     "wallet"}, the balance with the reward paid.
// Each refuses with code 400 and an error text what its rules do not allow.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"
#include "server/LotteryConfig.h"

namespace TowerServer {

namespace {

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
    std::vector<std::int32_t> numbers{};
    std::int64_t timestamp = 0;
};
BOOST_DESCRIBE_STRUCT(DailyRaffle, (), (id, numbers, timestamp))

struct DailyRaffleHistory {
    std::int32_t id = 0;
    std::vector<TicketResult> ticketResults{};
    DailyRaffle raffle{};
};
BOOST_DESCRIBE_STRUCT(DailyRaffleHistory, (), (id, ticketResults, raffle))

struct DailyLotteryData {
    std::int32_t nextRaffleId = 0;
    std::vector<Ticket> tickets{};
    std::vector<DailyRaffleHistory> raffleHistory{};
    std::int64_t nextRaffleTimestamp = 0;
    bool rewardIsReady = false;
    std::int64_t now = 0;
};
BOOST_DESCRIBE_STRUCT(DailyLotteryData, (),
                      (nextRaffleId, tickets, raffleHistory, nextRaffleTimestamp, rewardIsReady, now))

// A drawn raffle of the player's, with what the tickets won.
struct Draw {
    DailyRaffleHistory history{};
    std::int32_t totalReward = 0;
};

// The call's raffle rules and the player's rows.
class Raffle {
public:
    explicit Raffle(CloudFunctionContext& call)
        : call_(call), config_(LotteryConfig::Of(call).dailyLottery), player_(call.account().playFabId) {
        // At least an hour, so that a raffle's id fits its field.
        period_ = std::int64_t{std::max(config_.cooldownHours, 1)} * 3600;
        DrawDueRaffles();
    }

    const LotteryConfig::DailyLottery& config() const { return config_; }

    // The raffle whose reward waits to be claimed.
    std::optional<Draw> Unclaimed() {
        Platform::Sql::Statement& row = call_.db().Query(
            "SELECT raffle_id, timestamp, numbers, ticket_results, total_reward FROM daily_lottery_draws "
            "WHERE player_id = ?1 AND claimed = 0 ORDER BY raffle_id LIMIT 1",
            player_);
        std::optional<Draw> draw;
        if (row.Step()) draw = DrawOf(row);
        row.Reset();
        return draw;
    }

    DailyLotteryData Data() {
        DailyLotteryData data;
        data.now = call_.Now();
        if (const std::optional<Draw> unclaimed = Unclaimed()) {
            data.nextRaffleId = unclaimed->history.id;
            data.nextRaffleTimestamp = unclaimed->history.raffle.timestamp;
            for (const TicketResult& result : unclaimed->history.ticketResults) data.tickets.push_back(result.ticket);
            data.rewardIsReady = true;
        } else {
            data.nextRaffleTimestamp = OpenDrawTime();
            data.nextRaffleId = IdOf(data.nextRaffleTimestamp);
            data.tickets = Tickets(data.nextRaffleId);
        }
        data.raffleHistory = History();
        return data;
    }

    std::vector<Ticket> OpenTickets() { return Tickets(IdOf(OpenDrawTime())); }

    void Register(const std::vector<std::int32_t>& numbers) {
        const std::int32_t raffle = IdOf(OpenDrawTime());
        const auto held = static_cast<std::int32_t>(Tickets(raffle).size());
        call_.db().Run(
            "INSERT INTO daily_lottery_tickets (player_id, raffle_id, ticket_id, numbers) VALUES (?1, ?2, ?3, ?4)",
            player_, raffle, held + 1, Platform::Json::ToJson(numbers));
    }

    void Claim(const Draw& draw) {
        call_.db().Run("UPDATE daily_lottery_draws SET claimed = 1 WHERE player_id = ?1 AND raffle_id = ?2", player_,
                       draw.history.id);
        call_.db().Run(
            "DELETE FROM daily_lottery_draws WHERE player_id = ?1 AND claimed = 1 AND raffle_id NOT IN "
            "(SELECT raffle_id FROM daily_lottery_draws WHERE player_id = ?1 AND claimed = 1 "
            "ORDER BY raffle_id DESC LIMIT ?2)",
            player_, std::max(config_.historySize, 0));
        Credits::Add(call_, draw.totalReward);
    }

    // Whether the numbers make a ticket: the configured count of different numbers in range.
    bool Valid(const std::vector<std::int32_t>& numbers) const {
        if (numbers.size() != static_cast<std::size_t>(std::max(config_.numbersToPickAmount, 0))) return false;
        std::vector<std::int32_t> sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
        return sorted.empty() || (sorted.front() >= 1 && sorted.back() <= config_.totalNumbersAmount);
    }

private:
    // The draw time of the raffle that takes tickets now: the next multiple of the period after now.
    std::int64_t OpenDrawTime() const {
        const std::int64_t now = call_.Now();
        const std::int64_t floor = now >= 0 ? now / period_ * period_ : (now - period_ + 1) / period_ * period_;
        return floor + period_;
    }
    std::int32_t IdOf(std::int64_t drawTime) const { return static_cast<std::int32_t>(drawTime / period_); }
    std::int64_t DrawTimeOf(std::int32_t raffle) const { return std::int64_t{raffle} * period_; }

    std::vector<Ticket> Tickets(std::int32_t raffle) {
        std::vector<Ticket> tickets;
        for (Platform::Sql::Statement& row = call_.db().Query(
                 "SELECT ticket_id, numbers FROM daily_lottery_tickets WHERE player_id = ?1 AND raffle_id = ?2 "
                 "ORDER BY ticket_id",
                 player_, raffle);
             row.Step();) {
            tickets.push_back({static_cast<std::int32_t>(row.Int64(0)),
                               Platform::Json::FromJson<std::vector<std::int32_t>>(row.Text(1))});
        }
        return tickets;
    }

    std::vector<DailyRaffleHistory> History() {
        std::vector<DailyRaffleHistory> history;
        for (Platform::Sql::Statement& row = call_.db().Query(
                 "SELECT raffle_id, timestamp, numbers, ticket_results, total_reward FROM daily_lottery_draws "
                 "WHERE player_id = ?1 AND claimed = 1 ORDER BY raffle_id",
                 player_);
             row.Step();) {
            history.push_back(DrawOf(row).history);
        }
        return history;
    }

    static Draw DrawOf(const Platform::Sql::Statement& row) {
        Draw draw;
        draw.history.id = static_cast<std::int32_t>(row.Int64(0));
        draw.history.raffle = {draw.history.id, Platform::Json::FromJson<std::vector<std::int32_t>>(row.Text(2)),
                               row.Int64(1)};
        draw.history.ticketResults = Platform::Json::FromJson<std::vector<TicketResult>>(row.Text(3));
        draw.totalReward = static_cast<std::int32_t>(row.Int64(4));
        return draw;
    }

    // Draws every raffle of the player's tickets whose time has come.
    void DrawDueRaffles() {
        std::vector<std::int32_t> due;
        for (Platform::Sql::Statement& row = call_.db().Query(
                 "SELECT DISTINCT raffle_id FROM daily_lottery_tickets WHERE player_id = ?1 AND raffle_id <= ?2",
                 player_, IdOf(OpenDrawTime()) - 1);
             row.Step();) {
            due.push_back(static_cast<std::int32_t>(row.Int64(0)));
        }
        for (const std::int32_t raffle : due) DrawRaffle(raffle);
    }

    void DrawRaffle(std::int32_t raffle) {
        const std::vector<std::int32_t> drawn = DrawNumbers();
        std::vector<TicketResult> results;
        std::int64_t total = 0;
        for (const Ticket& ticket : Tickets(raffle)) {
            TicketResult result{ticket, 0, 0};
            for (const std::int32_t number : ticket.numbers)
                result.numbersGuessed += static_cast<std::int32_t>(std::count(drawn.begin(), drawn.end(), number));
            for (const auto& prize : config_.rewardsPerGuessedNumber) {
                if (prize.numbersGuessed == result.numbersGuessed) {
                    result.reward = std::max(prize.reward, 0);
                    break;
                }
            }
            total += result.reward;
            results.push_back(std::move(result));
        }
        call_.db().Run(
            "INSERT INTO daily_lottery_draws (player_id, raffle_id, timestamp, numbers, ticket_results, total_reward, "
            "claimed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)",
            player_, raffle, DrawTimeOf(raffle), Platform::Json::ToJson(drawn), Platform::Json::ToJson(results),
            std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
        call_.db().Run("DELETE FROM daily_lottery_tickets WHERE player_id = ?1 AND raffle_id = ?2", player_, raffle);
    }

    // numbersToPickAmount different numbers of 1 to totalNumbersAmount, in the order drawn.
    std::vector<std::int32_t> DrawNumbers() {
        const std::int32_t total = std::max(config_.totalNumbersAmount, 0);
        std::vector<std::int32_t> pool(static_cast<std::size_t>(total));
        for (std::int32_t i = 0; i < total; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
        const std::size_t count =
            std::min(pool.size(), static_cast<std::size_t>(std::max(config_.numbersToPickAmount, 0)));
        Platform::Random& random = call_.random();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t pick = i + random.NextUInt() % (pool.size() - i);
            std::swap(pool[i], pool[pick]);
        }
        pool.resize(count);
        return pool;
    }

    CloudFunctionContext& call_;
    LotteryConfig::DailyLottery config_;
    std::string player_;
    std::int64_t period_ = 0;
};

boost::json::object Refused(std::string error) { return {{"code", 400}, {"error", std::move(error)}}; }

boost::json::value GetDailyLotteryData(const boost::json::value&, CloudFunctionContext& call) {
    return Platform::Json::ToValue(Raffle(call).Data());
}

boost::json::value RegisterDailyLottery(const boost::json::value& args, CloudFunctionContext& call) {
    Ticket ticket;
    try {
        ticket = Platform::Json::FromValue<Ticket>(args);
    } catch (const Platform::SerializationException&) {
        return Refused("Invalid request");
    }
    Raffle raffle(call);
    if (raffle.Unclaimed()) return Refused("Claim the reward of the last raffle first");
    if (!raffle.Valid(ticket.numbers)) return Refused("Invalid numbers");
    if (raffle.OpenTickets().size() >= static_cast<std::size_t>(std::max(raffle.config().maximumTicketsPerRaffle, 0)))
        return Refused("No tickets left for this raffle");
    raffle.Register(ticket.numbers);
    return boost::json::object{{"code", 200}, {"data", Platform::Json::ToValue(raffle.Data())}};
}

boost::json::value ClaimDailyLotteryReward(const boost::json::value&, CloudFunctionContext& call) {
    Raffle raffle(call);
    const std::optional<Draw> draw = raffle.Unclaimed();
    if (!draw) return Refused("No reward to claim");
    raffle.Claim(*draw);
    return boost::json::object{{"code", 200},
                               {"data", Platform::Json::ToValue(raffle.Data())},
                               {"totalReward", draw->totalReward},
                               {"ticketResults", Platform::Json::ToValue(draw->history.ticketResults)},
                               {"raffle", Platform::Json::ToValue(draw->history.raffle)},
                               {"wallet", Credits::Wallet(call)}};
}

}  // namespace

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS daily_lottery_tickets (player_id TEXT NOT NULL REFERENCES accounts (player_id), "
    "raffle_id INTEGER NOT NULL, ticket_id INTEGER NOT NULL, numbers TEXT NOT NULL, "
    "PRIMARY KEY (player_id, raffle_id, ticket_id))")
TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS daily_lottery_draws (player_id TEXT NOT NULL REFERENCES accounts (player_id), "
    "raffle_id INTEGER NOT NULL, timestamp INTEGER NOT NULL, numbers TEXT NOT NULL, ticket_results TEXT NOT NULL, "
    "total_reward INTEGER NOT NULL, claimed INTEGER NOT NULL, PRIMARY KEY (player_id, raffle_id))")
TOWER_CLOUD_FUNCTION("GetDailyLotteryData", GetDailyLotteryData)
TOWER_CLOUD_FUNCTION("RegisterDailyLottery", RegisterDailyLottery)
TOWER_CLOUD_FUNCTION("ClaimDailyLotteryReward", ClaimDailyLotteryReward)

}  // namespace TowerServer
