// The recommended-games block in the game scene, against a promotion API on 127.0.0.1 that serves one advert with its
// logo and a promotion clip, played by the desktop's decoder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameSceneFixture.h"
#include "monetization/promo/Models.h"
#include "monetization/promo/RecommendedGameView.h"
#include "monetization/promo/RecommendedGamesService.h"
#include "monetization/promo/RecommendedGamesSettings.h"
#include "monetization/promo/VideoService.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/engine/ui/Screen.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/Http.h"
#include "platform/render/Image.h"
#include "platform/video/VideoPlayer.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshot.h"
#include "support/TestVideo.h"
#include "support/Wait.h"

namespace TowerGame {
namespace {

namespace fs = std::filesystem;
namespace Promo = Plugins::RecommendedGamesBlock::Scripts;
using Platform::Color32;

// The stub's games route compares the Api-Key header with this value, and SetUp puts the same
// value in the environment for the game to send. A request with another key, or with none, gets a
// bare 401 and no advert.
constexpr const char* kKey = "00112233445566778899aabbccddeeff";

std::string Bytes(const fs::path& file) {
    const auto bytes = Platform::Files::ReadAllBytes(file);
    return {bytes.begin(), bytes.end()};
}

// A racing stripe game's clip: a road that scrolls under a car.
Color32 RoadPicture(int frame, int x, int y) {
    // The sine keeps the car's centre between 150 and 330, so with its half-width of 28 it reaches
    // from 122 to 358 at the widest and stays on the road between 90 and 390. The car is tested
    // before the stripes so that it covers them when it crosses the middle.
    const int carX = 240 + static_cast<int>(90 * std::sin(frame / 9.0));
    if (std::abs(x - carX) < 28 && y > 170 && y < 235) return Color32(235, 60, 70, 255);
    if (x < 90 || x > 390) return Color32(70, 170, 90, 255);
    // Each 60 rows hold 30 white ones, and the frame shifts them by 8 toward smaller y: in frame 0
    // rows 0 to 29 are white, in frame 1 rows 0 to 21 and 52 to 81.
    if (std::abs(x - 240) < 6 && (y + frame * 8) % 60 < 30) return Color32(250, 250, 250, 255);
    return Color32(70, 74, 84, 255);
}

class GameRecommendedGamesTest : public Testing::GameSceneTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side from overwriting
        // each other's files. The folder can go again before the server starts, because the
        // handlers answer from the strings read here.
        const fs::path scratch = fs::temp_directory_path() / ("tower-promo-game-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        Platform::Testing::WriteTestVideo((scratch / "clip.mp4").string(), 480, 270, 30, 30, RoadPicture);
        video = Bytes(scratch / "clip.mp4");
        Platform::Render::Image logo(96, 96, Color32(235, 60, 70, 255));
        for (int y = 30; y < 66; ++y) {
            for (int x = 30; x < 66; ++x) logo.SetPixel(x, y, Color32(255, 255, 255, 255));
        }
        Platform::Render::WritePng(logo, (scratch / "logo.png").string());
        logoPng = Bytes(scratch / "logo.png");
        fs::remove_all(scratch);

        // The handlers run on the server's own threads, so the clip and the logo are filled before
        // Start and only read afterwards. The answer is built per request because its links need
        // the address of the running server.
        server.server().Get(R"(/api/v1/games/.+)", [this](const httplib::Request& request, httplib::Response& res) {
            if (request.get_header_value("Api-Key") != kKey) {
                res.status = 401;
                return;
            }
            res.set_content(Answer(), "application/json");
        });
        server.server().Get("/logo.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(logoPng, "image/png");
        });
        server.server().Get("/clip.mp4", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(video, "video/mp4");
        });
        server.Start();
        ::setenv(std::string(Promo::RecommendedGamesSettings::kUriName).c_str(), server.Url("/").c_str(), 1);
        ::setenv(std::string(Promo::RecommendedGamesSettings::kKeyName).c_str(), kKey, 1);
        // The client and the two variables are in place before the base SetUp boots the scene, so
        // that whatever the game asks for while starting already goes to the stub.
        Platform::Net::Http::SetClient(std::make_shared<Platform::Net::CurlHttpClient>());
        Platform::VideoPlayer::SetBackend(nullptr);
        GameSceneTest::SetUp();
        Platform::Screen::SetSize(540, 960);
    }
    // Runs in the reverse order of SetUp: the scene ends while its client, settings and server are
    // still there.
    void TearDown() override {
        GameSceneTest::TearDown();
        Platform::Net::Http::SetClient(nullptr);
        ::unsetenv(std::string(Promo::RecommendedGamesSettings::kUriName).c_str());
        ::unsetenv(std::string(Promo::RecommendedGamesSettings::kKeyName).c_str());
        // Members are destroyed in reverse order, so the two strings would go before the server;
        // stopping it here ends the handlers that read them.
        server.Stop();
    }

    std::string Answer() const {
        Promo::Models::GameResponseModel answer;
        answer.Success = true;
        answer.Game.emplace();
        answer.Game->Title = "Tower";
        Promo::Models::GameModel advert;
        advert.ID = 7;
        advert.Title = "Lane Racer";
        advert.Description = "Swerve through the traffic and race to the finish. Free to play!";
        advert.GooglePlayUrl = "https://store.example/lane-racer";
        advert.Image = server.Url("/logo.png");
        advert.Video = server.Url("/clip.mp4");
        // Hashed from the very bytes that the clip route serves, so a change to the picture or its
        // encoding can't leave the hash behind.
        advert.VideoHash = Platform::Crypto::ToHexLower(Platform::Crypto::Sha1(Platform::Crypto::AsBytes(video)));
        answer.Game->Adverts.push_back(advert);
        return Platform::Json::ToJson(answer);
    }
    Promo::RecommendedGamesService& block() { return *game().recGameService; }
    bool BlockShown() { return block().gameView->gameObject()->activeInHierarchy(); }

    Platform::Testing::LocalHttpServer server;
    std::string video;
    std::string logoPng;
};

TEST_F(GameRecommendedGamesTest, ShownOnTheStartScreenHiddenInPlayAndShownAgainAtTheNextLevel) {
    // The downloads take real time over a socket while the game moves only by frames, so each poll
    // runs one.
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return block().IsReady();
    }));
    Frames(30);
    ASSERT_TRUE(BlockShown());
    ASSERT_TRUE(block().gameView->videoService->IsPlaying());
    Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/game/play-recommended-games.png", 540, 960);

    StartPlaying();
    EXPECT_FALSE(BlockShown());
    // StartPlaying leaves the pointer down. It is let go before Load, whose own frame would
    // otherwise see a press on the new level's start screen.
    Release();
    Load(1, 1);
    EXPECT_TRUE(BlockShown());
}

}  // namespace
}  // namespace TowerGame
