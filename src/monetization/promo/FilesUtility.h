#pragma once

// The video cache: the files of a folder with their checksums.

#include <string>
#include <vector>

#include "monetization/promo/Models.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

class FilesUtility {
public:
    // Every file directly in the folder, in name order, with its SHA-1.
    static std::vector<Models::FileInfo> ReadCachedVideoFiles(const std::string& folder);
    // 40 upper-case hexadecimal digits.
    static std::string GetSHA1Checksum(const std::string& path);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
