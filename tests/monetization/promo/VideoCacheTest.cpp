/*
 * Checks where the block gets an advert's video from: a file already in the data folder whose
 * SHA-1 matches the advert's hash, or a download saved under the hash. Each case writes its files
 * first, then announces the advert, scripts the player for the expected path and starts the block.
 * The path, the request count and the file's content are compared afterwards. The last test covers
 * hashes that must be refused before they can become a file name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "monetization/promo/GameDataRepository.h"
#include "monetization/promo/PromoFixture.h"
#include "platform/files/Files.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {
namespace {

namespace fs = std::filesystem;
using Platform::LogType;

const std::string kVideo = "the promotion video's bytes";

struct CacheCase {
    const char* name;
    // Files put in the data folder before the start: name (with "<hash>" for the video's checksum) and content.
    std::vector<std::pair<std::string, std::string>> files;
    // Gives the advert's hash in lower case, while the checksum computed from a file is in upper
    // case.
    bool lowerCaseHash = false;
    // The file the advert plays, under the data folder; "<hash>" as above.
    std::string played;
    bool downloads = false;
};

// Replaces the first placeholder, whose length is the 6 in the call. "<hash>.mp4" becomes the
// checksum plus ".mp4", and a name such as "clip.mp4" comes back unchanged.
std::string WithHash(std::string text, const std::string& hash) {
    if (const auto at = text.find("<hash>"); at != text.npos) text.replace(at, 6, hash);
    return text;
}

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

class VideoCacheTest : public PromoTest, public ::testing::WithParamInterface<CacheCase> {
protected:
    std::string Content(const std::string& name) {
        const auto bytes = Platform::Files::ReadAllBytes(DataFolder() / name);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_P(VideoCacheTest, UsesAFileWhoseChecksumMatchesOrDownloadsTheVideo) {
    const CacheCase& c = GetParam();
    const std::string upper = Sha1Of(kVideo);
    std::string hash = upper;
    if (c.lowerCaseHash) std::transform(hash.begin(), hash.end(), hash.begin(), ::tolower);
    // The temporary stream closes at the end of each statement, so the content is on disk before
    // the block looks for it.
    for (const auto& [name, content] : c.files) std::ofstream(DataFolder() / WithHash(name, hash)) << content;
    AnswerAdverts({{1, "Orbit Dash", "", kVideo, hash}});
    const std::string played = (DataFolder() / WithHash(c.played, hash)).string();
    // The bytes are not a real video, so the player is told beforehand about the path it will be
    // asked to play.
    videos->Script(played, 1000);

    RecommendedGamesService* block = MakeBlock();
    ASSERT_TRUE(StartBlock(block));
    ASSERT_TRUE(block->IsReady());
    EXPECT_EQ(block->gameRepository->CurrentAdvert().VideoPath, played);
    EXPECT_EQ(block->gameView->videoService->ClipUrl(), played);
    EXPECT_EQ(server.RequestCount("/video/1.mp4"), c.downloads ? 1u : 0u);
    // A stale file under the right name must have been overwritten by now, so the content is read
    // back and not just the path compared.
    EXPECT_EQ(Content(WithHash(c.played, hash)), kVideo);
    EXPECT_EQ(Platform::Files::Sha1Hex(played), upper);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

// The stale case shows that the content decides and not the name. In the last case b.mp4 is
// written before a.mp4, so a choice by order of creation would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoCacheTest,
    ::testing::Values(CacheCase{"NothingCached", {}, false, "<hash>.mp4", true},
                      CacheCase{"AMatchingFileOfAnotherName", {{"old-promo.bin", kVideo}}, false, "old-promo.bin", false},
                      CacheCase{"AStaleOwnFileIsFetchedAgain", {{"<hash>.mp4", "an older video"}}, false, "<hash>.mp4", true},
                      CacheCase{"ALowerCaseHashMatches", {{"clip.mp4", kVideo}}, true, "clip.mp4", false},
                      CacheCase{"TwoMatchesPreferTheOwnName", {{"a.mp4", kVideo}, {"<hash>.mp4", kVideo}}, false,
                                "<hash>.mp4", false},
                      CacheCase{"TwoMatchesOtherwiseTheFirstByName", {{"b.mp4", kVideo}, {"a.mp4", kVideo}}, false,
                                "a.mp4", false}),
    [](const auto& info) { return std::string(info.param.name); });

class VideoHashTest : public PromoTest {};

// A hash names a file of the data folder: only 40 hexadecimal digits can, anything else fails the start.
TEST_F(VideoHashTest, AnythingButFortyHexadecimalDigitsFailsTheStart) {
    const std::string good = Sha1Of(kVideo);
    // In order: a relative path, 39 digits, 41 digits, 40 characters with a G among them, and 40
    // characters that start with a folder (5 for "/tmp/" plus 35 digits). The last two have the
    // right length, so a check of the length alone would let them pass.
    for (const std::string& hash : {std::string("../../outside"), good.substr(1), good + "0", good.substr(1) + "G",
                                    std::string("/tmp/") + good.substr(5)}) {
        SCOPED_TRACE(hash);
        log().Clear();
        AnswerAdverts({{1, "Orbit Dash", "", kVideo, hash}});
        RecommendedGamesService* block = MakeBlock();
        ASSERT_TRUE(StartBlock(block));
        EXPECT_FALSE(block->IsReady());
        EXPECT_FALSE(Shown(block));
        EXPECT_EQ(log().Messages(LogType::Error),
                  std::vector<std::string>{
                      "Recommended games: the block cannot start: The advert \"Orbit Dash\" has no valid VideoHash"});
        // Each pass makes a block of its own, so the old one must go before the next hash is
        // tried.
        Platform::Object::Destroy(block->gameObject());
    }
    // Counted over all five starts: the hash is refused before the video is requested.
    EXPECT_EQ(server.RequestCount("/video/1.mp4"), 0u);
    EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "outside.mp4"));
}

}  // namespace
}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
