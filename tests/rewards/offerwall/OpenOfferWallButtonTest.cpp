/*
 * Checks how the button that opens an outside offer wall shows, hides and reacts to taps.
 * TestOfferWall stands in for the wall: a test links it before StartRun, changes its availability
 * and reads how often Show was called. Each test starts the run, builds the button by hand and
 * lets frames pass so that the button can find the modules.
 */
#include <gtest/gtest.h>

#include "OfferWallTestSupport.h"
#include "core/modules/IOfferWall.h"
#include "platform/engine/GameObject.h"
#include "rewards/offerwall/OpenOfferWallButton.h"

namespace OfferWallTesting {

// An outside wall whose offers the test makes available, counting what it is asked to show.
class TestOfferWall : public Module, public virtual IOfferWall {
public:
    int shows = 0;
    StatefulEvent<bool> available{false};
    Platform::Event<void()> closed, opened;

    Platform::Event<void()>& OnWallClosed() override { return closed; }
    Platform::Event<void()>& OnWallOpened() override { return opened; }
    bool Show() override {
        ++shows;
        return true;
    }
    IStatefulEvent<bool>& IsOfferAvailable() override { return available; }
};

}  // namespace OfferWallTesting

// Stands at global scope, between the two namespace blocks, hence the fully qualified names.
TOWER_MODULE(OfferWallTesting::TestOfferWall, OrvaneFramework::IOfferWall)

namespace OfferWallTesting {
namespace {

using KlemborSDK::OpenOfferWallButton;
using Platform::GameObject;
using Platform::ObjectPtr;

class OpenOfferWallButtonTest : public OfferWallTest {
protected:
    // Wires by hand the fields the button works with: both state objects are children of its root,
    // and the tapped component sits on the root itself.
    ObjectPtr<OpenOfferWallButton> MakeButton() {
        GameObject* root = GameObject::Create("OfferWallButton");
        auto* button = root->AddComponent<OpenOfferWallButton>();
        button->loadingState = GameObject::Create("Loading", root->transform());
        button->readyState = GameObject::Create("Ready", root->transform());
        button->openOfferButton = root->AddComponent<Platform::Button>();
        return ObjectPtr<OpenOfferWallButton>(button);
    }
    // Needs TestOfferWall linked before StartRun, since the module pointer is dereferenced
    // directly.
    TestOfferWall& outsideWall() { return *App<>::Core()->GetModule<TestOfferWall>(); }
    void Tap(const ObjectPtr<OpenOfferWallButton>& button) { button->openOfferButton->onClick().Invoke(); }
};

TEST_F(OpenOfferWallButtonTest, WithoutAnOutsideWallTheButtonHidesOnceTheModulesAreUp) {
    StartRun();
    const auto button = MakeButton();
    EXPECT_TRUE(button->gameObject()->activeSelf());
    // The button is still visible right after it is made; it hides only in the frames that follow,
    // once it finds no wall.
    Frames(2);
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(OpenOfferWallButtonTest, TheStatesFollowTheWallsOffersAndATapOpensItOnlyWhenReady) {
    links.Add<TestOfferWall, IOfferWall>();
    StartRun();
    const auto button = MakeButton();
    Frames(2);
    ASSERT_TRUE(button->gameObject()->activeSelf());
    EXPECT_TRUE(button->loadingState->activeSelf());
    EXPECT_FALSE(button->readyState->activeSelf());
    // The wall is present but has no offers yet, so this tap must not reach Show.
    Tap(button);
    EXPECT_EQ(outsideWall().shows, 0);

    // No frame runs between this and the checks, so the button has to switch its states inside the
    // change event.
    outsideWall().available.SetValue(true);
    EXPECT_FALSE(button->loadingState->activeSelf());
    EXPECT_TRUE(button->readyState->activeSelf());
    Tap(button);
    EXPECT_EQ(outsideWall().shows, 1);

    // The ready state hidden by someone else: a tap does nothing.
    button->readyState->SetActive(false);
    Tap(button);
    EXPECT_EQ(outsideWall().shows, 1);
}

TEST_F(OpenOfferWallButtonTest, ADestroyedButtonNoLongerHearsTheWall) {
    links.Add<TestOfferWall, IOfferWall>();
    StartRun();
    const auto button = MakeButton();
    Frames(2);
    GameObject::Destroy(button->gameObject());
    Frames(1);
    // A listener left behind would run here on a destroyed component. The pointer then reads as
    // false, which shows that the button is really gone.
    outsideWall().available.SetValue(true);
    EXPECT_FALSE(button);
}

}  // namespace
}  // namespace OfferWallTesting
