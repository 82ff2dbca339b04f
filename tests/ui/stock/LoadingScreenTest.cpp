/*
 * Checks the loading screen on a fresh copy of its template: Show empties the bar, the fill then
 * closes in on the set progress as game time passes, and Hide switches the object off. Each test
 * makes its own screen and runs frames of a chosen length by hand, so the fill can be compared
 * with worked values.
 */
#include "ui/stock/LoadingScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "support/PromiseExpectations.h"
#include "support/UiTest.h"

namespace {

using OrvaneFramework::LoadingScreen;
using Platform::GameObject;

class LoadingScreenTest : public Platform::Testing::UiTest {
protected:
    LoadingScreen& Make() {
        auto* original = Platform::Resources::Load<GameObject>(OrvaneFramework::LoadingScreenPath);
        return *Platform::Object::Instantiate(original)->GetComponent<LoadingScreen>();
    }
};

TEST_F(LoadingScreenTest, ShowStartsAnEmptyBarThatMovesTowardsTheProgress) {
    LoadingScreen& screen = Make();
    // A used bar on a hidden object, so that Show has to reset the fill and activate the object
    // for the test to pass.
    screen.loadingBar->SetFillAmount(0.7f);
    screen.gameObject()->SetActive(false);
    EXPECT_RESOLVED(screen.Show());
    EXPECT_TRUE(screen.gameObject()->activeSelf());
    EXPECT_EQ(screen.loadingBar->fillAmount(), 0);

    screen.SetLoadProgress(0.8f);
    // A tenth of a second of game time covers half the way.
    Frame(0.1f);
    EXPECT_NEAR(screen.loadingBar->fillAmount(), 0.4f, 1e-4f);
    // Half of what is left: 0.4 + (0.8 - 0.4) / 2 = 0.6.
    Frame(0.1f);
    EXPECT_NEAR(screen.loadingBar->fillAmount(), 0.6f, 1e-4f);
    // From 0.2 seconds on it reaches the target in one frame.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(screen.loadingBar->fillAmount(), 0.8f);
}

TEST_F(LoadingScreenTest, TheBarFollowsGameTimeAndStopsWhileHidden) {
    LoadingScreen& screen = Make();
    screen.Show();
    screen.SetLoadProgress(1);
    // At scale 0 the frame brings no game time, so the fill has to stay at 0 although a progress
    // of 1 is set.
    Platform::Time::SetTimeScale(0);
    Frame(0.1f);
    EXPECT_EQ(screen.loadingBar->fillAmount(), 0);
    Platform::Time::SetTimeScale(1);
    EXPECT_RESOLVED(screen.Hide());
    EXPECT_FALSE(screen.gameObject()->activeSelf());
    Frame(0.5f);
    EXPECT_EQ(screen.loadingBar->fillAmount(), 0);
}

TEST_F(LoadingScreenTest, ShowsTheVersionAndWorksWithoutABarOrALabel) {
    LoadingScreen& screen = Make();
    screen.SetVersion("1.0.0");
    EXPECT_EQ(screen.versionText->text(), "1.0.0");

    // A component added in code has no template behind it, so its bar and label are unset.
    auto* bare = GameObject::Create("Bare")->AddComponent<LoadingScreen>();
    EXPECT_RESOLVED(bare->Show());
    bare->SetLoadProgress(0.5f);
    bare->SetVersion("1.0.0");
    Frame(0.1f);
    EXPECT_RESOLVED(bare->Hide());
    EXPECT_FALSE(bare->gameObject()->activeSelf());
}

}  // namespace
