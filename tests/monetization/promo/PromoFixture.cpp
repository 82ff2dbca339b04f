/*
 * Sets up a promotion API on a local server and points the block's settings at it. The test thread
 * stores the answer and the video bodies, and the route handlers read them on the server's
 * threads, so both sides take answerLock. A test calls AnswerAdverts or Answer first, then
 * MakeBlock, then StartBlock, which runs frames until the start has ended one way or the other.
 * Adverts, served files and scripted clips are tied together by the advert's id and by the hash
 * that names the cached video.
 */
#include "monetization/promo/PromoFixture.h"

#include <cstdlib>
#include <fstream>

#include "monetization/promo/RecommendedGamesSettings.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/Http.h"
#include "platform/render/Image.h"
#include "platform/video/VideoPlayer.h"
#include "support/Wait.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {

namespace Net = Platform::Net;
using Platform::Color32;

std::string Sha1Of(const std::string& bytes) {
    // The hash also names the cached file through CachedPath, so its upper case has to match the
    // name the block uses wherever file names are case-sensitive.
    std::string hex = Platform::Crypto::ToHexLower(Platform::Crypto::Sha1(Platform::Crypto::AsBytes(bytes)));
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string LogoPng(Color32 colour) {
    Platform::Render::Image image(96, 96, colour);
    for (int y = 28; y < 68; ++y) {
        for (int x = 28; x < 68; ++x) {
            // A white disc of radius 20 about (48, 48), which the loops' 28 to 67 just enclose.
            // The comparison is strict: (28, 48) gives 400 and keeps the background, (67, 48)
            // gives 361 and turns white.
            if ((x - 48) * (x - 48) + (y - 48) * (y - 48) < 400) image.SetPixel(x, y, Color32(255, 255, 255, 255));
        }
    }
    // The process id keeps test programs that run side by side apart, and the red value separates
    // the logos, whose red differs by id.
    const auto path = std::filesystem::temp_directory_path() /
                      ("promo-logo-" + std::to_string(::getpid()) + "-" + std::to_string(colour.r) + ".png");
    Platform::Render::WritePng(image, path.string());
    const auto bytes = Platform::Files::ReadAllBytes(path);
    std::filesystem::remove(path);
    return std::string(bytes.begin(), bytes.end());
}

// Both variables are cleared before anything else, so that values from the surrounding shell do
// not mix with the settings file written below.
void PromoTest::SetUp() {
    ::unsetenv(std::string(RecommendedGamesSettings::kUriName).c_str());
    ::unsetenv(std::string(RecommendedGamesSettings::kKeyName).c_str());
    UiTest::SetUp();
    Platform::VideoPlayer::SetBackend(videos);
    Net::Http::SetClient(std::make_shared<Net::CurlHttpClient>());

    auto& s = server.server();
    s.Get(kGamesPath, [this](const httplib::Request& req, httplib::Response& res) {
        {
            // This lock ends before the possible wait further down. Held across it, it would block
            // a test that calls Answer while the request is waiting.
            std::lock_guard lock(answerLock);
            serverThread = std::this_thread::get_id();
        }
        // A wrong header gives a 401 with an HTML page and also clears headersMatched, so a test
        // can tell a bad request from a block that failed for another reason.
        if (req.get_header_value("Api-Key") != kApiKey || req.get_header_value("Accept") != "application/json") {
            headersMatched = false;
            res.status = 401;
            res.set_content("<html><body>Unauthorized</body></html>", "text/html");
            return;
        }
        // The answer is read after the wait, so what a test sets while the request is held is what
        // gets sent. If AwaitRelease returns false, the handler leaves without filling in a body.
        if (holdAnswer && !server.AwaitRelease()) return;
        std::lock_guard lock(answerLock);
        res.status = answerStatus;
        res.set_content(answerBody, answerType);
    });
    s.Get(R"(/logo/(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
        const int id = std::stoi(req.matches[1]);
        // The red channel tells the logos apart: ids 1, 2 and 3 give 40, 80 and 120. From id 7 on,
        // 280 no longer fits in a byte and wraps to 24.
        res.set_content(LogoPng(Color32(static_cast<std::uint8_t>(40 * id), 120, 200, 255)), "image/png");
    });
    s.Get(R"(/video/(\d+)\.mp4)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(answerLock);
        const auto it = videoBodies.find(std::stoi(req.matches[1]));
        if (it == videoBodies.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "video/mp4");
    });
    // The routes are in place before the server starts, and the settings take its address
    // afterwards.
    server.Start();
    Configure(server.Url("/"));

    screen = MakeCanvas()->GetComponent<Platform::RectTransform>();
}

void PromoTest::TearDown() {
    // The client and the backend were installed through static calls and would outlive this test,
    // so they are taken out here. The server stops last, after the base class has finished its own
    // teardown.
    Net::Http::SetClient(nullptr);
    Platform::VideoPlayer::SetBackend(nullptr);
    UiTest::TearDown();
    server.Stop();
}

void PromoTest::Configure(const std::string& apiUri, const std::string& key) {
    // Opening the stream empties the file, so a second call replaces the earlier settings. The
    // comment line and the spaces around the key's "=" make the settings reader cope with both.
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(DataFolder() / "deployment.env") << "# the promotion API\n"
                                                   << RecommendedGamesSettings::kUriName << "=" << apiUri << "\n"
                                                   << RecommendedGamesSettings::kKeyName << " = " << key << "\n";
}

void PromoTest::Answer(std::string body, int status, std::string contentType) {
    // Body, status and type change under one lock, so a handler cannot send a new body with an old
    // status.
    std::lock_guard lock(answerLock);
    answerBody = std::move(body);
    answerStatus = status;
    answerType = std::move(contentType);
}

void PromoTest::AnswerAdverts(const std::vector<AdvertSpec>& adverts, double seconds) {
    Models::GameResponseModel response;
    response.Success = true;
    response.Game.emplace();
    response.Game->Title = "Tower";
    for (const AdvertSpec& spec : adverts) {
        Models::GameModel advert;
        advert.ID = spec.id;
        advert.Title = spec.title;
        advert.Description = "About " + spec.title;
        advert.GooglePlayUrl = spec.googlePlayUrl;
        advert.Image = server.Url("/logo/" + std::to_string(spec.id) + ".png");
        advert.Video = server.Url("/video/" + std::to_string(spec.id) + ".mp4");
        // An explicit hash may differ from that of the served bytes; an empty one is computed from
        // them.
        advert.VideoHash = spec.videoHash.empty() ? Sha1Of(spec.video) : spec.videoHash;
        response.Game->Adverts.push_back(advert);
        {
            std::lock_guard lock(answerLock);
            videoBodies[spec.id] = spec.video;
        }
        // The script is keyed by the path the clip will have in the cache, not by its address on
        // the server.
        videos->Script(CachedPath(advert.VideoHash), seconds);
    }
    // The answer is set last, when the videos it names are already stored and scripted.
    Answer(Platform::Json::ToJson(response));
}

RecommendedGamesService* PromoTest::MakeBlock(bool showOnStart) {
    return RecommendedGamesBlock::Create(screen, showOnStart);
}

bool PromoTest::FramesUntil(const std::function<bool()>& condition) {
    return Platform::Testing::WaitUntil([&] {
        // The frame comes before the check, so even a condition that already holds costs one
        // frame.
        Frame();
        return condition();
    });
}

bool PromoTest::StartBlock(RecommendedGamesService* block) {
    // True means the start has ended, not that it succeeded, so callers check IsReady as well. The
    // counts cover the whole log: an error, warning or exception from before the call settles it
    // after the first frame.
    const bool settled = FramesUntil([&] {
        return block->IsReady() || log().Count(Platform::LogType::Error) > 0 ||
               log().Count(Platform::LogType::Warning) > 0 || log().Count(Platform::LogType::Exception) > 0;
    });
    // The start goes on in the next drain: the view is set up and shown there.
    Frames(2);
    return settled;
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
