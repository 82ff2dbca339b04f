#pragma once

// The texts of the localization tables, per language and key. A table is plain text, one row per line, its cells
// split at every separator (no quoting):
//
//     Key<TAB>English<TAB>Russian
//     #days<TAB>{0} days<TAB>{0} дн.
//
// Row 0 names the language of each further column by its LanguageId name (or number); every further row is a key
// (cell 0, trimmed) and its texts, taken exactly as they stand. The first text of a key in a language wins, also
// across tables parsed one after another: later ones only add keys and languages.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/services/LanguageId.h"

namespace OrvaneFramework {

class LocalizationTable {
public:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    // One language's texts by key.
    using Texts = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    using ErrorSink = std::function<void(std::string_view message)>;

    // Adds the rows' texts. Errors: "Invalid google sheet!" for no rows at all; "Cannot parse language " and the
    // header cell for a column whose header names no language, once for every row that reaches that column.
    void Parse(std::span<const std::string_view> rows, char separator, const ErrorSink& error);

    // The texts of a language that some row has reached, or null.
    const Texts* Find(LanguageId language) const;
    // The text, or null.
    const std::string* Find(LanguageId language, std::string_view key) const;

    // Has a header naming at least one language and at least one row with a key and a text cell.
    static bool IsUsable(std::span<const std::string_view> rows, char separator);
    // Lines that end at CR LF, LF or CR; a line end at the end of the text starts no further line, so an empty
    // text has none.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Rows that end at each LF only; an empty text is one empty row.
    static std::vector<std::string_view> SplitRows(std::string_view text);
    // A header cell as a language: U+00A0 read as a space, white space around ignored, a name (case-sensitive) or
    // the number of a language.
    static std::optional<LanguageId> ParseLanguage(std::string_view headerCell);

private:
    std::map<LanguageId, Texts> dict_;
};

}  // namespace OrvaneFramework
