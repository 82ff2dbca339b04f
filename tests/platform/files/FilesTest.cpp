/*
 * Runs the listing, writing, reading and hashing functions of Files on real files in a cache
 * folder below the headless engine's data folder. Put prepares the input with plain streams
 * instead of Files, so a fault in the writer can't hide in the setup of another test.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Exception.h"
#include "platform/crypto/Crypto.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

namespace fs = std::filesystem;

class FilesTest : public EngineTest {
protected:
    fs::path Folder() { return headless().dataFolder() / "cache"; }
    void Put(const fs::path& file, std::string_view text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the test goes on.
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(FilesTest, ListsTheRegularFilesDirectlyInTheFolderInNameOrder) {
    // b is created before a, so creation order alone doesn't give the expected result.
    Put(Folder() / "b.mp4", "b");
    Put(Folder() / "a.mp4", "a");
    Put(Folder() / "sub" / "c.mp4", "c");
    fs::create_symlink("/etc", Folder() / "link-to-folder");
    EXPECT_EQ(Files::ListFiles(Folder()), (std::vector<fs::path>{Folder() / "a.mp4", Folder() / "b.mp4"}));
    EXPECT_TRUE(Files::ListFiles(Folder() / "missing").empty());
}

TEST_F(FilesTest, WritesWholeFilesThatReplaceTheOldOnes) {
    const fs::path file = Folder() / "clip.mp4";
    Put(file, "an older and longer content");
    const std::string text = "new";
    Files::WriteAllBytes(file, Crypto::AsBytes(text));
    const auto bytes = Files::ReadAllBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    EXPECT_EQ(Files::ListFiles(Folder()).size(), 1u) << "no temporary file is left";
    // The parent folder is not created on demand: a missing one is an IOException.
    EXPECT_THROW(Files::WriteAllBytes(Folder() / "missing" / "x", Crypto::AsBytes(text)), IOException);
    EXPECT_THROW(Files::ReadAllBytes(Folder() / "none"), IOException);
}

TEST_F(FilesTest, TheSha1OfAFileIsFortyUpperCaseDigits) {
    Put(Folder() / "abc", "abc");
    Put(Folder() / "empty", "");
    EXPECT_EQ(Files::Sha1Hex(Folder() / "abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(Files::Sha1Hex(Folder() / "empty"), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

}  // namespace
}  // namespace Platform::Testing
