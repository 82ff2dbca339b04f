#include "FuzzSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace Fuzz {

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

void StartEngine() {
    if (!Folder().empty()) return;
    Platform::Debug::SetStderrEnabled(std::getenv("TOWER_FUZZ_LOG") != nullptr);
    // In memory where the machine has it: targets write files for every input, and a busy disk must not stall one
    // past the time limit.
    std::error_code noShm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", noShm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tower-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
    Folder() = pattern;
    std::atexit(&RemoveFolder);
    Platform::EngineOptions options;
    options.dataFolder = Folder();
    options.assetsFolder = std::filesystem::path(TOWER_SOURCE_DIR) / "assets";
    Platform::Engine::Reset(std::move(options)).Boot();
}

const std::filesystem::path& DataFolder() { return Folder(); }

}  // namespace Fuzz
