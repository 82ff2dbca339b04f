#pragma once

// The device's package manager: whether another app is installed, in the sense that the player can open it (it
// has a launch intent).
//
// On the desktop the installed apps are the package ids listed in installed-apps.txt in the data folder, one a
// line; blank lines and lines that begin with "#" are skipped, white space around an id is ignored. Without the file
// no app is installed. The file is read at every query, so an edit counts at once.
//
// Main thread only.

#include <filesystem>
#include <memory>
#include <string_view>

namespace Platform::Device {

class IPackageManager {
public:
    virtual ~IPackageManager() = default;
    // Throws when the platform cannot answer (IOException on the desktop: the list exists but cannot be read).
    virtual bool HasLaunchIntent(std::string_view packageName) = 0;
};

class DesktopPackageManager final : public IPackageManager {
public:
    static constexpr std::string_view kFileName = "installed-apps.txt";

    // The folder of the list; empty: the engine's data folder (Application::persistentDataPath) at each query.
    explicit DesktopPackageManager(std::filesystem::path folder = {});

    bool HasLaunchIntent(std::string_view packageName) override;

private:
    std::filesystem::path folder_;
};

// The process's package manager.
class PackageManager {
public:
    // The one installed last, else a desktop one on the engine's data folder, made on first use.
    static IPackageManager& Service();
    // Null goes back to the default one.
    static void SetService(std::shared_ptr<IPackageManager> service);
};

}  // namespace Platform::Device
