/*
 * Drives the fortune wheel's window through whole spins against scripted adverts and backend
 * answers, and checks what the player sees and how the wheel moves. Most tests follow one path:
 * Start brings the lotteries up, Open draws the sectors, an answer is scripted, Click begins the
 * adverts and the enrolment, and RunSpin or TraceSpin turns the wheel to its stop. The rest
 * replace the configuration, hold back answers or adverts, or let one fail, to see that the window
 * still ends in a usable state. Answers must be scripted before the request they serve unless
 * inline delivery is off or an interstitial is held.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FortuneWheelTestSupport.h"
#include "platform/base/Random.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "rewards/sdk/Klembor.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/PopUpWindow.h"

namespace KlemborSDK::Testing {
namespace {

using Platform::LogType;

// Takes a copy, so amounts can be compared without regard to the order of the sectors while the
// caller's list keeps it.
std::vector<int> Sorted(std::vector<int> amounts) {
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

// Replaces the wheel lottery's configuration that the handlers read.
void Configure(const std::string& lottery) {
    *Lottery::Config() = Platform::Json::FromJson<LotteryConfig>(R"({"instantLotteries": [)" + lottery + "]}");
}

TEST_F(FortuneWheelTest, TheSectorsShowThePrizeAndTheConsolatoryRangeOverAndOver) {
    Start();
    struct Case {
        const char* lottery;
        int sectors;
        std::vector<int> amounts;
    };
    // One sector goes to the prize and the others run through the range in turn: with 8 sectors
    // and 5 to 7, the seven left get 5, 6, 7, 5, 6, 7, 5, which is three fives, two sixes and two
    // sevens.
    const std::vector<Case> cases = {
        {R"({"id": "fortune_wheel", "possibleRewards": [{"amount": 100}], "minConsolatoryPrize": 5,
             "maxConsolatoryPrize": 7})",
         8, {5, 5, 5, 6, 6, 7, 7, 100}},
        {R"({"id": "fortune_wheel", "possibleRewards": [{"amount": 100}], "minConsolatoryPrize": 5,
             "maxConsolatoryPrize": 5})",
         8, {5, 5, 5, 5, 5, 5, 5, 100}},
        {R"({"id": "fortune_wheel", "possibleRewards": [{"amount": 100}], "minConsolatoryPrize": 5,
             "maxConsolatoryPrize": 7})",
         6, {5, 5, 6, 6, 7, 100}},
        // Bounds the wrong way round show the lower one.
        {R"({"id": "fortune_wheel", "possibleRewards": [{"amount": 100}], "minConsolatoryPrize": 9,
             "maxConsolatoryPrize": 3})",
         4, {9, 9, 9, 100}},
        // Without a prize list only the consolatory range.
        {R"({"id": "fortune_wheel", "minConsolatoryPrize": 1, "maxConsolatoryPrize": 2})", 3, {1, 1, 2}},
        {R"({"id": "fortune_wheel", "possibleRewards": [{"amount": 100}]})", 0, {}},
    };
    for (const Case& c : cases) {
        // The configuration is replaced without a new start, because GetRewards reads it, like the
        // sector count, at the time of the call.
        Configure(c.lottery);
        Window().rewardsAmount = c.sectors;
        EXPECT_EQ(Sorted(Window().GetRewards()), c.amounts) << c.lottery << " " << c.sectors;
    }
    // Reversed bounds and a missing prize list or range are accepted quietly; only the absent
    // lottery below logs an error.
    EXPECT_TRUE(Errors().empty());

    Configure(R"({"id": "another"})");
    EXPECT_TRUE(Window().GetRewards().empty());
    EXPECT_EQ(Errors(), Strings{"Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!"});
}

TEST_F(FortuneWheelTest, AShowingDrawsTheSectorsAtHalfStepsWithTheLabels) {
    Start(WheelState(1));
    Wallet().credits.SetValue(42);
    Open();
    FortuneWheelWindow& window = Window();
    EXPECT_FALSE(window.loadingState->activeSelf());
    EXPECT_TRUE(window.readyState->activeSelf());
    EXPECT_EQ(Sorted(Amounts()), (std::vector<int>{5, 5, 5, 6, 6, 7, 7, 100}));
    std::vector<float> placed;
    for (FortuneWheelReward* sector : Sectors()) {
        // Rounding removes the float noise of the Euler angles. Eight sectors are 45 degrees apart
        // and start at half of that cut to a whole degree, 22, so the last one stands at 22 + 7 *
        // 45 = 337.
        placed.push_back(std::round(sector->transform()->localEulerAngles().z));
        EXPECT_EQ(sector->rewardAmount->text(), std::to_string(sector->Value()));
    }
    EXPECT_EQ(placed, (std::vector<float>{22, 67, 112, 157, 202, 247, 292, 337}));
    EXPECT_EQ(window.zindelsText->text(), "42");
    EXPECT_EQ(window.limitText->text(), "1/3");
    EXPECT_TRUE(window.spinButton->gameObject()->activeSelf());
    EXPECT_TRUE(window.spinButton->interactable());
    EXPECT_FALSE(window.cooldownText->gameObject()->activeSelf());
    EXPECT_TRUE(window.closeButton->gameObject()->activeSelf());
    // The jackpot's sector has its own icon.
    for (FortuneWheelReward* sector : Sectors()) {
        // The equality works both ways: the jackpot must have the second icon of the map, and no
        // other sector may have it.
        EXPECT_EQ(sector->rewardIcon->sprite() == sector->iconsMap[1].icon.get(), sector->Value() == 100);
    }

    // The label is the balance of the drawing, not of every change.
    Wallet().credits.SetValue(50);
    // Frames pass so that a label which followed the wallet would have had the chance to change.
    Frames(3);
    EXPECT_EQ(window.zindelsText->text(), "42");
}

// For a prize on any sector the wheel stops with that sector's centre under the pointer, within one step's travel
// and the half degree that whole-degree placement loses, whatever the fixed step and the count of sectors.
struct Geometry {
    // One combination of the fixed time step in seconds and the number of sectors on the wheel.
    float step;
    int sectors;
};
class FortuneWheelGeometryTest : public FortuneWheelTest, public ::testing::WithParamInterface<Geometry> {};

TEST_P(FortuneWheelGeometryTest, ThePrizesSectorStopsUnderThePointer) {
    const auto [step, sectors] = GetParam();
    Start(WheelState(0));
    Platform::Time::SetFixedDeltaTime(step);
    // The count has to be set before the window opens, as the sectors are laid out when it draws.
    Window().rewardsAmount = sectors;
    Open();
    const std::vector<int> amounts = Amounts();
    ASSERT_EQ(static_cast<int>(amounts.size()), sectors);
    // The speed reached over one turn of 360 degrees at 25 degrees per second squared, plus one
    // step's gain because the last step may overshoot the turn. With a step of 0.02 s this is
    // 134.16 + 0.5 = 134.66 degrees per second.
    const float topSpeed = std::sqrt(2 * 25 * 360.0f) + 25 * step;
    // For 8 sectors at 0.02 s, one step travels about 2.69 degrees and placement loses 22.5 - 22 =
    // 0.5, giving about 3.19. For 6 sectors the half width is a whole 30 degrees, so nothing is
    // lost. The last term absorbs float error.
    const float tolerance = topSpeed * step + (360.0f / sectors / 2 - (360 / sectors) / 2) + 1e-3f;
    for (int k = 0; k < sectors; ++k) {
        // The wheel aims at the first sector of the amount.
        if (std::find(amounts.begin(), amounts.begin() + k, amounts[static_cast<std::size_t>(k)]) !=
            amounts.begin() + k)
            continue;
        // The spins follow one another without reopening the window, so each but the first begins
        // from the angle where the previous one stopped.
        Script().Answer(Won(amounts[static_cast<std::size_t>(k)]));
        Click();
        ASSERT_GT(RunSpin(), 0);
        EXPECT_LE(std::abs(Pointing(k)), tolerance) << "sector " << k << " of " << amounts[static_cast<std::size_t>(k)];
    }
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// The finer step narrows the tolerance, to about 2 degrees for 8 sectors and 1.5 for 6, so a stop
// that ignored the step length would show up here.
INSTANTIATE_TEST_SUITE_P(StepsAndSectors, FortuneWheelGeometryTest,
                         ::testing::Values(Geometry{0.02f, 8}, Geometry{1.0f / 90, 8}, Geometry{0.02f, 6},
                                           Geometry{1.0f / 90, 6}));

TEST_F(FortuneWheelTest, TheWheelSpeedsUpOverOneTurnCruisesAndBrakesOnTheFixedStep) {
    Start(WheelState(0));
    Open();
    // Seeding comes after Open, so that nothing drawn at random while opening can shift the
    // sequence before the spin takes its cruise time.
    Platform::Random::Shared().InitState(17);
    // Reads the coming draw from a generator copied from the shared state, which leaves the shared
    // one where it was for the wheel to draw the same value.
    const float cruise = Platform::Random(Platform::Random::Shared().state()).Range(1.0f, 3.0f);
    Script().Answer(Won(100));
    const float before = Window().Angle();
    Click();
    EXPECT_FALSE(Window().closeButton->gameObject()->activeSelf());
    const std::vector<float> angles = TraceSpin();
    // The scans below index the steps with no bound of their own, so a trace too short to hold all
    // three phases has to end the test here.
    ASSERT_GT(angles.size(), 600u);
    std::vector<float> steps;
    float previous = before;
    for (float angle : angles) {
        steps.push_back(angle - previous);
        previous = angle;
    }
    // 0.02 s of motion a frame, each 0.5 degrees per second faster, until a turn is done.
    std::size_t last = 0;
    while (steps[last + 1] > steps[last] + 1e-4f) ++last;
    // After n steps the wheel has turned 0.005 * n * (n + 1) degrees: 357.78 for 267 steps and
    // 360.46 for 268, so the turn is completed in the 268th, at 268 * 0.5 = 134 degrees per
    // second.
    EXPECT_EQ(last + 1, 268u);
    EXPECT_NEAR(steps[last] / 0.02f, 134, 0.01f);
    // Cruising at that speed for the drawn time, the answer having come at once.
    std::size_t cruising = last + 1;
    while (std::abs(steps[cruising] - steps[last]) < 1e-3f) ++cruising;
    // The cruise can only end on a frame, so its measured length may differ from the drawn time by
    // about one frame.
    EXPECT_NEAR(static_cast<float>(cruising - last - 1) * frameTime, cruise, frameTime * 1.01f);
    // Then aimed at the jackpot's sector and braked over just under a turn: the speed-up's distance less a step.
    const std::vector<int> amounts = Amounts();
    const auto jackpot = std::find(amounts.begin(), amounts.end(), 100) - amounts.begin();
    // The sum is compared without wrapping. It comes to 357.78, so the sector's centre rests 2.22
    // degrees short of the pointer, inside the tolerance of the geometry test.
    EXPECT_NEAR(angles.back() + (22.5f + 45 * static_cast<float>(jackpot)), 360.46f - 2.68f, 0.05f);
    EXPECT_TRUE(Window().closeButton->gameObject()->activeSelf());
}

TEST_F(FortuneWheelTest, ALateAnswerProlongsTheCruise) {
    Start(WheelState(0));
    Open();
    // Answers now wait for Deliver, which leaves the enrolment open while the wheel turns.
    Script().inlineDelivery = false;
    Click();
    // Well past the longest cruise, still turning at full speed.
    Frames(268 + 5 * 30, frameTime);
    // The first 268 frames are the speed-up, and the 150 after them last 5 s against a longest
    // cruise of 3 s.
    const float a = Window().Angle();
    Frame(frameTime);
    EXPECT_NEAR(Window().Angle() - a, 134 * 0.02f, 0.01f);
    EXPECT_TRUE(Window().Spinning());
    Script().Answer(Won(6));
    Script().Deliver();
    const int frames = RunSpin();
    // Braking takes about as many frames as the speed-up, so this range shows that it began right
    // after the delivery, with no new cruise.
    EXPECT_GT(frames, 268);
    EXPECT_LT(frames, 272);
    EXPECT_EQ(Window().limitText->text(), "0/3");
}

TEST_F(FortuneWheelTest, ARefusedAdvertShowsTheInterstitialAndGivesTheButtonBack) {
    Start();
    Open();
    Ads().loadingWindowAnswer = false;
    Click();
    // The interstitial is asked for even though the first advert was refused, but the enrolment is
    // not, so no attempt is spent.
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{"fortune_wheel"});
    EXPECT_EQ(Ads().interstitialCalls, Strings{"fortune_wheel"});
    Frames(60, frameTime);
    EXPECT_TRUE(Window().spinButton->interactable());
    EXPECT_FALSE(Window().Spinning());
    EXPECT_EQ(Window().Angle(), 0);
    EXPECT_EQ(Enrolments(), 0);
}

// The wheel turns only once the interstitial has settled, either way.
TEST_F(FortuneWheelTest, TheWheelTurnsOnlyAfterTheInterstitial) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        // Each outcome needs a fresh start, so the fixture is taken down and set up by hand, with
        // the lotteries' statics cleared first.
        Lottery::ResetStatics();
        TearDown();
        SetUp();
        Start();
        Open();
        Ads().holdInterstitials = true;
        Click();
        Frames(30, frameTime);
        EXPECT_EQ(Window().Angle(), 0);
        EXPECT_FALSE(Window().spinButton->interactable());
        EXPECT_EQ(Enrolments(), 0);
        // The answer can be scripted after the click here, because the enrolment is sent only when
        // the held interstitial settles.
        Script().Answer(Won(5));
        const Promise<> interstitial = Ads().pendingInterstitials.front();
        if (watched) {
            interstitial.Resolve();
        } else {
            // A failed interstitial must not cost the player the spin: the checks below are the
            // same as for one that was watched.
            interstitial.Reject(Platform::MakeError<Platform::Exception>("Failed to show"));
        }
        Frames(30, frameTime);
        EXPECT_GT(Window().Angle(), 0);
        EXPECT_EQ(Enrolments(), 1);
        EXPECT_GT(RunSpin(), 0);
        EXPECT_TRUE(Window().spinButton->interactable());
    }
}

TEST_F(FortuneWheelTest, AFailedEnrolmentHidesTheWindowAndShowsTheError) {
    Start();
    Open();
    Script().Fail(Code::NoInternet);
    Click();
    // These 1.5 s let the window finish hiding and the pop-up appear before the stack is read.
    Frames(12, 0.125f);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Stack(), Strings{"PopUpWindow"});
    EXPECT_EQ(App<>::Core()->WindowsManager()->GetWindow<PopUpWindow>()->Arguments(), "generic_error");
    EXPECT_FALSE(Window().Spinning());

    // The next showing draws a wheel ready to spin.
    App<>::Core()->WindowsManager()->GetWindow<PopUpWindow>()->OnOkayClicked();
    // The pop-up is closed first, then the window opens again; the aborted spin must not leave its
    // buttons disabled or hidden.
    Open();
    EXPECT_TRUE(Window().spinButton->interactable());
    EXPECT_TRUE(Window().closeButton->gameObject()->activeSelf());
}

// The backend decides the attempts: with none left the player still watches both adverts, then sees the error.
TEST_F(FortuneWheelTest, NoAttemptsLeftEndsInTheErrorAfterBothAdverts) {
    Start(WheelState(3));
    Open();
    // All attempts are used but the unlock time is 0, so no cooldown is running and the spin
    // button stays.
    EXPECT_EQ(Window().limitText->text(), "3/3");
    EXPECT_TRUE(Window().spinButton->gameObject()->activeSelf());
    // The refusal comes as a delivered answer with code 400 in its body, unlike the connection
    // failure of the test above, and must end in the same kind of pop-up.
    Script().Answer(R"({"code": 400, "error": "No attempts left"})");
    Click();
    Frames(12, 0.125f);
    EXPECT_EQ(Ads().loadingWindowCalls.size(), 1u);
    EXPECT_EQ(Ads().interstitialCalls.size(), 1u);
    EXPECT_EQ(Enrolments(), 1);
    EXPECT_EQ(Stack(), Strings{"PopUpWindow"});
}

// A prize that no sector shows (also a Success that pays nothing) stops the wheel and gives everything back.
TEST_F(FortuneWheelTest, APrizeOffTheWheelStillEndsTheSpin) {
    Start(WheelState(0));
    Open();
    for (const int prize : {0, 55}) {
        // Clearing the log makes the error list below hold this prize's message alone.
        log().Clear();
        Script().Answer(Won(prize));
        Click();
        ASSERT_GT(RunSpin(), 0) << prize;
        EXPECT_TRUE(Window().spinButton->interactable());
        EXPECT_TRUE(Window().closeButton->gameObject()->activeSelf());
        EXPECT_EQ(Errors(), Strings{"The fortune wheel shows no sector of the prize " + std::to_string(prize)});
        // A scale of 1 on every sector shows that no icon was picked as the winner and began to
        // pulse.
        for (FortuneWheelReward* sector : Sectors()) EXPECT_EQ(sector->rewardIcon->transform()->localScale().x, 1);
    }
}

TEST_F(FortuneWheelTest, SectorsWithoutAnIconMapKeepTheirIcon) {
    Start(WheelState(0));
    Open();
    std::vector<const Platform::Sprite*> icons;
    for (FortuneWheelReward* sector : Sectors()) {
        // The maps are emptied after the first drawing, so the second showing must leave the
        // sprites as they are instead of looking one up.
        sector->iconsMap.clear();
        icons.push_back(sector->rewardIcon->sprite());
    }
    Window().Hide();
    Frames(12, 0.125f);
    Open();
    std::vector<const Platform::Sprite*> drawn;
    for (FortuneWheelReward* sector : Sectors()) drawn.push_back(sector->rewardIcon->sprite());
    EXPECT_EQ(drawn, icons);
    // The prize is read after the second showing, since the amounts may be laid out in another
    // order by then.
    Script().Answer(Won(Amounts()[0]));
    Click();
    ASSERT_GT(RunSpin(), 0);
    EXPECT_TRUE(Window().spinButton->interactable());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FortuneWheelTest, WithoutTheLotteryOrItsSectorsASpinStillEnds) {
    // An empty text leaves the configuration out altogether; the attempts label then falls back to
    // 0/0.
    Start(WheelState(0), "");
    Open();
    EXPECT_EQ(Errors(), Strings{"Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!"});
    EXPECT_TRUE(Amounts().empty());
    EXPECT_EQ(Window().limitText->text(), "0/0");
    Script().Answer(Won(5));
    Click();
    ASSERT_GT(RunSpin(), 0);
    EXPECT_TRUE(Window().spinButton->interactable());
    EXPECT_TRUE(Window().closeButton->gameObject()->activeSelf());

    // No sectors at all.
    Configure(R"({"id": "fortune_wheel", "maximumAttempts": 3, "possibleRewards": [{"amount": 100}]})");
    Window().rewardsAmount = 0;
    // The window is hidden and shown again because the new count takes effect only at a drawing.
    Window().Hide();
    Frames(12, 0.125f);
    Open();
    EXPECT_TRUE(Amounts().empty());
    Script().Answer(Won(5));
    Click();
    ASSERT_GT(RunSpin(), 0);
    EXPECT_TRUE(Window().spinButton->interactable());
}

TEST_F(FortuneWheelTest, TheWinnersIconPulsesAlongItsCurveAndTheBalanceFollowsTheSpin) {
    Start(WheelState(0));
    Wallet().credits.SetValue(10);
    Open();
    Script().Answer(Won(100, 110));
    Click();
    ASSERT_GT(RunSpin(), 0);
    // The new balance comes from the answer's wallet, 10 before and 110 after, and the label must
    // agree once the wheel has stopped.
    EXPECT_EQ(Wallet().credits.Value(), 110);
    EXPECT_EQ(Window().zindelsText->text(), "110");
    EXPECT_EQ(Window().limitText->text(), "0/3");
    FortuneWheelReward* winner = nullptr;
    for (FortuneWheelReward* sector : Sectors()) {
        if (sector->Value() == 100) winner = sector;
    }
    ASSERT_NE(winner, nullptr);
    float largest = 1;
    // One second of frames covers the whole pulse, so the peak is caught and the scale must then
    // be exactly back at one.
    for (int frame = 0; frame < 30; ++frame) {
        Frame(frameTime);
        largest = std::max(largest, winner->rewardIcon->transform()->localScale().x);
    }
    EXPECT_NEAR(largest, 1.45f, 0.05f);
    EXPECT_EQ(winner->rewardIcon->transform()->localScale(), Platform::Vector3::one());
}

TEST_F(FortuneWheelTest, TheLabelsCountTheCooldownDownAndTheButtonReturnsAtZero) {
    Start(WheelState(3, kNow + 3));
    Open();
    FortuneWheelWindow& window = Window();
    EXPECT_FALSE(window.spinButton->gameObject()->activeSelf());
    EXPECT_TRUE(window.cooldownText->gameObject()->activeSelf());
    // Opening takes 12 * 0.125 = 1.5 s of the 3 s cooldown, so the first text seen is 00:02 and
    // not 00:03.
    Strings shown{window.cooldownText->text()};
    // The 20 frames of 0.25 s bound the wait to 5 s, in case the countdown never hides its label.
    for (int frame = 0; frame < 20 && window.cooldownText->gameObject()->activeSelf(); ++frame) {
        Frame(0.25f);
        if (window.cooldownText->text() != shown.back()) shown.push_back(window.cooldownText->text());
    }
    EXPECT_EQ(shown, (Strings{"00:02", "00:01", "00:00"}));
    EXPECT_FALSE(window.cooldownText->gameObject()->activeSelf());
    EXPECT_TRUE(window.spinButton->gameObject()->activeSelf());
}

TEST_F(FortuneWheelTest, PausingDuringALongCooldownSchedulesTheReminder) {
    Start(WheelState(3, kNow + 61));
    engine().SendApplicationPause(true);
    Frames(2);
    EXPECT_EQ(Notifications().scheduled,
              Strings{"fortune_wheel_notification fortune_wheel_notification_message 61 "});
    engine().SendApplicationPause(false);
    Frames(2);

    // The two halves bracket the limit: an unlock 61 s after the backend's clock is scheduled, one
    // 60 s after it is not. The list is emptied so the second pause is judged alone.
    Notifications().scheduled.clear();
    Lottery::Instant().UpdateLottery({3, kNow + 60, "fortune_wheel", 0});
    engine().SendApplicationPause(true);
    Frames(2);
    EXPECT_TRUE(Notifications().scheduled.empty());
}

TEST_F(FortuneWheelTest, PausingBeforeTheLotteriesAreUpSchedulesNothing) {
    // The boot stays held, so the pause arrives while the lotteries have no state to read.
    InitHeld();
    engine().SendApplicationPause(true);
    Frames(2);
    EXPECT_TRUE(Notifications().scheduled.empty());
}

// A start that failed is begun again at the next showing, and the window keeps one wait however often it opens.
TEST_F(FortuneWheelTest, AFailedStartIsRetriedWhenTheWindowOpensAgain) {
    const IPromise<> init = InitHeld();
    CloudConfig().documents["LotteryConfig"] = kWheelConfig;
    // The lotteries arrive but the raffle's request fails, which is enough to fail the whole
    // start.
    Script().Answer(WheelState(0)).Fail(Code::NoInternet);
    ReleaseBoot();
    EXPECT_NE(Settle(init), "resolved");
    Open();
    EXPECT_TRUE(Window().loadingState->activeSelf());
    EXPECT_FALSE(Window().readyState->activeSelf());
    Window().Hide();
    Frames(12, 0.125f);

    Script().inlineDelivery = false;
    // With the answers held back, each showing finds the retry still pending and must join it.
    for (int showing = 0; showing < 3; ++showing) {
        Open();
        Window().Hide();
        Frames(12, 0.125f);
    }
    Open();
    EXPECT_TRUE(Window().loadingState->activeSelf());
    Script().Answer(WheelState(0)).Answer(R"({"now": 1000, "nextRaffleTimestamp": 90000})");
    Script().Deliver();
    // Frames between the two deliveries give the first answer time to be handled, so a request
    // that follows from it is served by the second.
    Frames(3);
    Script().Deliver();
    Frames(6);
    ASSERT_TRUE(Lottery::Initialized());
    // The window was opened before the answers came, so it has to switch from loading to ready by
    // itself.
    EXPECT_TRUE(Window().readyState->activeSelf());
    EXPECT_EQ(Sorted(Amounts()), (std::vector<int>{5, 5, 5, 6, 6, 7, 7, 100}));
    // One new start for all the showings.
    int fetches = 0;
    for (const auto& call : Script().calls) fetches += call.method == "GetInstantLotteries";
    // One fetch belongs to the failed boot and the other to the retry.
    EXPECT_EQ(fetches, 2);
}

}  // namespace
}  // namespace KlemborSDK::Testing
