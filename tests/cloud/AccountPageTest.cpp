// The account web page: asked for with a confirmation, opened at the address that carries the device login's id as
// the page's cipher makes it, and never logged.

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "core/app/SecurityUtil.h"
#include "platform/crypto/Encoding.h"
#include "support/UiTest.h"
#include "ui/stock/PopUpWindow.h"

namespace LoginTesting {
namespace {

// A test key, and the token it makes of "player-1" (SecurityUtil's test vectors, made outside this code).
constexpr const char* kKey = "unit-test-key-16";
constexpr const char* kSaltHex = "00112233445566778899aabbcc";
constexpr const char* kToken = "2WYI6pClWfH1gYIFJ8I6wDmej9ySOjKc77IqQuFtQGQ%3D";
constexpr const char* kConfirmation =
    "You are about to leave the game to <b>tower.example.com</b>. If you agree, press 'Okay' to proceed.";

class AccountPageTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        SecurityUtil::Configure(kKey, Platform::Crypto::FromHex(kSaltHex));
        config.host = "https://tower.example.com";
        backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
        AddWindows();
    }
    void TearDown() override {
        LoginTest::TearDown();
        SecurityUtil::ResetSettings();
    }

    // A run whose device login with the id succeeded; the page openings it raises are counted.
    void LogInAs(const std::string& id) {
        Start();
        AnswerAdId(id);
        Settle();
        ASSERT_TRUE(auth().Connected().Value());
        Count();
    }
    void Count() {
        opened = 0;
        auth().OnUserOpenedWebInterface().Add([this] { ++opened; });
    }
    PopUpWindow& box() { return *LoginApp::Main().WindowsManager()->GetWindow<PopUpWindow>(); }
    // The text the message box shows; empty when it is not up.
    std::string Shown() { return box().IsShown() ? box().messageText->text() : std::string(); }
    void Press(const Platform::ObjectPtr<Platform::Button>& button) {
        ASSERT_TRUE(Platform::Testing::ClickOn(button.get()));
        Settle();
    }

    int opened = 0;
};

TEST_F(AccountPageTest, OkayOpensThePageOfTheDeviceLoginOnThePlatformsSiteAndCancelNothing) {
    const struct {
        Platform::RuntimePlatform platform;
        const char* word;
    } cases[] = {{Platform::RuntimePlatform::LinuxPlayer, "android"},
                 {Platform::RuntimePlatform::Android, "android"},
                 {Platform::RuntimePlatform::IPhonePlayer, "ios"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        platform = c.platform;
        LogInAs("player-1");

        auth().OpenWebInterface();
        Settle();
        EXPECT_EQ(Shown(), kConfirmation);
        Press(box().cancelButton);
        EXPECT_EQ(Shown(), "");
        EXPECT_TRUE(headless().openedUrls().empty());
        EXPECT_EQ(opened, 0);

        auth().OpenWebInterface();
        Settle();
        Press(box().okayButton);
        EXPECT_EQ(headless().openedUrls(), Strings{std::string("https://tower.example.com/user?id=") + kToken +
                                        "&titleId=TEST&platform=" + c.word});
        EXPECT_EQ(opened, 1);
        for (const std::string& line : AllLines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }
}

TEST_F(AccountPageTest, WithoutADeviceLoginOrAKeyItOpensNothingAndShowsTheGenericError) {
    // Only the profile that an earlier run stored: no device login in this one.
    LogInAs("player-1");
    StartRun();
    FreshBackend();
    backend->Hang("LoginWithCustomID");
    CreateApp();
    Consent(true);
    AnswerAdId("player-1");
    Seconds(5.2f);
    ASSERT_TRUE(auth().LoggedIn());
    Count();
    auth().OpenWebInterface();
    Settle();
    EXPECT_EQ(Shown(), "Something went wrong. Please try again later.");
    Press(box().okayButton);
    EXPECT_TRUE(headless().openedUrls().empty());
    EXPECT_EQ(opened, 0);

    // A device login, but no key in this deployment.
    SecurityUtil::ResetSettings();
    FreshBackend();
    backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
    LogInAs("player-1");
    auth().OpenWebInterface();
    Settle();
    EXPECT_EQ(Shown(), "Something went wrong. Please try again later.");
    Press(box().okayButton);
    EXPECT_TRUE(headless().openedUrls().empty());
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace LoginTesting
