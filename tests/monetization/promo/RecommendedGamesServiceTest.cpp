/*
 * Runs the block from its settings to its rotation against the fixture's server and checks what a
 * player would see: title, logo, visibility, opened pages and log lines. Most tests set the
 * answer, build the block, wait in StartBlock and then let scripted videos end to move the
 * rotation on. Where the order of events matters, the server holds the answer so that the test can
 * act in the middle of the start. Waiting for a video's end works only after CountEnds has
 * subscribed to the view.
 */
#include "monetization/promo/RecommendedGamesService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "monetization/promo/PromoFixture.h"
#include "platform/engine/GameObject.h"
#include "support/UiTest.h"
#include "support/Wait.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {
namespace {

using Platform::LogType;
using Platform::Testing::ClickOn;

// Their order is the rotation's order, and the ids select the logo and video addresses. The video
// texts need not be real clips, because the scripted backend goes by the cached path and the
// scripted length.
const std::vector<AdvertSpec> kThree = {
    {1, "Orbit Dash", "https://store.example/orbit", "video one", ""},
    {2, "Pocket Farm", "https://store.example/farm", "video two", ""},
    {3, "Rune Smith", "https://store.example/runes", "video three", ""},
};

// Adds a count of video ends to the fixture, along with the thread on which each was reported.
class RecommendedGamesServiceTest : public PromoTest {
protected:
    // Runs frames until the block's video has ended once more; false if it never did.
    bool UntilVideoEnds(RecommendedGamesService* block) {
        // Compared with the count at the call, so ends that happened earlier do not satisfy the
        // wait.
        const int before = ends;
        const bool ended = FramesUntil([&] { return ends > before; });
        Frames(2);  // the next advert is prepared
        // An end alone is not enough: a clip must be playing again afterwards, be it the next
        // advert's or the same one's.
        return ended && block->gameView->videoService->IsPlaying();
    }
    // Call it once per block. A second subscription would count each end twice, and without the
    // first UntilVideoEnds runs into its time limit.
    void CountEnds(RecommendedGamesService* block) {
        block->gameView->VideoEnded().Add([this] {
            ++ends;
            endThreads.push_back(std::this_thread::get_id());
        });
    }

    int ends = 0;
    std::vector<std::thread::id> endThreads;
};

TEST_F(RecommendedGamesServiceTest, ShowsTheSecondAdvertFirstAndMovesOnAtEachVideoEnd) {
    AnswerAdverts(kThree, 1.0);
    RecommendedGamesService* block = MakeBlock();
    std::vector<std::thread::id> prepareThreads;
    // Subscribed before the start, so that the first clip's preparation is recorded too.
    block->gameView->PrepareCompleted().Add([&] { prepareThreads.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(StartBlock(block));
    CountEnds(block);

    ASSERT_TRUE(block->IsReady());
    EXPECT_TRUE(Shown(block));
    EXPECT_EQ(Title(block), "Pocket Farm");
    EXPECT_EQ(block->gameView->description->text(), "About Pocket Farm");
    ASSERT_NE(block->gameView->logo->sprite(), nullptr);
    EXPECT_EQ(block->gameView->logo->sprite()->texture()->width(), 96);
    // The player gets the cached file, named after the hash of its bytes, and not the server's
    // address.
    EXPECT_EQ(block->gameView->videoService->ClipUrl(), CachedPath(Sha1Of("video two")));

    // The rotation starts at the second advert, so it reaches the third, wraps round to the first
    // and comes back to the second.
    for (const char* next : {"Rune Smith", "Orbit Dash", "Pocket Farm"}) {
        ASSERT_TRUE(UntilVideoEnds(block)) << next;
        EXPECT_EQ(Title(block), next);
    }

    // The request: the address, the key and the accepted type (the server refuses any other), on its own thread.
    EXPECT_TRUE(headersMatched);
    // Three changes of advert later there is still one request: the rotation works from the list
    // it already has.
    EXPECT_EQ(server.RequestCount(kGamesPath), 1u);
    EXPECT_NE(serverThread, std::this_thread::get_id());
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(prepareThreads.empty());
    for (const auto& id : prepareThreads) EXPECT_EQ(id, std::this_thread::get_id());
    for (const auto& id : endThreads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(RecommendedGamesServiceTest, ShowAndHideFromTheGameDoNotMoveTheRotation) {
    AnswerAdverts(kThree, 1.0);
    RecommendedGamesService* block = MakeBlock();
    CountEnds(block);
    ASSERT_TRUE(StartBlock(block));
    block->Hide();
    EXPECT_FALSE(Shown(block));
    // Long enough for the one-second clip to end if hiding did not stop it.
    Frames(150);
    EXPECT_EQ(ends, 0) << "a hidden video does not run on";
    block->Show();
    // Showing a block that is already visible must change nothing, so the title stays at the
    // second advert.
    block->Show();
    EXPECT_TRUE(Shown(block));
    EXPECT_EQ(Title(block), "Pocket Farm");
    ASSERT_TRUE(UntilVideoEnds(block));
    EXPECT_EQ(Title(block), "Rune Smith");
}

TEST_F(RecommendedGamesServiceTest, OneAdvertReplaysAfterEachEnd) {
    AnswerAdverts({kThree[0]}, 0.5);
    RecommendedGamesService* block = MakeBlock();
    CountEnds(block);
    ASSERT_TRUE(StartBlock(block));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(UntilVideoEnds(block));
        EXPECT_EQ(Title(block), "Orbit Dash");
    }
    // Three rounds with one opened clip: with a single advert the next one is the same, and it is
    // replayed without being opened again.
    EXPECT_EQ(videos->opened().size(), 1u) << "the same clip plays again";
}

TEST_F(RecommendedGamesServiceTest, ATouchOpensTheCurrentAdvertsStorePageUnlessItHasNone) {
    std::vector<AdvertSpec> adverts = kThree;
    // Empties the third advert's address, the one that follows the first shown.
    adverts[2].googlePlayUrl.clear();
    AnswerAdverts(adverts, 1.0);
    RecommendedGamesService* block = MakeBlock();
    CountEnds(block);
    ASSERT_TRUE(StartBlock(block));
    EXPECT_TRUE(ClickOn(block->gameView->gameObject()));
    // The card takes the touches of the whole block, over its logo and video too.
    Platform::Testing::ClickAt(Platform::Testing::ScreenCentreOf(block->gameView->logo->gameObject()));
    Platform::Testing::ClickAt(Platform::Testing::ScreenCentreOf(block->gameView->videoService->gameObject()));
    // One entry for each of the three touches: on the card, the logo and the video.
    EXPECT_EQ(openedUrls(), std::vector<std::string>(3, "https://store.example/farm"));
    ASSERT_TRUE(UntilVideoEnds(block));
    ASSERT_EQ(Title(block), "Rune Smith");
    ClickOn(block->gameView->gameObject());
    // Still the three from before, although the card was touched again with the third advert
    // showing.
    EXPECT_EQ(openedUrls().size(), 3u) << "an empty address opens nothing";
}

TEST_F(RecommendedGamesServiceTest, NothingShowsOrOpensBeforeTheBlockIsReady) {
    AnswerAdverts(kThree, 1.0);
    // Set before the block exists; otherwise its request could be answered before the test looks.
    holdAnswer = true;
    RecommendedGamesService* block = MakeBlock();
    block->Show();
    EXPECT_FALSE(Shown(block));
    // One held request means that the block has sent it and is waiting, the state the following
    // checks need.
    ASSERT_TRUE(FramesUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_TRUE(block->IsInitialized());
    EXPECT_FALSE(block->IsReady());
    block->Show();
    // Must not move the rotation either: the title at the end is still the second advert's, where
    // a counted step would have given "Rune Smith".
    block->NextGame();
    block->OpenStorePage();
    EXPECT_FALSE(Shown(block));
    EXPECT_TRUE(openedUrls().empty());

    server.Release();
    ASSERT_TRUE(StartBlock(block));
    EXPECT_TRUE(Shown(block));
    EXPECT_EQ(Title(block), "Pocket Farm");
}

TEST_F(RecommendedGamesServiceTest, WithoutShowBannerOnStartTheGameShowsTheReadyBlock) {
    AnswerAdverts(kThree, 1.0);
    RecommendedGamesService* block = MakeBlock(false);
    ASSERT_TRUE(StartBlock(block));
    ASSERT_TRUE(block->IsReady());
    // The start ends ready but hidden, since the flag passed to MakeBlock was false; the game's
    // own call then shows the same first advert.
    EXPECT_FALSE(Shown(block));
    block->Show();
    EXPECT_TRUE(Shown(block));
    EXPECT_EQ(Title(block), "Pocket Farm");
}

TEST_F(RecommendedGamesServiceTest, APlayerErrorHidesTheViewWithOneErrorLine) {
    AnswerAdverts(kThree, 1.0);
    // Scripted after AnswerAdverts, which scripts the same path with a length. "video two" belongs
    // to the advert shown first, so the error strikes at the start.
    videos->ScriptError(CachedPath(Sha1Of("video two")), "moov atom not found");
    RecommendedGamesService* block = MakeBlock();
    ASSERT_TRUE(StartBlock(block));
    ASSERT_TRUE(block->IsReady());
    Frames(3);
    EXPECT_FALSE(Shown(block));
    // The whole list is compared, so a repeated line or a second error would fail the test.
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Recommended games: the video cannot be played: moov atom not found"});
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
}

TEST_F(RecommendedGamesServiceTest, WithoutSettingsTheBlockStaysHiddenWithOneLineThatNamesNoValue) {
    struct Case {
        const char* name;
        std::string file;
        std::string line;
    };
    // Exactly 32 characters long, so it passes on length and is refused for its characters. The
    // short key is the reverse: valid digits, but eight of them.
    const std::string badKey = "RecommendedGamesKeyThatIsNotHex!";
    const std::vector<Case> cases = {
        {"none", "", "Recommended games are off: TOWER_PROMO_API_URI and TOWER_PROMO_API_KEY are not set"},
        {"short key", "TOWER_PROMO_API_URI=" + server.Url("/") + "\nTOWER_PROMO_API_KEY=0123abcd\n",
         "Recommended games are off: TOWER_PROMO_API_KEY is not 32 hexadecimal digits"},
        {"bad key", "TOWER_PROMO_API_URI=" + server.Url("/") + "\nTOWER_PROMO_API_KEY=" + badKey + "\n",
         "Recommended games are off: TOWER_PROMO_API_KEY is not 32 hexadecimal digits"},
        {"file address", "TOWER_PROMO_API_URI=file:///etc/\nTOWER_PROMO_API_KEY=" + std::string(kApiKey) + "\n",
         "Recommended games are off: TOWER_PROMO_API_URI is not an http or https address"},
    };
    // A good answer is ready, so the count of zero requests at the end shows that the block never
    // asked, not that asking failed.
    AnswerAdverts(kThree);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects a single entry, so the lines of the case before have to go first.
        log().Clear();
        std::ofstream(DataFolder() / "deployment.env") << c.file;
        RecommendedGamesService* block = MakeBlock();
        Frames(5);
        EXPECT_EQ(log().Entries().size(), 1u);
        // The exact text is compared, which also proves that neither the key nor the address from
        // the file appears in it.
        EXPECT_EQ(log().Messages(LogType::Warning), std::vector<std::string>{c.line});
        EXPECT_FALSE(block->IsReady());
        EXPECT_FALSE(Shown(block));
        // Removes the block before the next case writes its settings, so that one block is at work
        // at a time.
        Platform::Object::Destroy(block->gameObject());
    }
    EXPECT_EQ(server.RequestCount(kGamesPath), 0u);
}

TEST_F(RecommendedGamesServiceTest, AnAddressWithoutItsFinalSlashGetsOne) {
    std::string address = server.Url("/");
    address.pop_back();
    Configure(address);
    AnswerAdverts({kThree[0]});
    RecommendedGamesService* block = MakeBlock();
    // The server answers at the full games path, so becoming ready already shows that the address
    // was joined correctly; the check of ApiUrl then pins the slash itself.
    ASSERT_TRUE(StartBlock(block));
    EXPECT_TRUE(block->IsReady());
    EXPECT_EQ(RecommendedGamesService::ApiUrl(), server.Url("/api/v1/"));
}

TEST_F(RecommendedGamesServiceTest, ABlockDestroyedDuringItsStartStopsThere) {
    AnswerAdverts(kThree, 1.0);
    holdAnswer = true;
    RecommendedGamesService* block = MakeBlock();
    ASSERT_TRUE(FramesUntil([&] { return server.HeldCount() == 1; }));
    Platform::Object::Destroy(block->gameObject());
    // A frame passes between the destruction and the release, so the answer comes in for a block
    // that is already gone.
    Frame();
    server.Release();
    // The condition never holds, so this simply runs frames for 200 ms. Something that must not
    // happen can be ruled out only after it has had time to happen.
    Platform::Testing::WaitUntil([&] {
        Frame();
        return false;
    }, std::chrono::milliseconds(200));
    EXPECT_EQ(server.RequestCount("/logo/1.png"), 0u) << "the fill never starts";
    EXPECT_EQ(log().Count(LogType::Error) + log().Count(LogType::Exception), 0u);
}

}  // namespace
}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
