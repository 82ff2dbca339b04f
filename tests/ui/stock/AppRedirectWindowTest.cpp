/*
 * Raises the login module's redirection event and checks that the window appears, stays up and
 * opens the right store page. The fixture adds a fake login before the application starts;
 * Redirect fires the event with a bundle id and lets the windows settle, and a click on the button
 * should then add an address to openedUrls. A second fixture leaves the login out.
 */
#include "ui/stock/AppRedirectWindow.h"

#include <memory>

#include "StockTestSupport.h"
#include "core/modules/ICloudAuthentication.h"
#include "platform/engine/Resources.h"
#include "support/AccountFakes.h"
#include "ui/stock/StorePage.h"

namespace StockTesting {

// Only the redirection event matters here; the login itself stays logged out.
class FakeLogin : public AccountTesting::FakeCloudAuthentication {};

}  // namespace StockTesting

TOWER_MODULE(StockTesting::FakeLogin, OrvaneFramework::ICloudAuthentication)

namespace StockTesting {
namespace {

class AppRedirectWindowTest : public StockTest {
protected:
    void BeforeStart() override { factory().Add<FakeLogin, ICloudAuthentication>(); }
    AppRedirectWindow& window() { return Get<AppRedirectWindow>(); }
    void Redirect(const std::string& bundleId) {
        StockApp::Main().GetModule<FakeLogin>()->redirection.Invoke(bundleId);
        Settle();
    }
};

TEST_F(AppRedirectWindowTest, EveryRedirectionShowsItAndItsButtonOpensTheStorePageOfTheNewBuild) {
    EXPECT_FALSE(window().IsShown());
    Redirect("com.example.tower.next");
    EXPECT_EQ(Stack(), Strings{"AppRedirectWindow"});
    EXPECT_TRUE(Click(window().openStoreButton));
    Step();
    EXPECT_TRUE(window().IsShown());

    // An id with characters that have a meaning in an address: & = and # must come out as %26, %3D
    // and %23 and the space as +, so that the whole text remains one value of the id parameter.
    Redirect("com.example.tower&id=evil #x");
    EXPECT_TRUE(Click(window().openStoreButton));
    EXPECT_EQ(openedUrls(),
              (Strings{"https://store.example.com/store/apps/details?id=com.example.tower.next",
                       "https://store.example.com/store/apps/details?id=com.example.tower%26id%3Devil+%23x"}));
    // The back key must not close this window, just as the click on its button did not.
    headless().PressKey(Platform::KeyCode::Escape);
    Settle();
    EXPECT_TRUE(window().IsShown());
}

TEST_F(AppRedirectWindowTest, TheStoreHostIsASetting) {
    StoreSettings settings;
    settings.storeHost = "store.example.org";
    // The factory holds its own copy of the settings and hands out a new object for each load, so
    // the local variable may change or go without affecting it.
    const auto id = Platform::Resources::Register(std::string(StoreSettings::Path), [settings] {
        return std::unique_ptr<Platform::Object>(std::make_unique<StoreSettings>(settings));
    });
    Redirect("com.example.tower.next");
    Click(window().openStoreButton);
    // Undone before the check so that the override cannot reach later tests; the address was
    // already recorded by the click.
    Platform::Resources::Unregister(id);
    EXPECT_EQ(openedUrls(), Strings{"https://store.example.org/store/apps/details?id=com.example.tower.next"});
}

class AppRedirectWithoutLoginTest : public StockTest {};

TEST_F(AppRedirectWithoutLoginTest, WithoutALoginModuleItsButtonDoesNothing) {
    // Shown directly, as there is no login module here to raise the event.
    Get<AppRedirectWindow>().Show();
    Settle();
    EXPECT_TRUE(Click(Get<AppRedirectWindow>().openStoreButton));
    EXPECT_TRUE(openedUrls().empty());
}

}  // namespace
}  // namespace StockTesting
