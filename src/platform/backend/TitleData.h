#pragma once

// The title data of the embedded backend: one document per file of a folder, keyed by the file's name without
// ".json" ("game_meta.json" is "game_meta"), read afresh at every lookup so that an edited file is served at
// once. Keys are matched against the files found, never turned into paths. Any thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Backend {

class TitleData {
public:
    // Documents larger than this are left out.
    static constexpr std::uintmax_t kMaxDocumentBytes = 1 << 20;

    TitleData() = default;
    explicit TitleData(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The document's text; nothing when there is no such file (or it cannot be read).
    std::optional<std::string> Get(std::string_view key) const;
    // Every document, by key.
    std::map<std::string, std::string> All() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace Platform::Backend
