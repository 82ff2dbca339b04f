/*
 * Pairs the files of a folder with checksums computed afresh on every call; nothing is remembered,
 * so the cost grows with the size of the cached videos.
 */
#include "monetization/promo/FilesUtility.h"

#include "platform/files/Files.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

std::vector<Models::FileInfo> FilesUtility::ReadCachedVideoFiles(const std::string& folder) {
    std::vector<Models::FileInfo> files;
    for (const auto& path : Platform::Files::ListFiles(folder)) {
        files.push_back(Models::FileInfo{GetSHA1Checksum(path.string()), path.string()});
    }
    return files;
}

std::string FilesUtility::GetSHA1Checksum(const std::string& path) { return Platform::Files::Sha1Hex(path); }

}  // namespace Plugins::RecommendedGamesBlock::Scripts
