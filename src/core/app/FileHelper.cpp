/*
 * Builds the address by joining strings only; it neither opens the file nor checks that it exists.
 */
#include "core/app/FileHelper.h"

#include "platform/engine/Application.h"

namespace OrvaneFramework {

std::string FileHelper::GetStreamingAssetsPath(std::string_view fileName) {
    if (fileName.starts_with('/')) return std::string(fileName);
    return "jar:file://" + Platform::Application::dataPath() + "/!assets/" + std::string(fileName);
}

}  // namespace OrvaneFramework
