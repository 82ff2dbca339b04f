/*
 * Gives a cloud function a random generator that continues from call to call within one day.
 * random() restores the player's saved state, or seeds a new generator when none is saved for that
 * day, and SaveRandom() writes the state back.
 */
#include "platform/backend/CloudFunction.h"

#include <string_view>

namespace Platform::Backend {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Rounds down, where plain division would round towards zero: second -1 gives -86400 / 86400 = day
// -1, not day 0.
std::int64_t DayOf(std::int64_t unixSeconds) {
    return unixSeconds >= 0 ? unixSeconds / kSecondsPerDay : (unixSeconds - kSecondsPerDay + 1) / kSecondsPerDay;
}

// FNV-1a over the player and the day.
int Seed(std::string_view playFabId, std::int64_t day) {
    std::uint32_t hash = 2166136261u;
    const auto mix = [&](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 16777619u;
        }
    };
    mix(playFabId);
    // The separator keeps pairs apart: without it, player "P1" on day 2 and player "P" on day 12
    // would both hash "P12".
    mix(":");
    mix(std::to_string(day));
    return static_cast<int>(hash);
}

}  // namespace

Random& CloudFunctionContext::random() {
    if (random_) return *random_;
    const std::int64_t day = DayOf(now_);
    Sql::Statement& saved =
        db_.Query("SELECT s0, s1, s2, s3 FROM generators WHERE player_id = ?1 AND day = ?2", account_.playFabId, day);
    if (saved.Step()) {
        Random::State state;
        state.s0 = static_cast<std::uint32_t>(saved.Int64(0));
        state.s1 = static_cast<std::uint32_t>(saved.Int64(1));
        state.s2 = static_cast<std::uint32_t>(saved.Int64(2));
        state.s3 = static_cast<std::uint32_t>(saved.Int64(3));
        random_.emplace(state);
    } else {
        random_.emplace(Seed(account_.playFabId, day));
    }
    saved.Reset();
    return *random_;
}

void CloudFunctionContext::SaveRandom() {
    // A call that never asked for the generator writes nothing. Otherwise the player's single row
    // is overwritten, so a new day replaces the state of the day before.
    if (!random_) return;
    const Random::State& state = random_->state();
    db_.Run(
        "INSERT INTO generators (player_id, day, s0, s1, s2, s3) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT (player_id) DO UPDATE SET day = excluded.day, s0 = excluded.s0, s1 = excluded.s1, "
        "s2 = excluded.s2, s3 = excluded.s3",
        account_.playFabId, DayOf(now_), state.s0, state.s1, state.s2, state.s3);
}

}  // namespace Platform::Backend
