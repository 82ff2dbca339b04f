#pragma once

// The recommended-games block against a promotion API on 127.0.0.1: the server checks the address, the key and the
// accepted type and answers on its own threads; logos and videos come from it too. Videos play through the scripted
// backend unless a test installs another.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "monetization/promo/Models.h"
#include "monetization/promo/RecommendedGamesBlock.h"
#include "monetization/promo/RecommendedGamesService.h"
#include "platform/video/ScriptedVideoBackend.h"
#include "support/LocalHttpServer.h"
#include "support/UiTest.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {

inline constexpr const char* kApiKey = "0123456789abcdef0123456789ABCDEF";
inline constexpr const char* kGamesPath = "/api/v1/games/com.example.tower";

// One advert as the server describes it; its logo and video are served at /logo/<id>.png and /video/<id>.mp4.
struct AdvertSpec {
    int id = 1;
    std::string title;
    std::string googlePlayUrl;
    std::string video;
    // Empty: the SHA-1 of `video`, upper case.
    std::string videoHash;
};

std::string Sha1Of(const std::string& bytes);
// A small PNG picture, as bytes.
std::string LogoPng(Platform::Color32 colour);

class PromoTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The promotion API's settings in the data folder's deployment.env; an address ending without "/".
    void Configure(const std::string& apiUri, const std::string& key = kApiKey);
    // The answer of the games route.
    void Answer(std::string body, int status = 200, std::string contentType = "application/json");
    // A successful answer with these adverts; their videos are served and scripted to last `seconds`.
    void AnswerAdverts(const std::vector<AdvertSpec>& adverts, double seconds = 1000);
    // Builds the block on a full-screen canvas.
    RecommendedGamesService* MakeBlock(bool showOnStart = true);
    // Runs frames until the condition holds (at most 5 s of real time); false if it never did.
    bool FramesUntil(const std::function<bool()>& condition);
    // Runs frames until the block is ready or its start was logged as failed.
    bool StartBlock(RecommendedGamesService* block);

    std::filesystem::path DataFolder() { return headless().dataFolder(); }
    std::string CachedPath(const std::string& hash) { return (DataFolder() / (hash + ".mp4")).string(); }
    const std::string& Title(RecommendedGamesService* block) { return block->gameView->name->text(); }
    bool Shown(RecommendedGamesService* block) { return block->gameView->gameObject()->activeSelf(); }

    Platform::Testing::LocalHttpServer server;
    std::shared_ptr<Platform::Video::ScriptedVideoBackend> videos =
        std::make_shared<Platform::Video::ScriptedVideoBackend>();
    // Hold the games answer until server.Release().
    std::atomic<bool> holdAnswer{false};
    std::atomic<bool> headersMatched{true};
    std::mutex answerLock;
    std::string answerBody;
    int answerStatus = 200;
    std::string answerType = "application/json";
    std::map<int, std::string> videoBodies;
    std::thread::id serverThread;
    Platform::RectTransform* screen = nullptr;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
