/*
 * Checks that the generator is repeatable: a seed or a saved state fully decides what follows,
 * whichever mix of integers, floats and vectors is drawn. Exact states and draws are pinned for
 * known seeds, so a change to seeding or stepping shows up at once. The remaining tests cover the
 * bounds of ranges and shapes, and the independence of fresh generators from the shared one.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace Platform {
namespace {

std::vector<std::uint32_t> Draws(Random& rng, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.NextUInt());
    return out;
}

TEST(RandomTest, SeedingFollowsTheEngine) {
    const Random rng(42);
    // The first word is the seed itself taken as unsigned, which is why -1 below starts with
    // 4294967295.
    EXPECT_EQ(rng.state(), (Random::State{42, 3107752595u, 1225807616u, 4076950273u}));
    EXPECT_EQ(Random(-1).state(), (Random::State{4294967295u, 2482534044u, 1724139405u, 110473122u}));

    // Drawing advances the state, so it needs a copy of the const generator.
    Random copy = rng;
    EXPECT_EQ(Draws(copy, 3), (std::vector<std::uint32_t>{4076870683u, 2922739962u, 1700172395u}));
}

TEST(RandomTest, SameSeedOrRestoredStateReplaysTheSequence) {
    Random a(7), b(7), other(8);
    EXPECT_EQ(Draws(a, 50), Draws(b, 50));
    EXPECT_NE(Draws(a, 5), Draws(other, 5));

    const Random::State saved = a.state();
    const float first = a.Range(0.0f, 360.0f);
    const int second = a.Range(0, 100);
    const Vector3 third = a.insideUnitSphere();
    // Reseeding and drawing first makes sure that restoring the state, not mere luck of position,
    // brings the sequence back.
    a.InitState(12345);
    a.Range(0, 10);
    a.state(saved);
    EXPECT_EQ(a.Range(0.0f, 360.0f), first);
    EXPECT_EQ(a.Range(0, 100), second);
    EXPECT_EQ(a.insideUnitSphere(), third);
    Random restored(saved);
    EXPECT_EQ(restored.Range(0.0f, 360.0f), first);
}

TEST(RandomTest, RangesAndShapes) {
    Random rng(2024);
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = rng.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        // Together the two flags show that the lower bound can be drawn and that 2 is the last
        // value below the excluded 3.
        sawMin |= v == -3;
        sawLast |= v == 2;
        const float f = rng.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float u = rng.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // This span is 2^32 - 1, more than an int can hold, so the width has to be worked out in
        // unsigned or wider arithmetic.
        const int wide = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        ASSERT_LE(rng.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(rng.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(rng.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawLast);

    const Random::State before = rng.state();
    // An integer range that is empty or reversed returns its lower argument and uses up no draw,
    // so the state stays as it was.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_EQ(rng.state(), before);
    EXPECT_EQ(rng.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, FreshGeneratorsLeaveTheSharedOneAlone) {
    Random& shared = Random::Shared();
    EXPECT_EQ(&shared, &Random::Shared());
    const Random::State before = shared.state();
    Random a = Random::Fresh();
    Random b = Random::Fresh();
    EXPECT_NE(a.state(), b.state());
    EXPECT_NE(Draws(a, 4), Draws(b, 4));
    EXPECT_EQ(shared.state(), before);
}

}  // namespace
}  // namespace Platform
