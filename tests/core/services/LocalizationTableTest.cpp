/*
 * Feeds small tables to the parser and checks which texts it finds, which errors it reports and in
 * what order. A table goes from text to rows by SplitRows or SplitLines, then through Parse, and
 * Find looks up the result; Parse can be called again to merge a further table. The last tests
 * cover the parts on their own: where lines end, when a downloaded table counts as usable, and how
 * a header cell is read as a language.
 */
#include "core/services/LocalizationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using OrvaneFramework::LanguageId;
using OrvaneFramework::LocalizationTable;

struct Expectation {
    LanguageId language;
    std::string key;
    // Null: the language has the key without a text.
    const char* text;
};

struct ParseCase {
    const char* name;
    std::string table;
    char separator;
    std::vector<Expectation> texts;
    std::vector<std::string> errors;
};

class LocalizationTableTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LocalizationTableTest, ParsesTheRowsOfItsFormat) {
    const ParseCase& c = GetParam();
    LocalizationTable table;
    std::vector<std::string> errors;
    // The rows are views into c.table, which has to outlive them; the test parameter does.
    table.Parse(LocalizationTable::SplitRows(c.table), c.separator,
                [&](std::string_view message) { errors.emplace_back(message); });
    for (const auto& e : c.texts) {
        // Find gives null both for a key it has never seen and for one whose cell was empty, so a
        // null expectation covers either.
        const std::string* text = table.Find(e.language, e.key);
        if (e.text) {
            ASSERT_NE(text, nullptr) << e.key;
            EXPECT_EQ(*text, e.text) << e.key;
        } else {
            EXPECT_EQ(text, nullptr) << e.key;
        }
    }
    // Compared even when a case expects no errors, so an unexpected report fails the test as well.
    EXPECT_EQ(errors, c.errors);
}

// A no-break space in UTF-8, two bytes that trimming must take as one blank. It is a string of its
// own because in a single literal the hex escape would swallow the E of "English".
const std::string kNbsp = "\xC2\xA0";

// Quotes mean nothing to the parser: "Hello, world" is cut at its comma and keeps the opening
// quote. The number 30 in a header stands for Russian. A repeated key keeps its first text, also
// when blanks around it differ. An unknown column is reported by each row long enough to reach it:
// #a reaches Klingon, #b stops before it, #c reaches Klingon and 99, which makes three errors.
INSTANTIATE_TEST_SUITE_P(
    Tables, LocalizationTableTest,
    ::testing::Values(
        ParseCase{"TabSeparated",
                  "Key\tEnglish\tFrench\n#a\tA\tFa\ngeneric_error\tOops\tZut",
                  '\t',
                  {{LanguageId::English, "#a", "A"},
                   {LanguageId::French, "#a", "Fa"},
                   {LanguageId::French, "generic_error", "Zut"}},
                  {}},
        ParseCase{"CommaCutsTextsAndKeepsQuotes",
                  "Key,English\n#q,\"Hello, world\"\n#tab,a\tb",
                  ',',
                  {{LanguageId::English, "#q", "\"Hello"}, {LanguageId::English, "#tab", "a\tb"}},
                  {}},
        ParseCase{"HeaderNamesWithNoBreakSpacesAndNumbers",
                  "Key\t" + kNbsp + "English" + kNbsp + "\t 30 \tGerman\n#a\tA\tR\tD",
                  '\t',
                  {{LanguageId::English, "#a", "A"}, {LanguageId::Russian, "#a", "R"}, {LanguageId::German, "#a", "D"}},
                  {}},
        ParseCase{"TheFirstTextOfAKeyWins",
                  "Key\tEnglish\n#a\tfirst\n#a\tsecond\n  #a  \tthird",
                  '\t',
                  {{LanguageId::English, "#a", "first"}},
                  {}},
        ParseCase{"KeysAreTrimmedAndTextsTakenAsTheyStand",
                  "Key\tEnglish\n " + kNbsp + "#k \t  spaced  \n#e\t",
                  '\t',
                  {{LanguageId::English, "#k", "  spaced  "}, {LanguageId::English, "#e", nullptr}},
                  {}},
        ParseCase{"EmptyCellsAndRowsWithoutSeparatorAddNothing",
                  "Key\tEnglish\tFrench\n#lonely\n#fr\t\tBonjour\n\n",
                  '\t',
                  {{LanguageId::English, "#lonely", nullptr},
                   {LanguageId::English, "#fr", nullptr},
                   {LanguageId::French, "#fr", "Bonjour"}},
                  {}},
        ParseCase{"CellsBeyondTheHeaderAreIgnored",
                  "Key\tEnglish\n#a\tA\tstray\tmore",
                  '\t',
                  {{LanguageId::English, "#a", "A"}},
                  {}},
        ParseCase{"AColumnThatNamesNoLanguageIsReportedForEveryRowThatReachesIt",
                  "Key\tEnglish\tKlingon\t99\n#a\tA\tqa\n#b\tB\n#c\tC\tqc\tx",
                  '\t',
                  {{LanguageId::English, "#a", "A"}, {LanguageId::English, "#c", "C"}},
                  {"Cannot parse language Klingon", "Cannot parse language Klingon", "Cannot parse language 99"}},
        ParseCase{"AnEmptyTextIsOneEmptyRow", "", '\t', {{LanguageId::English, "#a", nullptr}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalizationTableMerge, ALaterTableOnlyAddsKeysAndLanguages) {
    LocalizationTable table;
    const auto ignore = [](std::string_view) {};
    table.Parse(LocalizationTable::SplitRows("Key\tEnglish\n#a\told"), '\t', ignore);
    EXPECT_EQ(table.Find(LanguageId::Russian), nullptr);
    // The key #a exists already, so English stays "old", yet the same row still adds its Russian
    // text; #b is new in both languages.
    table.Parse(LocalizationTable::SplitRows("Key\tEnglish\tRussian\n#a\tnew\tR\n#b\tB\tRb"), '\t', ignore);
    EXPECT_EQ(*table.Find(LanguageId::English, "#a"), "old");
    EXPECT_EQ(*table.Find(LanguageId::English, "#b"), "B");
    EXPECT_EQ(*table.Find(LanguageId::Russian, "#a"), "R");
}

TEST(LocalizationTableMerge, NoRowsAtAllIsAnInvalidSheet) {
    LocalizationTable table;
    std::vector<std::string> errors;
    // No rows at all is an error, unlike the single empty row that SplitRows makes of an empty
    // text.
    table.Parse({}, '\t', [&](std::string_view message) { errors.emplace_back(message); });
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid google sheet!"});
}

TEST(LocalizationTableLines, CachedFilesEndLinesAtAnyBreakAndBuiltInTablesAtLineFeedsOnly) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(LocalizationTable::SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    // A blank line in the middle is kept as an empty entry, but the break at the end does not open
    // a further one.
    EXPECT_EQ(LocalizationTable::SplitLines("a\n\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(LocalizationTable::SplitLines(""), Lines{});
    // SplitRows cuts at the line feed alone: the carriage return stays in the row, and the final
    // line feed leaves an empty row behind it.
    EXPECT_EQ(LocalizationTable::SplitRows("a\r\nb\n"), (Lines{"a\r", "b", ""}));
    EXPECT_EQ(LocalizationTable::SplitRows(""), Lines{""});
}

TEST(LocalizationTableLines, OnlyATableWithALanguageAndAKeyIsUsable) {
    struct Case {
        const char* text;
        bool usable;
    };
    // A usable table needs a known language in its header and a row with a key and a separator
    // after it. An empty text is enough, as in "#a\t"; "#a" without the separator, an empty key
    // and a header with Klingon alone are not.
    for (const Case& c : {Case{"Key\tEnglish\n#a\tA", true}, Case{"Key\tRussian\n#a\t", true},
                          Case{"<html><body>Service Unavailable</body></html>", false}, Case{"Key\tEnglish\n", false},
                          Case{"Key\tEnglish\n#a", false}, Case{"Key\tEnglish\n\tA", false},
                          Case{"Key\tKlingon\n#a\tA", false}, Case{"", false}}) {
        EXPECT_EQ(LocalizationTable::IsUsable(LocalizationTable::SplitLines(c.text), '\t'), c.usable) << c.text;
    }
}

TEST(LocalizationTableLines, AHeaderCellIsALanguageByNameOrNumber) {
    EXPECT_EQ(LocalizationTable::ParseLanguage("English"), LanguageId::English);
    EXPECT_EQ(LocalizationTable::ParseLanguage(" ChineseSimplified "), LanguageId::ChineseSimplified);
    // 42 is still accepted, as Unknown, while 43 below is refused.
    EXPECT_EQ(LocalizationTable::ParseLanguage("42"), LanguageId::Unknown);
    // Names must match in case; what is neither a name nor an accepted number gives an empty
    // optional.
    EXPECT_EQ(LocalizationTable::ParseLanguage("english"), std::nullopt);
    EXPECT_EQ(LocalizationTable::ParseLanguage("43"), std::nullopt);
    EXPECT_EQ(LocalizationTable::ParseLanguage("Key"), std::nullopt);
}

}  // namespace
