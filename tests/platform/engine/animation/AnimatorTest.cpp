/*
 * Checks that Animator records each Play call, by name or by hash, with its layer and time, and
 * that names hash to their CRC-32.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animator.h"
#include "support/HeadlessEngine.h"

namespace Platform {
namespace {

using Testing::EngineTest;

class AnimatorTest : public EngineTest {};

TEST(AnimatorHashTest, IsTheCrc32OfTheName) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // Above the int range, so the cast wraps it to a negative number.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("Close"));
}

TEST_F(AnimatorTest, RecordsWhatWasPlayed) {
    auto* animator = GameObject::Create("Chest")->AddComponent<Animator>();
    animator->Play("Open", 0, 0.999f);
    animator->Play(Animator::StringToHash("Open"), 0, 0.5f);
    // A hash that no name is known for is recorded with an empty name.
    animator->Play(1234, 0, 0.99f);
    animator->SetEnabled(false);
    // Recorded although the animator is disabled, with -1 and minus infinity as the defaults for
    // layer and time.
    animator->Play("Close");
    using R = Animator::PlayRecord;
    const std::vector<R> expected{
        {Animator::StringToHash("Open"), "Open", 0, 0.999f},
        {Animator::StringToHash("Open"), "Open", 0, 0.5f},
        {1234, "", 0, 0.99f},
        {Animator::StringToHash("Close"), "Close", -1, -std::numeric_limits<float>::infinity()},
    };
    EXPECT_EQ(animator->played(), expected);
    EXPECT_FALSE(animator->enabled());
}

}  // namespace
}  // namespace Platform
