/*
 * Clicks the cloud, Facebook login and link buttons and compares what they show with the calls the
 * fake modules recorded. The fixture builds each button with its child objects. A click reaches a
 * fake, which holds the request until the test answers it, and Look then reads the result back as
 * one string. Two derived fixtures change the start: one makes the buttons before the application
 * exists, the other runs without the three account modules.
 */
#include "ui/stock/AccountButtons.h"

#include "AccountTestSupport.h"
#include "platform/engine/ui/Image.h"
#include "ui/stock/PopUpWindow.h"

namespace AccountTesting {
namespace {

// Each button on a canvas of its own, with its status line, checkmark, name and, for the link, the loading icon and
// the content.
class AccountButtonsTest : public AccountTest {
protected:
    // Every call makes a new canvas, so a test can build several buttons without one lying on the
    // canvas of another.
    Platform::RectTransform* MakeButtonRect(const std::string& name) {
        Platform::Canvas* canvas = MakeCanvas("Hud", 5);
        auto* rect = MakeRect(name, canvas->transform(), {600, 150});
        rect->gameObject()->AddComponent<Platform::Image>();
        return rect;
    }
    Platform::Text* MakeLabel(Platform::RectTransform* parent, const std::string& name) {
        auto* label = MakeRect(name, parent, {300, 60})->gameObject()->AddComponent<Platform::Text>();
        // The label lies over the button, so it must not take the pointer hits meant for the
        // button beneath it.
        label->SetRaycastTarget(false);
        return label;
    }
    FacebookLoginButton& MakeLoginButton() {
        auto* rect = MakeButtonRect("FacebookLogin");
        auto* status = MakeLabel(rect, "Status");
        auto* name = MakeLabel(rect, "Name");
        auto* mark = MakeRect("Checkmark", rect, {40, 40})->gameObject();
        // The children are made first and handed over in the setup callback. Tests read the look
        // straight after this returns, without a step, so the references have to be in place by
        // the time the button first draws itself.
        return *rect->gameObject()->AddComponent<FacebookLoginButton>([&](FacebookLoginButton& button) {
            button.statusText = status;
            button.nameText = name;
            button.statusCheckmark = mark;
        });
    }
    LinkFacebookButton& MakeLinkButton() {
        auto* rect = MakeButtonRect("LinkFacebook");
        auto* content = MakeRect("Content", rect, {600, 150});
        auto* status = MakeLabel(content, "Status");
        auto* name = MakeLabel(content, "Name");
        auto* mark = MakeRect("Checkmark", content, {40, 40})->gameObject();
        auto* loading = MakeRect("Loading", rect, {60, 60})->gameObject();
        // Content and loading icon are siblings under the button's rect, so hiding the content
        // while a request runs does not hide the icon with it.
        return *rect->gameObject()->AddComponent<LinkFacebookButton>([&](LinkFacebookButton& button) {
            button.statusText = status;
            button.nameText = name;
            button.statusCheckmark = mark;
            button.contentRoot = content->gameObject();
            button.loadingIcon = loading;
        });
    }
    template <class B>
    static bool ClickButton(B& button) {
        return Platform::Testing::ClickOn(button.gameObject());
    }
    // "status|name|checkmark" of a button.
    template <class B>
    static std::string Look(B& button) {
        // A logged-out button reads "Log in||unchecked", the empty name leaving the two bars side
        // by side. The checkmark is judged by its own active flag, so a hidden content root above
        // it does not turn it into "unchecked".
        return button.statusText->text() + "|" + button.nameText->text() + "|" +
               (button.statusCheckmark->activeSelf() ? "checked" : "unchecked");
    }
};

TEST_F(AccountButtonsTest, TheCloudButtonOpensTheAccountPage) {
    auto* rect = MakeButtonRect("Cloud");
    rect->gameObject()->AddComponent<CloudAuthButton>();
    ASSERT_TRUE(Platform::Testing::ClickOn(rect->gameObject()));
    EXPECT_EQ(cloud().calls, Strings{"OpenWebInterface"});
}

TEST_F(AccountButtonsTest, TheFacebookLoginButtonLogsInAndOut) {
    FacebookLoginButton& button = MakeLoginButton();
    EXPECT_EQ(Look(button), "Log in||unchecked");
    ASSERT_TRUE(ClickButton(button));
    EXPECT_EQ(facebookProfile().calls, Strings{"Login"});
    // The name is left pending on purpose: the login is answered first, which must show "..." in
    // place of the name, and resolving the promise afterwards must replace it without another
    // click or step.
    Promise<std::string> name = Promise<std::string>::Create();
    facebookProfile().AnswerLogin(MakeFacebookProfile(name));
    EXPECT_EQ(Look(button), "Log out|...|checked");
    name.Resolve("Ada L.");
    EXPECT_EQ(Look(button), "Log out|Ada L.|checked");

    ASSERT_TRUE(ClickButton(button));
    EXPECT_EQ(facebookProfile().calls, (Strings{"Login", "Logout"}));
    EXPECT_EQ(Look(button), "Log in||unchecked");

    ASSERT_TRUE(ClickButton(button));
    // A null profile with a message is a login that failed. The button must fall back to exactly
    // the look it had before the click.
    facebookProfile().AnswerLogin(nullptr, "cancelled");
    EXPECT_EQ(Look(button), "Log in||unchecked");

    // A login elsewhere shows on the button.
    facebookProfile().login.Invoke(MakeFacebookProfile(Promise<std::string>::Resolved("Grace")));
    EXPECT_EQ(Look(button), "Log out|Grace|checked");
}

TEST_F(AccountButtonsTest, TheFacebookLoginButtonStartsWithTheHeldProfile) {
    // The profile is put in place before the button exists and no login event is raised, so the
    // button can only learn of it by asking the module when it starts.
    facebookProfile().profile = MakeFacebookProfile(Promise<std::string>::Resolved("Ada L."));
    FacebookLoginButton& button = MakeLoginButton();
    EXPECT_EQ(Look(button), "Log out|Ada L.|checked");
}

TEST_F(AccountButtonsTest, TheLinkButtonLinksUnlinksAndShowsWhatFails) {
    LinkFacebookButton& button = MakeLinkButton();
    EXPECT_EQ(Look(button), "Link account||unchecked");
    ASSERT_TRUE(ClickButton(button));
    EXPECT_TRUE(button.loadingIcon->activeSelf());
    EXPECT_FALSE(button.contentRoot->activeSelf());
    // The answer has to undo both halves of the loading look. Look reads the texts even under a
    // hidden content root, so the icon is checked separately.
    facebookLink().AnswerLink(MakeFacebookProfile(Promise<std::string>::Resolved("Ada L.")));
    EXPECT_FALSE(button.loadingIcon->activeSelf());
    EXPECT_EQ(Look(button), "Unlink account|Ada L.|checked");

    ASSERT_TRUE(ClickButton(button));
    facebookLink().AnswerUnlink();
    EXPECT_EQ(Look(button), "Link account||unchecked");
    EXPECT_EQ(facebookLink().calls, (Strings{"LinkAccount", "UnlinkAccount"}));

    // A click while loading only ends the loading look; the request still lands.
    ASSERT_TRUE(ClickButton(button));
    ASSERT_TRUE(ClickButton(button));
    EXPECT_FALSE(button.loadingIcon->activeSelf());
    // Four clicks so far but three requests: link, unlink, link. The fourth click fell in the
    // loading time and sent nothing.
    EXPECT_EQ(facebookLink().calls.size(), 3u);
    facebookLink().AnswerLink(MakeFacebookProfile(Promise<std::string>::Resolved("Ada L.")));
    EXPECT_EQ(Look(button), "Unlink account|Ada L.|checked");

    ASSERT_TRUE(ClickButton(button));
    // The rejection takes the path of a failure: the pop-up shows the bare message, while the log
    // entry carries the exception's type name in front of it.
    Next(facebookLink().unlinks).Reject(Error("Cannot unlink facebook account! Not connected!"));
    Settle();
    EXPECT_FALSE(button.loadingIcon->activeSelf());
    EXPECT_EQ(PopUpText(), "Cannot unlink facebook account! Not connected!");
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception,
                               "InvalidOperationException: Cannot unlink facebook account! Not connected!"));

    // A login of the link module brings the button up to date.
    facebookLink().linked = false;
    // The event carries no profile and the flag was changed without a click, so the button has to
    // read the link state from the module again to get this right.
    facebookLink().login.Invoke();
    EXPECT_EQ(Look(button), "Link account||unchecked");
}

// Buttons made while the application starts, each enabled twice before it is ready.
class AccountButtonsBeforeReadyTest : public AccountButtonsTest {
protected:
    // SetUp calls this before it creates the application, so neither button can find its module
    // yet. Switching each one off and on adds a second enable, which would leave a second handler
    // behind if every enable subscribed for itself.
    void BeforeStart() override {
        login = &MakeLoginButton();
        link = &MakeLinkButton();
        for (Platform::GameObject* button : {login->gameObject(), link->gameObject()}) {
            button->SetActive(false);
            button->SetActive(true);
        }
    }
    // Filled in by BeforeStart, which SetUp runs, so both are set when a test body begins.
    FacebookLoginButton* login = nullptr;
    LinkFacebookButton* link = nullptr;
};

TEST_F(AccountButtonsBeforeReadyTest, ListenToTheirModuleOnceItIsFound) {
    // One handler despite two enables. A count of 2 would mean that each enable had added its own,
    // and a count of 0 that the button never caught up once the application was ready.
    EXPECT_EQ(facebookProfile().login.Count(), 1u);
    // Its own handler and that of the account window's link button.
    EXPECT_EQ(facebookLink().login.Count(), 2u);
    EXPECT_EQ(Look(*login), "Log in||unchecked");
    EXPECT_EQ(Look(*link), "Link account||unchecked");
}

class AccountButtonsWithoutModulesTest : public AccountButtonsTest {
protected:
    // In the order cloud, Facebook link, Facebook profile: SetUp adds none of the fakes.
    Fakes Modules() override { return {false, false, false}; }
};

TEST_F(AccountButtonsWithoutModulesTest, DoNothingOrHideThemselves) {
    auto* rect = MakeButtonRect("Cloud");
    rect->gameObject()->AddComponent<CloudAuthButton>();
    EXPECT_TRUE(Platform::Testing::ClickOn(rect->gameObject()));

    FacebookLoginButton& login = MakeLoginButton();
    // A marker text the button would never write itself: if the click redrew anything, the marker
    // would be gone.
    login.statusText->SetText("as made");
    EXPECT_TRUE(ClickButton(login));
    EXPECT_EQ(login.statusText->text(), "as made");

    LinkFacebookButton& link = MakeLinkButton();
    // Unlike the other two, which stay clickable and do nothing, the link button switches its own
    // object off.
    EXPECT_FALSE(link.gameObject()->activeSelf());
}

}  // namespace
}  // namespace AccountTesting
