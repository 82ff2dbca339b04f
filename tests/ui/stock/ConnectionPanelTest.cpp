/*
 * Drives a ConnectionPanel with a fake cloud login and checks that what it displays stays
 * consistent. MakePanel builds a small object tree and hands its parts to the panel, and State
 * reads the panel back as one word while comparing three widgets. The tests click the reconnect
 * button or start a login on the fake directly, then answer, reject or ignore that login. Game
 * time moves only when a test waits, so the five-second limit can be checked from both sides. A
 * derived fixture takes the cloud module away.
 */
#include "ui/stock/ConnectionPanel.h"

#include "AccountTestSupport.h"
#include "platform/engine/ui/Image.h"

namespace AccountTesting {
namespace {

// The panel on a canvas of its own: a connected and a disconnected badge, the status line, the connecting icon and
// the reconnect button.
class ConnectionPanelTest : public AccountTest {
protected:
    // Fills online and offline as well as building the panel, so a test has to call this before it
    // reads either of them. The callback captures locals by reference and therefore has to run
    // before this method returns.
    ConnectionPanel& MakePanel() {
        Platform::Canvas* canvas = MakeCanvas("Hud", 5);
        auto* root = MakeRect("Connection", canvas->transform(), {600, 200});
        online = MakeRect("Online", root, {50, 50})->gameObject();
        offline = MakeRect("Offline", root, {50, 50})->gameObject();
        auto* status = MakeRect("Status", root, {400, 80})->gameObject()->AddComponent<Platform::Text>();
        auto* icon = MakeRect("Icon", root, {60, 60});
        auto* button = MakeRect("Reconnect", root, {200, 80}, {150, 0});
        button->gameObject()->AddComponent<Platform::Image>();
        return *root->gameObject()->AddComponent<ConnectionPanel>([&](ConnectionPanel& panel) {
            panel.connectedState = {online};
            panel.disconnectedState = {offline};
            panel.statusText = status;
            panel.connectingIcon = icon;
            panel.reconnectButton = button->gameObject()->AddComponent<Platform::Button>();
        });
    }
    // "connecting" or "idle", after the status line, icon and button agree.
    std::string State(ConnectionPanel& panel) {
        // The icon alone decides the word; the button must show the opposite and the text must
        // match. The checks are EXPECT, not ASSERT, so the word is still returned after a mismatch
        // and the caller's own comparison runs too.
        const bool connecting = Active(panel.connectingIcon);
        EXPECT_NE(connecting, Active(panel.reconnectButton));
        EXPECT_EQ(panel.statusText->text(), connecting ? "Connecting..." : "Connection lost");
        return connecting ? "connecting" : "idle";
    }
    // Game seconds in frames of kStep.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kStep)); }

    Platform::ObjectPtr<Platform::GameObject> online;
    Platform::ObjectPtr<Platform::GameObject> offline;
};

TEST_F(ConnectionPanelTest, ItsGroupsFollowConnected) {
    ConnectionPanel& panel = MakePanel();
    EXPECT_EQ(State(panel), "idle");
    EXPECT_FALSE(online->activeSelf());
    EXPECT_TRUE(offline->activeSelf());
    // The value true comes twice, so setting connected to what it already is must leave the badges
    // as they are.
    for (const bool connected : {true, true, false}) {
        cloud().connected.SetValue(connected);
        EXPECT_EQ(online->activeSelf(), connected);
        EXPECT_EQ(offline->activeSelf(), !connected);
    }
}

TEST_F(ConnectionPanelTest, AReconnectThatNeverAnswersEndsAfterFiveSeconds) {
    ConnectionPanel& panel = MakePanel();
    ASSERT_TRUE(Click(panel.reconnectButton));
    // Nobody is logged in yet, so the click goes on from Login to LoginWithDeviceId, and that
    // second call stays unanswered.
    EXPECT_EQ(cloud().calls, (Strings{"Login", "LoginWithDeviceId"}));
    EXPECT_EQ(State(panel), "connecting");
    // The waits keep half a second of distance from the limit on both sides: 4.5 seconds are still
    // connecting, 4.5 + 1 = 5.5 are idle.
    Wait(4.5f);
    EXPECT_EQ(State(panel), "connecting");
    Wait(1);
    EXPECT_EQ(State(panel), "idle");
    // Connected follows the login whenever it ends.
    cloud().AnswerLogin(CloudActionResult::Success);
    // The limit ends only the connecting look. The login itself stays pending in the fake, and its
    // late success still switches the badge.
    EXPECT_TRUE(online->activeSelf());
}

TEST_F(ConnectionPanelTest, AReconnectEndsWithItsLoginEitherWay) {
    ConnectionPanel& panel = MakePanel();
    const struct {
        const char* label;
        std::function<void(FakeCloudAuthentication&)> answer;
    } cases[] = {
        {"failed", [](FakeCloudAuthentication& c) { c.AnswerLogin(CloudActionResult::UnknownError); }},
        {"timed out", [](FakeCloudAuthentication& c) { c.AnswerLogin(CloudActionResult::Timeout); }},
        {"rejected", [](FakeCloudAuthentication& c) { c.RejectLogin("Empty payload"); }},
    };
    // One panel serves all the cases, so each round also shows that a reconnect can be started
    // again after the one before it failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Click(panel.reconnectButton));
        EXPECT_EQ(State(panel), "connecting");
        c.answer(cloud());
        EXPECT_EQ(State(panel), "idle");
    }
}

TEST_F(ConnectionPanelTest, AReconnectWhileConnectedStaysIdle) {
    ConnectionPanel& panel = MakePanel();
    cloud().LogIn("Ada");
    ASSERT_TRUE(Click(panel.reconnectButton));
    // Already connected, the click stops after Login. No device login follows, so there is nothing
    // to wait for and the connecting look does not appear.
    EXPECT_EQ(cloud().calls, Strings{"Login"});
    EXPECT_EQ(State(panel), "idle");
}

TEST_F(ConnectionPanelTest, ALoginStartedElsewhereEndsAtTheNextConnectedOrAfterFiveSeconds) {
    ConnectionPanel& panel = MakePanel();
    // Called on the fake and not through the button, so the panel has to notice a login it did not
    // start.
    cloud().LoginWithDeviceId();
    EXPECT_EQ(State(panel), "connecting");
    cloud().AnswerLogin(CloudActionResult::AccountNotFound);
    EXPECT_EQ(State(panel), "idle");

    cloud().LoginWithDeviceId();
    Wait(3);
    // A second attempt keeps the look for its own five seconds.
    cloud().LoginWithDeviceId();
    // The second attempt began at 3 seconds. At 5.5 the first one's five seconds are over but the
    // second has used only 2.5; three more make 5.5 for the second as well, and the look ends.
    Wait(2.5f);
    EXPECT_EQ(State(panel), "connecting");
    Wait(3);
    EXPECT_EQ(State(panel), "idle");

    // While the panel is not in the scene an attempt leaves it as it is.
    panel.gameObject()->SetActive(false);
    cloud().LoginWithDeviceId();
    // The login is still unanswered when the panel returns, yet becoming active does not bring up
    // the connecting look.
    panel.gameObject()->SetActive(true);
    EXPECT_EQ(State(panel), "idle");
}

class ConnectionPanelWithoutCloudTest : public ConnectionPanelTest {
protected:
    // Only cloud is named, so the other members of Fakes keep their defaults.
    Fakes Modules() override { return {.cloud = false}; }
};

TEST_F(ConnectionPanelWithoutCloudTest, DeactivatesItself) {
    ConnectionPanel& panel = MakePanel();
    // The panel deactivates its object and does not destroy it, so the reference is still valid
    // here. No frame is stepped between adding the component and this check.
    EXPECT_FALSE(panel.gameObject()->activeSelf());
}

}  // namespace
}  // namespace AccountTesting
