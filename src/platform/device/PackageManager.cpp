/*
 * Tells whether an app counts as installed by scanning a text list for its package id. Each query
 * settles the folder, tells a missing list from an unreadable one, and compares trimmed ids, case
 * included, up to the first match.
 */
#include "platform/device/PackageManager.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "platform/engine/Application.h"

namespace Platform::Device {

namespace {
std::shared_ptr<IPackageManager>& Current() {
    static std::shared_ptr<IPackageManager> service;
    return service;
}
}  // namespace

DesktopPackageManager::DesktopPackageManager(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool DesktopPackageManager::HasLaunchIntent(std::string_view packageName) {
    const auto folder = folder_.empty() ? std::filesystem::path(Application::persistentDataPath()) : folder_;
    const auto path = folder / kFileName;
    std::error_code error;
    // A failed check also makes exists() return false, so it must not end here: it goes on to the
    // exception below.
    if (!std::filesystem::exists(path, error) && !error) return false;
    std::ifstream file(path);
    // `error` is tested before is_directory() overwrites it. A directory is ruled out explicitly
    // because opening one as a stream can succeed on Linux.
    if (error || !file || std::filesystem::is_directory(path, error)) {
        throw IOException("The list of installed apps cannot be read: " + path.string());
    }
    const std::string wanted = Trim(packageName);
    std::string line;
    while (std::getline(file, line)) {
        const std::string id = Trim(line);
        if (id.empty() || id.front() == '#') continue;
        if (id == wanted) return true;
    }
    // The loop ends alike at the end of the file and on a read error; bad() tells them apart.
    if (file.bad()) throw IOException("The list of installed apps cannot be read: " + path.string());
    return false;
}

IPackageManager& PackageManager::Service() {
    auto& service = Current();
    if (!service) service = std::make_shared<DesktopPackageManager>();
    return *service;
}

void PackageManager::SetService(std::shared_ptr<IPackageManager> service) { Current() = std::move(service); }

}  // namespace Platform::Device
