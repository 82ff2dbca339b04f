/*
 * Follows a rating request from TryToRateUs() to its answer, the stored state, the thank-you box
 * and the store page. A call opens the window and stays pending until a star is tapped; the star
 * answers true, and once a rating is stored a call answers false without a window. Stars come in
 * two kinds: those in ratingStars lead to the store, those in nonRatingStars just give thanks. The
 * tests run on the desktop, which has no store page and logs an error, on a reported Android with
 * a recorded page opener, and over states stored before the application starts.
 */
#include "ui/stock/RateUsManager.h"

#include <optional>

#include "StockTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/RateUsWindow.h"

namespace StockTesting {
namespace {

using Platform::LogType;

// Compared character by character with the stored string, so it has to match the serializer's
// output exactly.
constexpr const char* kRated = R"({"wasGameRated":true})";

class RateUsTest : public StockTest {
protected:
    IRateUsManager& rateUs() { return *StockApp::Main().GetModule<IRateUsManager>(); }
    RateUsWindow& window() { return Get<RateUsWindow>(); }
    // Lets the window finish its show animation, so that the stars can be clicked when this
    // returns.
    IPromise<bool> Ask() {
        const IPromise<bool> answer = rateUs().TryToRateUs();
        Settle();
        return answer;
    }
    // True taps the last of the stars that lead to the store, false the first of the plain ones.
    void Press(bool storeStar) {
        EXPECT_TRUE(Click(storeStar ? window().ratingStars.back() : window().nonRatingStars.front()));
        Settle();
    }
    // Empty while the promise is pending, which keeps "no answer yet" apart from an answer of
    // false.
    static std::optional<bool> ValueOf(const IPromise<bool>& answer) {
        std::optional<bool> value;
        answer.Done([&](bool rated) { value = rated; });
        return value;
    }
    bool Thanked() { return Get<PopUpWindow>().IsShown() && Get<PopUpWindow>().messageText->text() == "Thank you!"; }
};

// With a plain star, and with a star that would open the store page, which the desktop does not do.
class RateUsStarTest : public RateUsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RateUsStarTest, AStarThanksStoresTheRatingAndAnswersTrueAndTheNextCallAnswersFalseWithoutTheWindow) {
    const bool storeStar = GetParam();
    const IPromise<bool> answer = Ask();
    EXPECT_EQ(Stack(), Strings{"RateUsWindow"});
    EXPECT_PENDING(answer);
    Press(storeStar);
    EXPECT_EQ(ValueOf(answer), true);
    EXPECT_TRUE(Thanked());
    EXPECT_FALSE(window().IsShown());
    EXPECT_EQ(Platform::PlayerPrefs::GetString("RateUsState"), kRated);
    // The desktop error is expected exactly when the star leads to the store; a plain star must
    // log none.
    EXPECT_EQ(log().Contains(LogType::Error, "Platform not supported"), storeStar);
    EXPECT_TRUE(openedUrls().empty());

    Click(Get<PopUpWindow>().okayButton);
    Settle();
    // Called without Ask(), so that the answer is read before a frame runs: it has to be there at
    // once.
    const IPromise<bool> again = rateUs().TryToRateUs();
    EXPECT_EQ(ValueOf(again), false);
    Settle();
    EXPECT_TRUE(Stack().empty());
}

INSTANTIATE_TEST_SUITE_P(Stars, RateUsStarTest, ::testing::Bool());

TEST_F(RateUsTest, DecidingLaterLeavesTheCallPendingAndALaterStarAnswersEveryPendingCall) {
    const IPromise<bool> first = Ask();
    EXPECT_TRUE(Click(window().notDecidedButton));
    Settle();
    EXPECT_FALSE(window().IsShown());
    EXPECT_PENDING(first);
    // Putting the decision off must not be stored as a rating, or the second call below would
    // answer false without a window.
    EXPECT_FALSE(Platform::PlayerPrefs::GetString("RateUsState") == kRated);

    // A second call while the first is pending shows the window again; the one star then answers
    // both promises.
    const IPromise<bool> second = Ask();
    EXPECT_TRUE(window().IsShown());
    Press(false);
    EXPECT_EQ(ValueOf(first), true);
    EXPECT_EQ(ValueOf(second), true);
    EXPECT_TRUE(Thanked());
}

class RateUsOnAndroidTest : public RateUsTest {
protected:
    Platform::RuntimePlatform RunsOn() override { return Platform::RuntimePlatform::Android; }
    // Notes whether the thank-you box was already asked for when the store page opens.
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options = RateUsTest::Options();
        // Takes the place of the engine's opener and reads the box at the moment of the call,
        // because looking after Settle() could not tell which came first. It uses the windows
        // manager, so it may run only once SetUp() has made it.
        options.engine.openUrl = [this](const std::string& url) {
            opened.push_back(url);
            thankedFirst = Get<PopUpWindow>().IsShown();
        };
        return options;
    }

    Strings opened;
    bool thankedFirst = false;
};

TEST_F(RateUsOnAndroidTest, AStoreStarOpensTheAppsOwnStorePageAfterTheThanksAndAPlainStarDoesNot) {
    Ask();
    Press(true);
    EXPECT_EQ(opened, Strings{"https://store.example.com/store/apps/details?id=com.example.tower"});
    EXPECT_TRUE(thankedFirst);
    EXPECT_FALSE(window().IsShown());
    EXPECT_FALSE(log().Contains(LogType::Error, "Platform not supported"));
}

// Stars tapped while the window closes change nothing: the page opens once and the thanks come once.
TEST_F(RateUsOnAndroidTest, OnlyTheFirstStarOfAShowCounts) {
    Ask();
    // Three taps without a frame between them: the window is still on screen and takes all three
    // clicks, yet one page is opened.
    EXPECT_TRUE(Click(window().ratingStars.back()));
    EXPECT_TRUE(Click(window().ratingStars.front()));
    EXPECT_TRUE(Click(window().nonRatingStars.front()));
    Settle();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
    EXPECT_FALSE(window().IsShown());
}

TEST_F(RateUsOnAndroidTest, APlainStarOpensNothing) {
    Ask();
    Press(false);
    EXPECT_TRUE(opened.empty());
}

// The state stored by an earlier run.
class RateUsStoredTest : public RateUsTest, public ::testing::WithParamInterface<std::pair<const char*, bool>> {
protected:
    void BeforeStart() override {
        // An empty text is not written, so the key stays absent as on a first run.
        if (*GetParam().first) Platform::PlayerPrefs::SetString("RateUsState", GetParam().first);
    }
};

// The flag in the parameter tells whether the stored text counts as rated. If it does, the call
// answers false and no window appears; otherwise the window is up and the call waits.
TEST_P(RateUsStoredTest, TheStateStoredBeforeTheStartDecidesWhetherTheWindowShows) {
    const bool rated = GetParam().second;
    const IPromise<bool> answer = Ask();
    EXPECT_EQ(window().IsShown(), !rated);
    if (rated) {
        EXPECT_EQ(ValueOf(answer), false);
    } else {
        EXPECT_PENDING(answer);
    }
}

// Text that cannot be read as a record is treated like no rating, so the window shows.
INSTANTIATE_TEST_SUITE_P(States, RateUsStoredTest,
                         ::testing::Values(std::pair{"", false}, std::pair{kRated, true},
                                           std::pair{R"({"wasGameRated":false})", false},
                                           std::pair{"not a record", false}));

}  // namespace
}  // namespace StockTesting
