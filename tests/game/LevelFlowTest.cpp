/*
 * Checks what surrounds a level: the payout and its streak multiplier, the win presentation, the
 * second-chance countdown, the progress strip, the settings and policy panels, the way to the shop
 * and back, and the doubled reward. The tests mostly call the controllers of the loaded scene
 * directly, then compare the values stored through SaveController with the texts and objects on
 * the screen. Finish both reads and overwrites the stored money, streak and best score, so a test
 * sets the ones it depends on before each call. Animations and coroutines move on as a test runs
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "game/LevelUIController.h"
#include "game/LevelsProgress.h"
#include "game/LoopMotionControllerUI.h"
#include "game/SaveController.h"
#include "game/ShopController.h"
#include "game/StartLevelController.h"
#include "game/Utils.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {
namespace {

using Strings = std::vector<std::string>;

// The screens around a level, driven directly and through play, headless at 60 frames a second.
class LevelFlowTest : public Testing::GameSceneTest {
protected:
    // Looked up through game() on each call, so a test does not hold on to a controller from an
    // earlier scene.
    StartLevelController& flow() { return *game().levelController; }
    LevelUIController& ui() { return *game().levelUIController; }
    static std::string TextOf(const Platform::ObjectPtr<Platform::Text>& label) { return label->text(); }
    // Frames until the label shows `text`; false when it did not within `limit` frames.
    bool FramesUntilShown(const Platform::ObjectPtr<Platform::Text>& label, const std::string& text, int limit = 600) {
        // The default limit of 600 frames is ten seconds at 60 frames a second.
        return FramesUntil([&] { return label->text() == text; }, limit);
    }
};

// Handed to the countdown as the routine to run at its end. Creating it must not run its body,
// since a countdown stopped half way expects the flag to be still false. The flag has to outlive
// the routine.
Platform::Routine Mark(bool* ran) {
    *ran = true;
    co_return;
}

// A distance up to 50 is counted by ones, so 30 to 60 takes 30 steps. A longer one is split into
// 50: 200 to 800 is 600, so 50 steps of 12. A goal at or below the start does not run at all.
TEST(CountUpTest, CountsInAtMostFiftyEqualStepsOfAtLeastOne) {
    const struct {
        int start, goal, steps, step;
    } cases[] = {{30, 60, 30, 1}, {200, 800, 50, 12}, {5, 5, 0, 1}, {0, 0, 0, 1}, {60, 30, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.goal));
        std::vector<int> shown;
        // The value is noted before each Advance, so the goal itself is not in the list: 30 to 60
        // ends with 59.
        for (CountUp count(c.start, c.goal); count.Running(); count.Advance()) shown.push_back(count.value);
        ASSERT_EQ(static_cast<int>(shown.size()), c.steps);
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.start + static_cast<int>(i) * c.step);
    }
    // The goal is the largest int and 47 away, so the step is 1. The hundred further calls would
    // overflow if Advance did not stop at the goal.
    CountUp near(2147483600, 2147483647);
    near.Advance();
    EXPECT_EQ(near.value, 2147483601);
    for (int i = 0; i < 100; ++i) near.Advance();
    EXPECT_EQ(near.value, 2147483647) << "stops at the goal";
}

// The multiplier is the stored streak plus one, held between 1 and 4: a streak of 2 pays x3, 7
// still pays x4, and -1 pays x1. The streak itself is stored without that cap, so 7 becomes 8.
TEST_F(LevelFlowTest, TheWinPaysTheStreaksMultiplierTimesScoreAndCoinsAndStoresTheWin) {
    const struct {
        int streak, multiplier;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 4}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        SaveController::SetMoney(100);
        SaveController::SetFinishInRow(c.streak);
        // Starts the coin sum from zero, so nothing collected earlier gets into the reward.
        flow().moneyForLevel = 0;
        flow().CollectedCoin(4);
        flow().CollectedCoin(1);
        flow().Finish(6, 25);
        // The 30 is the coins, 4 + 1, plus the score of 25. At a streak of 2 the reward is 90 and
        // the money goes from 100 to 190.
        const int reward = c.multiplier * 30;
        EXPECT_EQ(SaveController::GetMoney(), 100 + reward);
        EXPECT_EQ(flow().money, 100) << "the money before the reward";
        EXPECT_EQ(flow().bonusCount, reward);
        // Finishing level 6 stores 7, because levels count from 0.
        EXPECT_EQ(SaveController::GetPassedLevels(), 7);
        EXPECT_EQ(SaveController::GetFinishInRow(), c.streak + 1);
        EXPECT_EQ(flow().moneyForLevel, 0);
        EXPECT_EQ(TextOf(flow().currentScoreValue), "+" + std::to_string(reward));
        EXPECT_EQ(TextOf(flow().totalScoreValue), std::to_string(reward));
        // The first total still shows the sum before the multiplier; the presentation counts it up
        // from there.
        EXPECT_EQ(TextOf(flow().firstTotalScoreText), "30");
        EXPECT_EQ(TextOf(flow().currentXText), "x" + std::to_string(c.multiplier));
        EXPECT_EQ(TextOf(flow().currentLevelText), "6");
        EXPECT_TRUE(flow().firstEndContainer->activeInHierarchy());
        EXPECT_FALSE(flow().scoreEndContainer->activeSelf());
        EXPECT_TRUE(ui().rewardButton->interactable());
    }
}

// Losing sets the streak back to 0 at once but leaves moneyForLevel alone, so coins picked up
// before the next win are paid with it, here at x1.
TEST_F(LevelFlowTest, ALossResetsTheStreakButItsCoinsCountTowardTheNextWin) {
    SaveController::SetFinishInRow(2);
    Load(1, 1);
    LoseWith(20);
    flow().CollectedCoin(7);
    EXPECT_EQ(SaveController::GetFinishInRow(), 0);
    EXPECT_TRUE(flow().GameOverContainer()->activeInHierarchy());
    const int before = SaveController::GetMoney();
    flow().Finish(1, 3);
    EXPECT_EQ(TextOf(flow().currentXText), "x1");
    // The stored money grows by exactly bonusCount, which shows that the reward is paid a single
    // time.
    EXPECT_EQ(SaveController::GetMoney() - before, flow().bonusCount);
    // 10 is the 7 coins plus the score of 3. What the lost attempt collected by itself is not
    // fixed here, so the sum is bounded from below only.
    EXPECT_GE(flow().bonusCount, 10) << "the coins of the lost attempt and the score, once";
}

// With a streak of 0 and no coins the reward equals the score. Reaching the old best of 100
// exactly is not a new best; it has to be beaten.
TEST_F(LevelFlowTest, OnlyAHigherRewardBecomesTheBestScoreWithTheNewBestTitle) {
    const struct {
        int score;
        int best;
        const char* title;
    } cases[] = {{150, 150, "New best!"}, {100, 100, "Best score"}, {40, 100, "Best score"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        SaveController::SetBestScore(100);
        SaveController::SetFinishInRow(0);
        flow().moneyForLevel = 0;
        flow().Finish(2, c.score);
        EXPECT_EQ(SaveController::GetBestScore(), c.best);
        EXPECT_EQ(TextOf(flow().bestScoreText), c.title);
        EXPECT_EQ(TextOf(flow().bestScoreValue), std::to_string(c.best));
    }
}

TEST_F(LevelFlowTest, ThePresentationCountsUpThenShowsTheCardAndCountsTheMoneyToItsTotal) {
    SaveController::SetMoney(500);
    SaveController::SetFinishInRow(1);
    ui().SetMoney(500);
    // A streak of 1 doubles the 30, so the count-up goes to 60 and the money from 500 to 560.
    flow().Finish(3, 30);
    ASSERT_TRUE(FramesUntil([&] { return flow().currentXGroup->alpha() > 0.9f; }));
    // The count-up: 30 to 60 by 1 a frame, beside the multiplier floating away.
    Strings shown;
    ASSERT_TRUE(FramesUntil([&] {
        shown.push_back(TextOf(flow().firstTotalScoreText));
        return shown.back() == "60";
    }));
    // The list holds one text a frame, including frames before the count moves, so its length has
    // just a lower bound. That 59 comes right before 60 shows the step of 1.
    EXPECT_GE(shown.size(), 30u);
    EXPECT_EQ(shown[shown.size() - 2], "59");
    EXPECT_LT(flow().currentXGroup->alpha(), 0.2f);
    EXPECT_FALSE(flow().scoreEndContainer->activeSelf()) << "half a second on the goal first";
    // Half a second is 30 frames; the limit of 40 leaves some slack.
    ASSERT_TRUE(FramesUntil([&] { return flow().scoreEndContainer->activeSelf(); }, 40));
    EXPECT_FALSE(flow().firstEndContainer->activeSelf());
    // The best score slides in from the left, then the reward and the money's count-up.
    EXPECT_LT(flow().bestScoreTransform->localPosition().x, -500);
    ASSERT_TRUE(FramesUntilShown(ui().finishMoneyText, "560"));
    EXPECT_FLOAT_EQ(flow().bestScoreTransform->localPosition().x, 0);
    EXPECT_FLOAT_EQ(flow().currentScoreGroup->alpha(), 1);
    EXPECT_FLOAT_EQ(flow().finalCurrentScoreTransform->localScale().x, 1);
    for (const auto& shownAtEnd : flow().lastFinishObject) EXPECT_TRUE(shownAtEnd->activeSelf());
    EXPECT_EQ(TextOf(ui().moneyText), "500") << "the top bar keeps its number until the next SetMoney";
}

// Both counts have equal ends, 0 to 0 and 40 to 40, so neither runs a step. The presentation must
// still get past them and show its last objects.
TEST_F(LevelFlowTest, AWinOfNothingPaysZeroAndRunsBothCountUpsStraightToTheirEnds) {
    SaveController::SetMoney(40);
    SaveController::SetBestScore(10);
    ui().SetMoney(40);
    flow().moneyForLevel = 0;
    flow().Finish(0, 0);
    EXPECT_EQ(TextOf(flow().currentScoreValue), "+0");
    EXPECT_EQ(SaveController::GetBestScore(), 10);
    ASSERT_TRUE(FramesUntil([&] { return flow().lastFinishObject.front()->activeSelf(); }));
    EXPECT_EQ(TextOf(flow().firstTotalScoreText), "0");
    EXPECT_EQ(TextOf(ui().finishMoneyText), "40");
}

// A maximum of 3 shows four numbers, as 0 has its turn too. A maximum of 0 shows just that last
// one for 0.4 seconds.
TEST_F(LevelFlowTest, TheCountdownShowsEachNumberAboutASecondThenHandsOver) {
    const struct {
        int max;
        Strings numbers;
        float seconds;
    } cases[] = {{3, {"3", "2", "1", "0"}, 3.37f}, {0, {"0"}, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        flow().GiveSecondChance();
        // Hidden first, so that finding it active afterwards proves that the countdown's end
        // showed it.
        flow().gameOverContainer->SetActive(false);
        bool handedOver = false;
        flow().StartCoroutine(flow().SecondChangeCounter(c.max, Mark(&handedOver)));
        EXPECT_TRUE(flow().secondChanceContainer->activeSelf());
        // The list starts with the text as it stands before any frame runs, so the first number
        // has to be up by then.
        Strings shown{TextOf(flow().secondChanceCounterText)};
        int frames = 0;
        // The limit keeps a countdown that does not end from hanging the test.
        while (!handedOver && frames < 600) {
            Frame();
            ++frames;
            if (TextOf(flow().secondChanceCounterText) != shown.back()) shown.push_back(TextOf(flow().secondChanceCounterText));
        }
        EXPECT_EQ(shown, c.numbers);
        // Two and a half frames of tolerance: 3.37 seconds are about 202 frames, and 200 to 204
        // pass.
        EXPECT_NEAR(frames / 60.0f, c.seconds, 2.5f / 60);
        EXPECT_FALSE(flow().secondChanceContainer->activeSelf());
        EXPECT_TRUE(flow().gameOverContainer->activeSelf());
    }
}

TEST_F(LevelFlowTest, ACountdownStoppedMidWayRunsNoneOfItsEnd) {
    bool handedOver = false;
    flow().gameOverContainer->SetActive(false);
    const Platform::Coroutine countdown = flow().StartCoroutine(flow().SecondChangeCounter(3, Mark(&handedOver)));
    // 90 frames are one and a half seconds, in the middle of the second number. The 300 after the
    // stop would be enough for the rest of the countdown.
    Frames(90);
    EXPECT_EQ(TextOf(flow().secondChanceCounterText), "2");
    flow().StopCoroutine(countdown);
    Frames(300);
    EXPECT_FALSE(handedOver);
    EXPECT_FALSE(flow().gameOverContainer->activeSelf());
    EXPECT_EQ(TextOf(flow().secondChanceCounterText), "2");
}

// The strip shows five levels at a time. Backgrounds are complete below the passed count, so 3
// gives CCCLL. The group moves on at 6, not at 5: with 5 passed it still shows 0 to 4 with all
// five backgrounds complete.
TEST_F(LevelFlowTest, TheStripShowsTheGroupOfTheNextLevel) {
    LevelsProgress& strip = *game().LevelsProgress;
    // Slots and backgrounds: C complete, U current, L locked.
    const struct {
        int passed;
        const char* labels;
        const char* slots;
        const char* backgrounds;
    } cases[] = {{0, "0 1 2 3 4", "ULLLL", "LLLLL"},
                 {3, "0 1 2 3 4", "CCCUL", "CCCLL"},
                 {4, "0 1 2 3 4", "CCCCL", "CCCCL"},
                 {5, "0 1 2 3 4", "CCCCL", "CCCCC"},
                 {6, "5 6 7 8 9", "CULLL", "CLLLL"}};
    // Turns a sprite into a letter by comparing pointers, so a whole strip can be compared as one
    // string. A sprite that is none of the known ones becomes a question mark and fails the
    // comparison.
    const auto state = [&](Platform::Sprite* sprite) {
        return sprite == strip.completeLevelIcon.get() || sprite == strip.completeBackground.get() ? 'C'
               : sprite == strip.currentLevelIcon.get()                                           ? 'U'
               : sprite == strip.lockedLevelIcon.get() || sprite == strip.lockedBackground.get()  ? 'L'
                                                                                                   : '?';
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed);
        SaveController::SetPassedLevels(c.passed);
        strip.UpdateFields();
        std::string labels, slots, backgrounds;
        for (const auto& label : strip.levelsText) labels += (labels.empty() ? "" : " ") + label->text();
        for (const auto& slot : strip.levels) slots += state(slot->sprite());
        for (const auto& background : strip.backgrounds) backgrounds += state(background->sprite());
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(backgrounds, c.backgrounds);
    }
}

TEST_F(LevelFlowTest, TurningVibrationOnVibratesOnceAndTheIconsFollowTheSwitches) {
    SaveController::SetVibrationState(false);
    // Drops calls recorded earlier, so the list holds just what the switch itself causes.
    vibrator().calls.clear();
    flow().ChangeVibrationState();
    EXPECT_TRUE(SaveController::GetVibrationState());
    EXPECT_EQ(vibrator().calls, Strings{"400"});
    EXPECT_EQ(ui().vibrationButton->GetComponent<Platform::Image>()->sprite(), ui().vibrationOnIcon.get());
    flow().ChangeVibrationState();
    EXPECT_FALSE(SaveController::GetVibrationState());
    EXPECT_EQ(vibrator().calls, Strings{"400"}) << "turning it off does not vibrate";
    EXPECT_EQ(ui().vibrationButton->GetComponent<Platform::Image>()->sprite(), ui().vibrationOffIcon.get());

    // The stored state may be either one, so it is read first; the icon expected afterwards is the
    // opposite of it.
    const bool music = SaveController::GetMusicState();
    flow().ChangeMusicState();
    EXPECT_EQ(SaveController::GetMusicState(), !music);
    EXPECT_EQ(ui().soundButton->GetComponent<Platform::Image>()->sprite(),
              (music ? ui().soundOffIcon : ui().soundOnIcon).get());
}

TEST_F(LevelFlowTest, TheSettingsPanelFadesInAndOutByRealTime) {
    EXPECT_FALSE(ui().settingsObject->activeSelf());
    flow().SettingsChangeState();
    EXPECT_TRUE(ui().settingsObject->activeSelf());
    EXPECT_EQ(ui().settingsButton->GetComponent<Platform::Image>()->sprite(), ui().settingsCloseIcon.get());
    // One full fade in frames: the speed is in fades a second, so a speed of 4 would take 15
    // frames. Half of them must leave the alpha near the middle.
    const int frames = static_cast<int>(60 / ui().settingsAnimationSpeed);
    Frames(frames / 2);
    EXPECT_GT(ui().settingsGroup->alpha(), 0.3f);
    EXPECT_LT(ui().settingsGroup->alpha(), 0.7f);
    Frames(frames);
    EXPECT_FLOAT_EQ(ui().settingsGroup->alpha(), 1);
    flow().SettingsChangeState();
    // The two extra frames leave room for the end of the fade, after which the panel is switched
    // off. It has to stay active until then to be seen fading.
    Frames(frames + 2);
    EXPECT_FLOAT_EQ(ui().settingsGroup->alpha(), 0);
    EXPECT_FALSE(ui().settingsObject->activeSelf());
    EXPECT_EQ(ui().settingsButton->GetComponent<Platform::Image>()->sprite(), ui().settingsOpenIcon.get());
}

TEST_F(LevelFlowTest, TheStartScreenShowsTheMoneyAndTheVersion) {
    EXPECT_EQ(TextOf(ui().moneyText), std::to_string(SaveController::GetMoney()));
    EXPECT_EQ(TextOf(ui().versionText), "Version: " + Platform::Application::version());
}

TEST_F(LevelFlowTest, ThePolicyPanelOpensThePrivacyAndTermsPages) {
    flow().ChangePolicyPanelState(true);
    EXPECT_TRUE(flow().policyPanel->activeSelf());
    flow().OpenPrivacy();
    flow().OpenTerms();
    flow().ChangePolicyPanelState(false);
    EXPECT_FALSE(flow().policyPanel->activeSelf());
    EXPECT_EQ(openedUrls(), (Strings{"https://tower.example.com/privacy",
                                     "https://tower.example.com/terms-and-conditions"}));
}

// Money travels between the scenes through SaveController, while the controllers are made anew
// with each scene. They are therefore found by type after a switch; flow() and ui() belong to the
// scene that was left.
TEST_F(LevelFlowTest, TheShopAndTheGameSwitchByNameKeepingTheStoredState) {
    SaveController::SetMoney(321);
    flow().GoToShop();
    Frame();
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name(), "ShopScene");
    // A second frame runs before the shop's texts are read, after the one that made its scene
    // active.
    Frame();
    auto* shop = Platform::Object::FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->moneyText->text(), "321");
    shop->GoToGame();
    Frames(2);
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name(), "GameScene");
    auto* ui = Platform::Object::FindObjectOfType<LevelUIController>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->MoneyText()->text(), "321");
    EXPECT_EQ(Platform::Object::FindObjectOfType<StartLevelController>()->moneyForLevel, 0) << "made afresh";
}

// A target of zero means no motion, so there the halfway point equals the start: position {10, 20}
// or scale {1, 1}.
TEST_F(LevelFlowTest, ALoopedMotionGoesToItsTargetAndBackWithoutEndAndATargetOfZeroStaysPut) {
    const struct {
        MoveType type;
        Platform::Vector2 target;
        // Where it is at the end of the first move.
        Platform::Vector2 halfway;
    } cases[] = {{MoveType::LoopMoving, {100, 40}, {100, 40}},
                 {MoveType::LoopMoving, {0, 0}, {10, 20}},
                 {MoveType::LoopScale, {2, 3}, {2, 3}},
                 {MoveType::LoopScale, {0, 0}, {1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* rect = Platform::GameObject::Create("Looped")->AddComponent<Platform::RectTransform>();
        rect->SetAnchoredPosition({10, 20});
        // The fields are filled in while the component is being added, before its first frame
        // runs.
        rect->gameObject()->AddComponent<LoopMotionControllerUI>([&](LoopMotionControllerUI& loop) {
            loop.moveType = c.type;
            loop.targetPosition = c.type == MoveType::LoopMoving ? c.target : Platform::Vector2{};
            loop.targetScale = c.type == MoveType::LoopScale ? c.target : Platform::Vector2{};
            loop.moveDuration = 0.5f;
        });
        const auto now = [&] {
            return c.type == MoveType::LoopMoving ? rect->anchoredPosition()
                                                  : Platform::Vector2{rect->localScale().x, rect->localScale().y};
        };
        const Platform::Vector2 start = now();
        // The inner lambda keeps its own copy of the point, because it is used after this call has
        // returned and the parameter is gone.
        const auto at = [&](Platform::Vector2 point) {
            return [&, point] { return (now() - point).magnitude() < 0.01f; };
        };
        // A move of 0.5 seconds is 30 frames, so each leg gets five frames of slack.
        ASSERT_TRUE(FramesUntil(at(c.halfway), 35));
        ASSERT_TRUE(FramesUntil(at(start), 35)) << "back";
        ASSERT_TRUE(FramesUntil(at(c.halfway), 35)) << "and again";
        // A motion that stays put passes the three waits above at once, so it is watched for 60
        // more frames, the length of two moves.
        if (c.halfway == start) {
            for (int frame = 0; frame < 60; ++frame) {
                Frame();
                ASSERT_TRUE(at(start)());
            }
        }
        Platform::Object::Destroy(rect->gameObject());
    }
}

// With the reward layer, for the doubled reward's advert.
class DoubledRewardTest : public LevelFlowTest {
protected:
    bool RewardLayer() const override { return true; }
    // Runs the scene's first frames, then empties the log and the analytics, so that a test sees
    // its own entries alone.
    void SetUp() override {
        LevelFlowTest::SetUp();
        Frames(3);
        log().Clear();
        ClearAnalytics();
    }
};

// GetX2 adds bonusCount to the money a second time and then clears it, so the same reward cannot
// be paid again. The next level is loaded within the same call.
TEST_F(DoubledRewardTest, AWatchedAdvertPaysTheRewardOnceMoreAndGoesOnWithoutAnInterstitial) {
    Load(2, 2);
    Win();
    const int paid = SaveController::GetMoney();
    const int reward = flow().bonusCount;
    ASSERT_GT(reward, 0);
    // The win has sent events of its own, which must not mix with those of the advert.
    ClearAnalytics();
    log().Clear();
    AdvertReady(true);
    flow().GetX2();
    EXPECT_EQ(SaveController::GetMoney(), paid + reward);
    EXPECT_EQ(flow().bonusCount, 0);
    EXPECT_EQ(Events(), (Strings{"money_x2", "ad_reward_klembor"}));
    EXPECT_EQ(TextOf(ui().moneyText), std::to_string(paid + reward));
    EXPECT_FALSE(ui().rewardButton->interactable());
    EXPECT_FALSE(flow().gameEndUIParent->activeSelf());
    EXPECT_EQ(game().currentLevel, 3);
    // One and a half seconds in which an interstitial would have had time to show up.
    Frames(90);
    EXPECT_EQ(Ads().interstitialCalls, Strings{});
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{"x2_reward"});
}

// Without a watched advert bonusCount and the button stay as they are, so the player can still ask
// again from the same win screen.
TEST_F(DoubledRewardTest, AnAdvertNotWatchedChangesNothing) {
    Load(2, 2);
    Win();
    const int paid = SaveController::GetMoney();
    const int reward = flow().bonusCount;
    ClearAnalytics();
    log().Clear();
    AdvertReady(false);
    flow().GetX2();
    EXPECT_EQ(SaveController::GetMoney(), paid);
    EXPECT_EQ(flow().bonusCount, reward);
    EXPECT_EQ(Events(), Strings{});
    EXPECT_TRUE(flow().gameEndUIParent->activeSelf());
    EXPECT_TRUE(ui().rewardButton->interactable());
    EXPECT_EQ(game().currentLevel, 2);
}

}  // namespace
}  // namespace TowerGame
