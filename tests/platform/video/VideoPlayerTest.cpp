/*
 * Drives a VideoPlayer frame by frame, first against a scripted backend whose clips have a given
 * length or a given error, then against real files decoded by FFmpeg. In the scripted tests the
 * player's three events write into one list, so a single comparison checks both what happened and
 * in which order. A clip opens in the frame after Play, and playing time runs from there at 1/60 s
 * per frame, which the frame counts rely on. The FFmpeg tests write a short two-colour video and
 * tell the decoded frames apart by their colour.
 */
#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/video/ScriptedVideoBackend.h"
#include "support/HeadlessEngine.h"
#include "support/TestVideo.h"

namespace Platform::Testing {
namespace {

class VideoPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The backend belongs to the class, not to one player, so it is set before the component
        // exists and taken away again in TearDown; otherwise the next test would inherit it.
        VideoPlayer::SetBackend(backend);
        player = GameObject::Create("video")->AddComponent<VideoPlayer>();
        player->prepareCompleted.Add([this](VideoPlayer*) { events.push_back("prepared"); });
        player->loopPointReached.Add([this](VideoPlayer*) { events.push_back("end"); });
        // An error is recorded as its bare message, so an expected list can name the reason
        // directly.
        player->errorReceived.Add([this](VideoPlayer*, const std::string& message) { events.push_back(message); });
    }
    void TearDown() override {
        VideoPlayer::SetBackend(nullptr);
        EngineTest::TearDown();
    }

    std::shared_ptr<Video::ScriptedVideoBackend> backend = std::make_shared<Video::ScriptedVideoBackend>();
    VideoPlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PlaysAScriptedClipToItsEndAndStartsOverOnTheNextPlay) {
    // At 60 frames a second, 29 frames make 0.483 s and 30 make 0.5 s, so a length of 0.49 s puts
    // the end exactly in the 30th played frame.
    backend->Script("a.mp4", 0.49);
    player->SetUrl("a.mp4");
    player->Play();
    EXPECT_TRUE(events.empty()) << "the clip opens in the next frame";
    Frame();
    ASSERT_EQ(events, std::vector<std::string>{"prepared"});
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->texture()->width(), Video::ScriptedVideoBackend::kFrameWidth);

    Frames(29);  // 29/60 s played
    EXPECT_TRUE(player->isPlaying());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
    EXPECT_FALSE(player->isPlaying());

    // The clip is still prepared, so no frame goes to opening it and 30 frames are enough to reach
    // the end again.
    player->Play();
    Frames(30);
    EXPECT_EQ(events.back(), "end");
    EXPECT_EQ(events.size(), 3u) << "played again without preparing again";
    EXPECT_EQ(backend->opened().size(), 1u);
}

TEST_F(VideoPlayerTest, StopAndDeactivationGoBackToTheStartWithoutAnEnd) {
    backend->Script("a.mp4", 0.49);
    player->SetUrl("a.mp4");
    player->Play();
    // One frame opens the clip and 19 play it, about 0.32 s, which is short of the end.
    Frames(20);
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->time(), 0);
    player->gameObject()->SetActive(true);
    player->Play();
    // Had deactivation kept the position, 19 and 20 played frames would make 0.65 s and an "end"
    // would show up in the list.
    Frames(20);
    player->Stop();
    // Forty frames are 0.67 s, longer than the whole clip, so a player that was still running
    // would report its end here.
    Frames(40);
    EXPECT_EQ(events, std::vector<std::string>{"prepared"});
}

TEST_F(VideoPlayerTest, AClipThatCannotBeOpenedReportsItsReasonAndStops) {
    backend->ScriptError("bad.mp4", "damaged header");
    player->SetUrl("bad.mp4");
    player->Play();
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"damaged header"});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());

    // The same player takes a new address after a failure. A name the backend has no script for
    // gets the backend's general message instead of a scripted one.
    player->SetUrl("unscripted.mp4");
    player->Play();
    Frame();
    EXPECT_EQ(events.back(), "Cannot open video unscripted.mp4");
}

// Frames of the first half red, of the second half blue.
Color32 RedThenBlue(int frame, int, int) { return frame < 15 ? Color32(220, 30, 30, 255) : Color32(30, 30, 220, 255); }

// Encoded video gives colours back only roughly, hence the tolerance. Red and blue differ by 190
// in two channels, so 40 cannot confuse them.
bool Near(Color32 a, Color32 b) { return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40; }

class FfmpegVideoTest : public EngineTest {};

TEST_F(FfmpegVideoTest, DecodesAFileFrameByFrameAndFromTheStartAgain) {
    const std::string path = (headless().dataFolder() / "clip.mp4").string();
    WriteTestVideo(path, 64, 48, 30, 30, RedThenBlue);
    auto clip = Video::MakeFfmpegBackend()->Open(path);
    EXPECT_EQ(clip->width(), 64);
    EXPECT_EQ(clip->height(), 48);
    EXPECT_NEAR(clip->length(), 1.0, 0.05);

    // FrameAt returns true when it wrote a different picture into the image and false when the one
    // already there still holds. The same image is passed on through all calls for that reason.
    Render::Image frame;
    EXPECT_TRUE(clip->FrameAt(0, frame));
    EXPECT_TRUE(Near(frame.GetPixel(32, 24), Color32(220, 30, 30, 255)));
    // A frame lasts 1/30 s, about 0.033 s, so 0.01 s still lies in frame 0.
    EXPECT_FALSE(clip->FrameAt(0.01, frame)) << "still the first frame";
    // 0.8 s is frame 24, in the blue half; 0.1 s further down is frame 3, in the red half, and
    // lies behind the decoder's position.
    EXPECT_TRUE(clip->FrameAt(0.8, frame));
    EXPECT_TRUE(Near(frame.GetPixel(32, 24), Color32(30, 30, 220, 255)));
    EXPECT_TRUE(clip->FrameAt(0.1, frame)) << "an earlier time starts over";
    EXPECT_TRUE(Near(frame.GetPixel(32, 24), Color32(220, 30, 30, 255)));
    EXPECT_TRUE(clip->FrameAt(5, frame)) << "past the end: the last frame";
    EXPECT_TRUE(Near(frame.GetPixel(32, 24), Color32(30, 30, 220, 255)));
}

TEST_F(FfmpegVideoTest, ThePlayerShowsTheFileInItsTexture) {
    const std::string path = (headless().dataFolder() / "clip.mp4").string();
    WriteTestVideo(path, 64, 48, 30, 30, RedThenBlue);
    // No backend is set in this fixture, so the player opens the file with its default one.
    auto* player = GameObject::Create("video")->AddComponent<VideoPlayer>();
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer*) { ++ends; });
    player->SetUrl(path);
    player->Play();
    Frame();
    ASSERT_TRUE(player->isPrepared());
    EXPECT_TRUE(Near(player->texture()->texture()->image().GetPixel(10, 10), Color32(220, 30, 30, 255)));
    // 45 frames are 0.75 s, about frame 22 and so blue. The 20 after them bring the time to 1.08
    // s, just past the clip's one second, where the end must be reported once.
    Frames(45);
    EXPECT_TRUE(Near(player->texture()->texture()->image().GetPixel(10, 10), Color32(30, 30, 220, 255)));
    Frames(20);
    EXPECT_EQ(ends, 1);
}

TEST_F(FfmpegVideoTest, RefusesDamagedFilesAndAddressesOfOtherProtocols) {
    const auto folder = headless().dataFolder();
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the backend opens the file.
    std::ofstream(folder / "garbage.mp4") << std::string(4096, 'x');
    for (const std::string& url : {(folder / "garbage.mp4").string(), (folder / "missing.mp4").string(),
                                  std::string("http://127.0.0.1:1/clip.mp4"), "concat:" + (folder / "garbage.mp4").string()}) {
        EXPECT_THROW(Video::MakeFfmpegBackend()->Open(url), Exception) << url;
    }
}

}  // namespace
}  // namespace Platform::Testing
