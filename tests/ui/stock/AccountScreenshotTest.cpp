// The account window, its cloud save pop-up and the leaderboard window drawn by the desktop's renderer to PNG files
// in the build tree (account/<scene>.png) for a person to look at, over a stand-in for the game (a sky above the
// ground), each checked at two pixels: the white panel, and the sky dimmed by the backdrop.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "ui/stock/CloudManagerWindow.h"
#include "ui/stock/LeaderboardWindow.h"
#include "ui/stock/SyncCloudSaveWindowPopUp.h"

namespace AccountTesting {
namespace {

// A round picture of one colour, as a downloaded avatar.
Platform::Texture2D* Avatar(Platform::Color32 color) {
    constexpr int size = 64;
    Platform::Render::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The middle of 64 pixels numbered 0 to 63 is 31.5, between pixels 31 and 32. Pixel
            // (1, 31) is about 30.5 away and gets the colour; the corner (0, 0) is about 44.5 away
            // and stays as the new image had it.
            const float dx = static_cast<float>(x) - 31.5f;
            const float dy = static_cast<float>(y) - 31.5f;
            if (std::sqrt(dx * dx + dy * dy) <= 31.5f) image.SetPixel(x, y, color);
        }
    Platform::Texture2D* texture = Platform::Texture2D::Create(size, size);
    texture->texture()->SetImage(std::move(image));
    return texture;
}

class AccountScreenshotTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        MakeStandInGame();
    }

    // The last field, the sync callback, stays empty because no scene here chooses a save.
    CloudManagerWindow::Args Args() { return {&cloud(), &facebookLink(), CloudSaveType::Of<TestSave>(), {}}; }

    // The position must fall on bare white panel in that scene. A layout change that puts text or
    // a button there needs a new position, not a new colour.
    void Check(const std::string& name, int panelX, int panelY) {
        SCOPED_TRACE(name);
        ExpectPanelOverDimmedSky(Screenshot(name), panelX, panelY);
    }
};

TEST_F(AccountScreenshotTest, TheAccountWindowInItsStates) {
    windows().Show<CloudManagerWindow, CloudManagerWindow::Args>(Args());
    Settle();
    Check("account-login", 70, 640);
    windows().HideAll();
    Settle();

    cloud().LogIn("Ada Lovelace");
    // Setting the fake's fields raises no login event, which is why the link button's handler is
    // called by hand below, once the window is up.
    facebookLink().linked = true;
    facebookLink().profile = MakeFacebookProfile(Promise<std::string>::Resolved("Ada L."));
    windows().Show<CloudManagerWindow, CloudManagerWindow::Args>(Args());
    Settle();
    Get<CloudManagerWindow>().linkFacebookButton->CloudManager_OnLogin();
    Step();
    Check("account-online", 70, 640);
    windows().HideAll();
    Settle();

    // The profile of the online scene is kept and only the connection drops, which is what
    // separates the offline look from the login panel.
    cloud().connected.SetValue(false);
    windows().Show<CloudManagerWindow, CloudManagerWindow::Args>(Args());
    Settle();
    Check("account-offline", 70, 640);
    Platform::Testing::ClickOn(Get<CloudManagerWindow>().connectButton.get());
    // The login stays unanswered until after the picture, so the window holds its loading look for
    // as long as the test needs it.
    Step(3);
    Check("account-connecting", 70, 640);
    cloud().AnswerLogin(CloudActionResult::Timeout);
    Settle();
    Check("account-error", 70, 500);
    windows().HideAll();
    Settle();

    auto save = std::make_shared<TestSave>();
    save->keys = {"Level", "Coins", "Best score"};
    save->values = {"12", "4,250", "98,400"};
    // 3 * 3600 = 10800 seconds, so three hours before the server clock.
    save->savedAt = Now() - 3 * 3600;
    windows().Show<SyncCloudSaveWindowPopUp, std::shared_ptr<ICloudSave>, bool>(save);
    Settle();
    Check("account-cloud-save", 70, 640);
}

TEST_F(AccountScreenshotTest, TheLeaderboardWindowWithItsRowsAndWhileItLoads) {
    const auto weeklyBoard = std::make_shared<FakeLeaderboard>("Weekly");
    // The reference stays valid because weeklyBoard keeps its share of the board until the test
    // ends.
    FakeLeaderboard& weekly = *weeklyBoard;
    const std::vector<std::shared_ptr<ILeaderboard>> boards = {weeklyBoard,
                                                               std::make_shared<FakeLeaderboard>("All time")};
    windows().Show<LeaderboardWindow, std::vector<std::shared_ptr<ILeaderboard>>>(boards);
    Settle();
    Check("leaderboard-loading", 70, 400);

    const Platform::Color32 colours[] = {{231, 76, 60, 255},  {52, 152, 219, 255}, {46, 204, 113, 255},
                                         {155, 89, 182, 255}, {241, 196, 15, 255}, {26, 188, 156, 255}};
    weekly.AnswerEntries(40);
    int i = 0;
    for (const ILeaderboard::Entry& row : weekly.GetPlayers()) {
        // Six colours go round the 40 rows: rows 0, 6 and 12 share the first one.
        const Platform::Color32 colour = colours[i++ % 6];
        row->SetAvatar(Promise<Platform::Texture2D*>::Resolved(Avatar(colour)));
    }
    const char* names[] = {"Grace", "Alan", "Edsger", "Barbara", "Donald", "Frances", "Niklaus", "Ken", "Dennis"};
    // Names the first nine rows only, so the board must have been answered with at least nine
    // entries before this runs.
    for (std::size_t n = 0; n < std::size(names); ++n) weekly.GetPlayers()[n]->SetDisplayName(names[n]);
    weekly.GetPlayers()[0]->SetScore(BigNumber(1250000));
    weekly.GetPlayers()[1]->SetScore(BigNumber(987000));
    weekly.GetPlayers()[2]->SetScore(BigNumber(45210));
    // Names, scores and avatars were set after the entries had been answered, so the board is
    // displayed again to put them on the rows.
    Get<LeaderboardWindow>().DisplayLeaderboard(&weekly);
    weekly.AnswerPlayerEntry("Ada (you)", 128);
    Settle();
    Check("leaderboard", 70, 400);
}

}  // namespace
}  // namespace AccountTesting
