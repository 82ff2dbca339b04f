/*
 * Serves the JSON documents of a folder as title data. Get and All both walk the folder and hand
 * each candidate to ReadDocument, which alone decides what counts as a document; nothing is kept
 * between calls, and a failure simply leaves the document out.
 */
#include "platform/backend/TitleData.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Platform::Backend {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadDocument(const fs::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error) || entry.path().extension() != ".json") return std::nullopt;
    const auto size = entry.file_size(error);
    if (error || size > TitleData::kMaxDocumentBytes) return std::nullopt;
    std::ifstream in(entry.path(), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> TitleData::Get(std::string_view key) const {
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (it->path().stem().native() == key) {
            // A file such as game_meta.txt has the same stem, so a match that cannot be read does
            // not end the search.
            if (auto text = ReadDocument(*it)) return text;
        }
    }
    return std::nullopt;
}

std::map<std::string, std::string> TitleData::All() const {
    std::map<std::string, std::string> all;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (auto text = ReadDocument(*it)) all.emplace(it->path().stem().string(), std::move(*text));
    }
    return all;
}

}  // namespace Platform::Backend
