/*
 * Checks text formatting with numbered placeholders, each with an optional width and pattern, and
 * the naming and parsing of enumerations that it builds on. Small types in their own namespace
 * stand for the ways in which a class can supply its text. Wrong placeholders, missing arguments
 * and patterns that do not suit the argument all end in a FormatException.
 */
#include "platform/base/Format.h"

#include "platform/base/Enum.h"
#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace shapes {

enum class Shape { Ring, Piece, Obstacle };
// The description has to stand in the namespace of the enumeration, because Boost.Describe finds
// it by argument-dependent lookup.
BOOST_DESCRIBE_ENUM(Shape, Ring, Piece, Obstacle)

enum class Small : std::uint8_t { Zero, One };
// The one-byte type lets the tests check the width of hex output and the range when parsing.
BOOST_DESCRIBE_ENUM(Small, Zero, One)

struct Named {
    std::string ToString() const { return "named"; }
};

struct Free {};
// Lives next to its type so that argument-dependent lookup finds it from another namespace.
std::string_view ToString(const Free&) { return "free"; }

struct Patterned {
    // Echoes its pattern in angle brackets, which shows exactly what the formatter passed on.
    std::string ToString(std::string_view pattern = {}) const { return "<" + std::string(pattern) + ">"; }
};

}  // namespace shapes

namespace Platform {
namespace {

using shapes::Shape;

TEST(FormatTest, PlaceHoldersAlignmentAndPatterns) {
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Format("{0,5}|{1,-5}|", 42, "ab"), "   42|ab   |");
    EXPECT_EQ(Format("{0:N2}", 1234.567), "1,234.57");
    EXPECT_EQ(Format("{0:00}", -5), "-05");
    EXPECT_EQ(Format("{0,8:0.0}", 3.14159), "     3.1");
    // 2.25 is exact in binary, so this is a true half, and it rounds away from zero to 2.3.
    EXPECT_EQ(Format("{0,-6:0.0}|", 2.25f), "2.3   |");
    EXPECT_EQ(Format("{0} of {1}", 3, 10), "3 of 10");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', 'b'), "bab");
    // Spaces may follow the index and surround the width, but not come before the index: "{ 0}" is
    // among the malformed formats below.
    EXPECT_EQ(Format("{0 , 3 }|{0 :D2}", 7), "  7|07");
    EXPECT_EQ(Format("{0:F0}", 1234.5f), "1235");
    // The width counts UTF-16 units, so an accented letter is one.
    EXPECT_EQ(Format("{0,3}", "\xC3\xA9"), "  \xC3\xA9");
    // The width is a minimum; longer text is not cut.
    EXPECT_EQ(Format("{0,2}", "longer"), "longer");
}

TEST(FormatTest, BracesEscapeByDoubling) {
    EXPECT_EQ(Format("{{0}}"), "{0}");
    // Read from the left: an escaped brace, the placeholder, then an escaped closing brace.
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("a}}b{{c"), "a}b{c");
    // Inside a pattern too: "0}" is a custom pattern with a literal brace.
    EXPECT_EQ(Format("{0:0}}}", 5), "5}");
    EXPECT_EQ(Format("plain"), "plain");
}

TEST(FormatTest, MalformedFormatsThrow) {
    const char* cases[] = {"{0",   "{",     "}",     "a}b",   "{0}}",  "{-1}",  "{a}",  "{ 0}",
                           "{0,}", "{0,-}", "{0,a}", "{0:{}", "{0:ab", "{0 x}", "{0,5", "{1}"};
    for (const char* format : cases) {
        SCOPED_TRACE(format);
        // One argument is passed, so "{1}" is well-formed but fails on its index.
        EXPECT_THROW(Format(format, 1), FormatException);
    }
    EXPECT_THROW(Format("{0}"), FormatException);
    try {
        Format("{2}", 1, 2);
        // Reached only when nothing was thrown, which would otherwise let the message check be
        // skipped unnoticed.
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_EQ(e.Message(),
                  "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                  "list.");
    }
    // A pattern the number does not take is the number's error.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatException);
}

TEST(FormatTest, ArgumentsOfEveryKind) {
    const std::string text = "str";
    const char* null = nullptr;
    // A null C string gives empty text, and a bool is written with a capital letter.
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}|{4}", text, std::string_view("view"), "lit", null, true), "str|view|lit||True");
    // A signed byte is written as a number even though C++ treats it as a character type; a plain
    // char stays a character.
    EXPECT_EQ(Format("{0}|{1}|{2}", false, 'x', std::int8_t{-5}), "False|x|-5");
    EXPECT_EQ(Format("{0}|{1}", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::uint64_t>::max()),
              "9223372036854775807|18446744073709551615");
    EXPECT_EQ(Format("{0}|{1}|{2}", std::uint8_t{200}, static_cast<short>(-3), 7u), "200|-3|7");
    EXPECT_EQ(Format("{0}|{1}", 0.1f, 0.1), "0.1|0.1");
    // The same value takes the exponent form as a float but not as a double, so the formatter must
    // not widen floats first.
    EXPECT_EQ(Format("{0}|{1}", 1e7f, 1e7), "1E+07|10000000");
    EXPECT_EQ(Format("{0}|{1}|{2}", shapes::Named{}, shapes::Free{}, shapes::Patterned{}), "named|free|<>");
    // A type whose ToString takes no pattern ignores the one given.
    EXPECT_EQ(Format("{0:abc}|{1:abc}", shapes::Patterned{}, shapes::Named{}), "<abc>|named");
}

TEST(FormatTest, EnumerationsByName) {
    EXPECT_EQ(Format("{0}", Shape::Piece), "Piece");
    EXPECT_EQ(Format("{0}", static_cast<Shape>(7)), "7");
    // Hex output is padded to the size of the underlying type: eight digits for int, two for the
    // one-byte enumeration below.
    EXPECT_EQ(Format("{0:G}|{0:D}|{0:X}", Shape::Obstacle), "Obstacle|2|00000002");
    EXPECT_EQ(Format("{0:x}", shapes::Small::One), "01");
    EXPECT_THROW(Format("{0:N2}", Shape::Ring), FormatException);
}

TEST(EnumTest, NamesAndParsing) {
    EXPECT_EQ(EnumName(Shape::Ring), "Ring");
    EXPECT_EQ(EnumName(static_cast<Shape>(-1)), "-1");
    EXPECT_EQ(EnumName(static_cast<shapes::Small>(9)), "9");
    EXPECT_EQ(ToString(Shape::Obstacle), "Obstacle");

    // Outer spaces are dropped, but a name must match whole and in case. A number is accepted even
    // when no name belongs to it, as with 7.
    const std::pair<const char*, std::optional<Shape>> cases[] = {
        {"Piece", Shape::Piece}, {" Obstacle ", Shape::Obstacle}, {"0", Shape::Ring}, {"7", static_cast<Shape>(7)},
        {"piece", std::nullopt}, {"Pie", std::nullopt},           {"", std::nullopt}, {"1.0", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TryParseEnum<Shape>(text), value);
    }
    // Numbers outside 0 to 255 are refused for the one-byte type, not wrapped: 300 would otherwise
    // turn into 44.
    EXPECT_EQ(TryParseEnum<shapes::Small>("300"), std::nullopt);
    EXPECT_EQ(TryParseEnum<shapes::Small>("-1"), std::nullopt);
}

}  // namespace
}  // namespace Platform
