/*
 * Cuts table text into rows and cells and stores the cells as texts by language and key. The
 * splitters return views into the caller's text, so that text must outlive the rows; Parse copies
 * what it keeps, so the filled table no longer depends on it. IsUsable reads the header and splits
 * cells the same way as Parse but stores nothing, so a table can be judged before it is merged.
 */
#include "core/services/LocalizationTable.h"

#include "platform/base/Enum.h"
#include "platform/base/Text.h"

namespace OrvaneFramework {

namespace {

// Every separator splits; a row without one is a single cell.
void SplitCells(std::string_view row, char separator, std::vector<std::string_view>& cells) {
    cells.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = row.find(separator, start);
        if (end == std::string_view::npos) {
            cells.push_back(row.substr(start));
            return;
        }
        cells.push_back(row.substr(start, end - start));
        // After a separator at the very end of the row, start equals the row's size and the next
        // pass adds an empty cell: "a<TAB>" gives "a" and "".
        start = end + 1;
    }
}

// In UTF-8, U+00A0 is the byte pair C2 A0. Both bytes are tested because C2 also begins other
// characters, which must pass through unchanged.
std::string CleanHeaderCell(std::string_view cell) {
    std::string clean;
    clean.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\xC2' && i + 1 < cell.size() && cell[i + 1] == '\xA0') {
            clean += ' ';
            ++i;
        } else {
            clean += cell[i];
        }
    }
    return clean;
}

}  // namespace

std::optional<LanguageId> LocalizationTable::ParseLanguage(std::string_view headerCell) {
    const auto language = Platform::TryParseEnum<LanguageId>(CleanHeaderCell(headerCell));
    // The second test refuses a parsed value that has no enumerator name, such as a number that
    // belongs to no language.
    if (!language || !Platform::TryEnumName(*language)) return std::nullopt;
    return language;
}

void LocalizationTable::Parse(std::span<const std::string_view> rows, char separator, const ErrorSink& error) {
    if (rows.empty()) {
        error("Invalid google sheet!");
        return;
    }
    std::vector<std::string_view> cells;
    SplitCells(rows[0], separator, cells);
    std::vector<std::string> header;
    std::vector<std::optional<LanguageId>> languages;
    // header and languages stay parallel, one entry per column. Column 0 gets an entry too, so
    // that the indices match the cells, but the loops below start at 1.
    for (const std::string_view cell : cells) {
        header.push_back(CleanHeaderCell(cell));
        languages.push_back(ParseLanguage(cell));
    }

    for (std::size_t r = 1; r < rows.size(); ++r) {
        SplitCells(rows[r], separator, cells);
        if (cells.size() < 2) continue;
        const std::string key = Platform::Trim(cells[0]);
        // Cells beyond the header have no language and are dropped, and a short row leaves the
        // remaining languages alone. With 3 header cells and 5 row cells, columns 1 and 2 are
        // read.
        const std::size_t columns = std::min(cells.size(), header.size());
        for (std::size_t j = 1; j < columns; ++j) {
            if (!languages[j]) {
                error("Cannot parse language " + header[j]);
                continue;
            }
            // This creates the language's entry even when the cell is empty, so Find(language)
            // then gives an empty map, not null.
            Texts& texts = dict_[*languages[j]];
            // An empty cell does not claim the key: a later row or table can still supply the
            // text.
            if (cells[j].empty() || texts.contains(key)) continue;
            texts.emplace(key, cells[j]);
        }
    }
}

const LocalizationTable::Texts* LocalizationTable::Find(LanguageId language) const {
    const auto found = dict_.find(language);
    return found == dict_.end() ? nullptr : &found->second;
}

// The key must already be trimmed, as Parse stores it. The returned pointer survives further Parse
// calls, since they only add entries and the map does not move its elements when it grows.
const std::string* LocalizationTable::Find(LanguageId language, std::string_view key) const {
    const Texts* texts = Find(language);
    if (!texts) return nullptr;
    const auto found = texts->find(key);
    return found == texts->end() ? nullptr : &found->second;
}

bool LocalizationTable::IsUsable(std::span<const std::string_view> rows, char separator) {
    if (rows.empty()) return false;
    std::vector<std::string_view> cells;
    SplitCells(rows[0], separator, cells);
    bool namesALanguage = false;
    for (std::size_t j = 1; j < cells.size() && !namesALanguage; ++j)
        namesALanguage = ParseLanguage(cells[j]).has_value();
    if (!namesALanguage) return false;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        SplitCells(rows[r], separator, cells);
        if (cells.size() >= 2 && !Platform::Trim(cells[0]).empty()) return true;
    }
    return false;
}

std::vector<std::string_view> LocalizationTable::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one line end: in "a\r\nb" end is 1 and start becomes 3. A lone CR or LF
        // advances by one, so "a\n\nb" keeps its empty middle line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// A CR before the LF stays in the row, and so in its last cell. Text that ends with LF gives one
// more, empty row, which Parse skips because it has fewer than two cells.
std::vector<std::string_view> LocalizationTable::SplitRows(std::string_view text) {
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            rows.push_back(text.substr(start));
            return rows;
        }
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace OrvaneFramework
