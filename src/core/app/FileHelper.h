#pragma once

#include <string>
#include <string_view>

namespace OrvaneFramework {

class FileHelper {
public:
    // The address of a file packed with the application's assets: "jar:file://" + the data path + "/!assets/" +
    // fileName. A fileName that begins with "/" is already a path and comes back as it is.
    static std::string GetStreamingAssetsPath(std::string_view fileName);
};

}  // namespace OrvaneFramework
