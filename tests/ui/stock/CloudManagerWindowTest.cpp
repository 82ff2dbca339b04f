/*
 * Walks the account window through login, connecting, renaming, Facebook and cloud saves. Each
 * test opens the window on fake modules, clicks a control, looks at the loading state, then
 * settles the waiting request as a success, a failure or a rejection and checks the panels, the
 * pop-up and the window stack. A result that names a failure shows its own text, while a rejection
 * shows "Unknown error", and both must end the loading state. Saves the player chooses to sync are
 * collected in synced.
 */
#include "ui/stock/CloudManagerWindow.h"

#include "AccountTestSupport.h"
#include "platform/engine/ui/EventSystem.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/EnterTextWindow.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/SyncCloudSaveWindowPopUp.h"

namespace AccountTesting {
namespace {

class CloudManagerWindowTest : public AccountTest {
protected:
    // The callback captures the fixture and appends to synced, so the size of that list tells how
    // often the window really synced.
    CloudManagerWindow::Args Args() {
        return {&cloud(), &facebookLink(), CloudSaveType::Of<TestSave>(),
                [this](const std::shared_ptr<ICloudSave>& save) { synced.push_back(save); }};
    }
    void Open(CloudManagerWindow::Args args) {
        windows().Show<CloudManagerWindow, CloudManagerWindow::Args>(std::move(args));
        Settle();
    }
    void Open() { Open(Args()); }
    CloudManagerWindow& window() { return Get<CloudManagerWindow>(); }
    bool Loading() { return Active(window().loadingPanel); }
    // One hidden container is enough for false. With no containers at all this answers true.
    bool ButtonsShown() {
        for (const auto& container : window().buttonsContainers)
            if (!container->activeSelf()) return false;
        return true;
    }
    // Clicks the control and lets the windows settle.
    template <class T>
    void Press(const Platform::ObjectPtr<T>& control) {
        // A failed ASSERT in a helper leaves only the helper: the test is marked as failed but
        // goes on after Press.
        ASSERT_TRUE(Click(control));
        Settle();
    }
    void ClosePopUp() {
        Click(Get<PopUpWindow>().okayButton);
        Settle();
    }

    std::vector<std::shared_ptr<ICloudSave>> synced;
};

TEST_F(CloudManagerWindowTest, ShowsTheLoginPanelOrTheProfileWithItsConnection) {
    // Nobody has logged in on the fake yet, so there is no profile and the login panel must show.
    Open();
    EXPECT_TRUE(Active(window().loginPanel));
    EXPECT_FALSE(Active(window().profilePanel));
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(ButtonsShown());
    windows().HideAll();
    Settle();

    // Both cases have a profile and differ only in the connection. The colours are taken from the
    // window itself, so this checks which one is picked, not its value.
    const struct {
        bool connected;
        const char* status;
        Platform::Color color;
    } cases[] = {{true, "Online", window().onlineStatusColor}, {false, "Offline", window().offlineStatusColor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        cloud().LogIn("Ada", c.connected);
        Open();
        EXPECT_FALSE(Active(window().loginPanel));
        EXPECT_TRUE(Active(window().profilePanel));
        EXPECT_EQ(window().profileNameText->text(), "Ada");
        EXPECT_EQ(window().connectionStatusText->text(), c.status);
        EXPECT_EQ(window().connectionStatusText->color(), c.color);
        // Offline, the connect button takes the place of the link and download buttons, which need
        // a connection.
        EXPECT_EQ(Active(window().connectButton), !c.connected);
        EXPECT_EQ(Active(window().linkFacebookButton), c.connected);
        EXPECT_EQ(Active(window().downloadCloudSaveButton), c.connected);
        windows().HideAll();
        Settle();
    }
    // Read from a newly constructed window, so these are the defaults of the class: green for
    // online, red for offline.
    EXPECT_EQ(CloudManagerWindow().onlineStatusColor, Platform::Color(0, 1, 0, 1));
    EXPECT_EQ(CloudManagerWindow().offlineStatusColor, Platform::Color(1, 0, 0, 1));
}

TEST_F(CloudManagerWindowTest, LogoutShowsTheLoginPanelAtOnce) {
    cloud().LogIn("Ada");
    Open();
    ASSERT_TRUE(Click(window().logoutButton));
    EXPECT_EQ(cloud().calls, Strings{"Logout"});
    // No Settle after the click: the panels must already have changed when the click returns.
    EXPECT_TRUE(Active(window().loginPanel));
    EXPECT_FALSE(Active(window().profilePanel));
}

TEST_F(CloudManagerWindowTest, ConnectShowsTheErrorOfItsResultThenTheAccount) {
    // Logged in but not connected: the window shows the profile with its connect button.
    cloud().LogIn("Ada", false);
    Open();
    ASSERT_TRUE(Click(window().connectButton));
    // The one click leaves both entries in the fake's journal, in this order.
    EXPECT_EQ(cloud().calls, (Strings{"Login", "LoginWithDeviceId"}));
    EXPECT_TRUE(Loading());
    EXPECT_FALSE(ButtonsShown());
    cloud().AnswerLogin(CloudActionResult::Timeout);
    Settle();
    EXPECT_EQ(PopUpText(), "The server did not answer in time");
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(Active(window().profilePanel));
    // A timeout leaves the player logged in and offline, so the connect button must still be there
    // for the second try below.
    EXPECT_TRUE(Active(window().connectButton));
    ClosePopUp();

    Press(window().connectButton);
    cloud().AnswerLogin(CloudActionResult::Success);
    Settle();
    EXPECT_EQ(PopUpText(), "");
    EXPECT_EQ(window().connectionStatusText->text(), "Online");
    EXPECT_FALSE(Active(window().connectButton));
}

TEST_F(CloudManagerWindowTest, AConnectThatEndsWithoutAProfileShowsItsErrorAndTheLoginPanel) {
    const struct {
        const char* label;
        // The two ways to fail: a result gives the text that belongs to it, whereas the message of
        // a rejection, here "Empty payload", is not shown to the player.
        std::function<void(FakeCloudAuthentication&)> answer;
        const char* shown;
    } cases[] = {
        {"failed", [](FakeCloudAuthentication& c) { c.AnswerLogin(CloudActionResult::AccountNotFound); },
         "Account not found"},
        {"rejected", [](FakeCloudAuthentication& c) { c.RejectLogin("Empty payload"); }, "Unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        cloud().LogIn("Ada", false);
        Open();
        Press(window().connectButton);
        // The profile goes while the login runs.
        cloud().profile.reset();
        c.answer(cloud());
        Settle();
        EXPECT_EQ(PopUpText(), c.shown);
        EXPECT_FALSE(Loading());
        EXPECT_TRUE(Active(window().loginPanel));
        EXPECT_FALSE(Active(window().profilePanel));
        windows().HideAll();
        Settle();
    }
}

TEST_F(CloudManagerWindowTest, RenamesThroughTheTextEntryWindowOnlyWhileConnected) {
    cloud().LogIn("Ada", false);
    Open();
    Press(window().changeNameButton);
    // The click lands, as Press asserts, but no text entry window opens while the account is
    // offline.
    EXPECT_EQ(Stack(), Strings{"CloudManagerWindow"});
    windows().HideAll();
    Settle();

    cloud().connected.SetValue(true);
    Open();
    Press(window().changeNameButton);
    auto& entry = Get<EnterTextWindow>();
    ASSERT_EQ(Stack(), (Strings{"EnterTextWindow", "CloudManagerWindow"}));
    EXPECT_EQ(entry.title->text(), "Enter your name");
    EXPECT_EQ(entry.textField->text(), "Ada");
    // A name has 3 to 12 characters: the field itself enforces the upper limit, the lower one goes
    // to the entry window as an argument.
    EXPECT_EQ(entry.textField->characterLimit(), 12);
    EXPECT_EQ(entry.Arguments().minCharsAmount, 3);
    entry.textField->SetText("Grace");
    Press(entry.confirmButton);
    EXPECT_EQ(cloud().calls, Strings{"SetDisplayName Grace"});
    EXPECT_TRUE(Loading());
    cloud().AnswerRename(SetDisplayNameResult::Success);
    // Checked without Settle: the answer itself ends the loading state and puts the new name in
    // the profile.
    EXPECT_FALSE(Loading());
    EXPECT_EQ(window().profileNameText->text(), "Grace");
}

TEST_F(CloudManagerWindowTest, ARenameRejectedAfterTheConnectionWentShowsTheErrorAndEndsLoading) {
    cloud().LogIn("Ada");
    Open();
    Press(window().changeNameButton);
    // The connection goes while the text entry window is already open, past the check made when it
    // was opened.
    cloud().connected.SetValue(false);
    Press(Get<EnterTextWindow>().confirmButton);
    // The name goes out unchanged, since the field started with it. The test answers nothing here;
    // the fake rejects the request by itself because it is not connected.
    EXPECT_EQ(cloud().calls, Strings{"SetDisplayName Ada"});
    EXPECT_EQ(PopUpText(), "Unknown error");
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(window().profileNameText->text(), "Ada");
}

TEST_F(CloudManagerWindowTest, PlayNowHidesTheWindowWhateverTheResultButNotOnARejection) {
    // A success and a failed login both have to leave the stack empty.
    for (const CloudActionResult result : {CloudActionResult::Success, CloudActionResult::AccountNotFound}) {
        Open();
        Press(window().playNowButton);
        EXPECT_TRUE(Loading());
        cloud().AnswerLogin(result);
        Settle();
        EXPECT_EQ(Stack(), Strings{});
        // Logs out so that the next round starts from the login panel with its play button again.
        cloud().Logout();
    }
    Open();
    Press(window().playNowButton);
    cloud().RejectLogin("Empty payload");
    Settle();
    EXPECT_EQ(PopUpText(), "Unknown error");
    EXPECT_FALSE(Loading());
    // Only the rejection keeps the window open, so the player can try again.
    EXPECT_TRUE(window().IsShown());
}

TEST_F(CloudManagerWindowTest, FacebookLoginHidesOnSuccessAndShowsEveryOtherOutcome) {
    Open();
    Press(window().loginToFacebookButton);
    EXPECT_EQ(facebookLink().calls, Strings{"Login"});
    // Success hides the window, which is why it is opened anew below. The failures that follow
    // leave it up, so the later presses use the same window.
    Next(facebookLink().logins).Resolve(CloudActionResult::Success);
    Settle();
    EXPECT_EQ(Stack(), Strings{});

    Open();
    Press(window().loginToFacebookButton);
    Next(facebookLink().logins).Resolve(CloudActionResult::AccountNotFound);
    Settle();
    EXPECT_EQ(PopUpText(), "Account not found");
    EXPECT_FALSE(Loading());
    // The error box lies on top and is closed before the next press on the window beneath it.
    ClosePopUp();

    Press(window().loginToFacebookButton);
    Next(facebookLink().logins).Reject(Error("Facebook login failed"));
    Settle();
    EXPECT_EQ(PopUpText(), "Unknown error");
    EXPECT_FALSE(Loading());
    ClosePopUp();

    // Without a Facebook account link.
    windows().HideAll();
    Settle();
    auto args = Args();
    // The login button still takes the click without a link module. It must report the error
    // straight away and leave no loading state behind, since no request exists that could end it.
    args.Facebook = nullptr;
    Open(args);
    Press(window().loginToFacebookButton);
    EXPECT_EQ(PopUpText(), "Unknown error");
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(CloudManagerWindowTest, ADownloadedSaveIsOfferedAndSyncedOnlyWhenThePlayerChoosesIt) {
    cloud().LogIn("Ada");
    Open();
    Press(window().downloadCloudSaveButton);
    EXPECT_EQ(cloud().calls, Strings{"DownloadSaveData TestSave"});
    EXPECT_TRUE(Loading());
    auto save = std::make_shared<TestSave>();
    // Keys and values belong together by position. The key "#online" comes out as "Online" in the
    // rows below, while "Level" is shown as it stands.
    save->keys = {"#online", "Level"};
    save->values = {"yes", "12"};
    // 90 seconds are one and a half minutes, shown as whole minutes: "1 min ago".
    save->savedAt = Now() - 90;
    Next(cloud().downloads).Resolve(save);
    Settle();
    EXPECT_FALSE(Loading());
    auto& popUp = Get<SyncCloudSaveWindowPopUp>();
    ASSERT_EQ(Stack(), (Strings{"SyncCloudSaveWindowPopUp", "CloudManagerWindow"}));
    EXPECT_EQ(popUp.saveTimestampText->text(), "Saved 1 min ago");
    Strings rows;
    for (auto* row : popUp.cloudSaveValues->GetActiveElements<CloudSaveValueDescription>())
        rows.push_back(row->nameText->text() + "=" + row->valueText->text());
    EXPECT_EQ(rows, (Strings{"Online=yes", "Level=12"}));
    // Offering the save must not sync it: the list stays empty until the button is pressed.
    EXPECT_TRUE(synced.empty());
    Press(popUp.syncCloudSaveButton);
    ASSERT_EQ(synced.size(), 1u);
    // Compares the pointers: the callback gets the very object that was downloaded.
    EXPECT_EQ(synced.front(), save);
    EXPECT_EQ(Stack(), Strings{"CloudManagerWindow"});

    // Closed without choosing, nothing syncs.
    Press(window().downloadCloudSaveButton);
    Next(cloud().downloads).Resolve(save);
    Settle();
    Press(popUp.closeButton);
    // Still the one save from before: closing the pop-up added nothing.
    EXPECT_EQ(synced.size(), 1u);

    Press(window().downloadCloudSaveButton);
    Next(cloud().downloads).Reject(Error("Not logged in"));
    Settle();
    EXPECT_EQ(PopUpText(), "Unknown error");
    EXPECT_FALSE(Loading());
}

TEST_F(CloudManagerWindowTest, ASaveChosenWithoutASyncCallbackOnlyClosesThePopUp) {
    cloud().LogIn("Ada");
    CloudManagerWindow::Args args = Args();
    // The callback is optional. Without one the choice is dropped quietly, so neither the
    // application's logger nor the engine's log may hold an error.
    args.OnSyncCloudSave = nullptr;
    Open(std::move(args));
    Press(window().downloadCloudSaveButton);
    Next(cloud().downloads).Resolve(std::make_shared<TestSave>());
    Settle();
    Press(Get<SyncCloudSaveWindowPopUp>().syncCloudSaveButton);
    EXPECT_EQ(Stack(), Strings{"CloudManagerWindow"});
    EXPECT_TRUE(logger.errors.empty());
    EXPECT_EQ(log().Messages(Platform::LogType::Exception), Strings{});
}

// A download that answers no save failed; the pop-up shown without one answers no.
TEST_F(CloudManagerWindowTest, ADownloadWithoutASaveShowsTheErrorAndThePopUpWithoutOneAnswersNo) {
    cloud().LogIn("Ada");
    Open();
    Press(window().downloadCloudSaveButton);
    // The request itself succeeds but brings no save. That counts as a failure, so the pop-up must
    // not open.
    Next(cloud().downloads).Resolve(nullptr);
    Settle();
    EXPECT_EQ(PopUpText(), "Unknown error");
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(Get<SyncCloudSaveWindowPopUp>().IsShown());

    const IPromise<bool> answer =
        windows().Show<SyncCloudSaveWindowPopUp, std::shared_ptr<ICloudSave>, bool>(nullptr);
    // Starts as true so that the false below can only come from the pop-up's answer.
    bool sync = true;
    answer.Done([&](bool value) { sync = value; });
    Settle();
    EXPECT_FALSE(sync);
    EXPECT_FALSE(Get<SyncCloudSaveWindowPopUp>().IsShown());
    EXPECT_TRUE(log().Contains(Platform::LogType::Error, "SyncCloudSaveWindowPopUp was shown without a save"));
}

TEST_F(CloudManagerWindowTest, ASaveStampedAheadOfTheServerClockWasSavedJustNow) {
    auto save = std::make_shared<TestSave>();
    // 90 seconds ahead of the clock gives an age of -90, which must be shown as 0, not as a
    // negative time.
    save->savedAt = Now() + 90;
    windows().Show<SyncCloudSaveWindowPopUp, std::shared_ptr<ICloudSave>, bool>(save);
    Settle();
    EXPECT_EQ(Get<SyncCloudSaveWindowPopUp>().saveTimestampText->text(), "Saved 0 s ago");
}

TEST_F(CloudManagerWindowTest, TheFacebookLinkButtonLinksAndUnlinks) {
    cloud().LogIn("Ada");
    Open();
    // The button is part of the window, so the reference stays good for both the linking and the
    // unlinking round.
    LinkFacebookButton& link = *window().linkFacebookButton;
    EXPECT_EQ(link.statusText->text(), "Link account");
    EXPECT_FALSE(Active(link.statusCheckmark));
    Press(window().linkFacebookButton);
    EXPECT_EQ(facebookLink().calls, Strings{"LinkAccount"});
    EXPECT_TRUE(Active(link.loadingIcon));
    EXPECT_FALSE(Active(link.contentRoot));
    facebookLink().AnswerLink(MakeFacebookProfile(Promise<std::string>::Resolved("Ada L.")));
    // The button is checked straight after the answer: the loading look has to end with it, not
    // some steps later.
    EXPECT_FALSE(Active(link.loadingIcon));
    EXPECT_EQ(link.statusText->text(), "Unlink account");
    EXPECT_TRUE(Active(link.statusCheckmark));

    Press(window().linkFacebookButton);
    EXPECT_EQ(facebookLink().calls, (Strings{"LinkAccount", "UnlinkAccount"}));
    facebookLink().AnswerUnlink();
    EXPECT_EQ(link.statusText->text(), "Link account");
    EXPECT_FALSE(Active(link.statusCheckmark));
}

}  // namespace
}  // namespace AccountTesting
