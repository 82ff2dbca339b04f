/*
 * Covers three small helpers: text measured, converted and trimmed across UTF-8 and UTF-16, short
 * type names without their scopes, and exceptions that keep their kind while carried in a
 * std::exception_ptr. Non-ASCII input is spelled as escaped bytes, which keeps the expected
 * lengths independent of the encoding of the source.
 */
#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "platform/base/TypeName.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace outer {
// These types live outside Platform so that the name tests have a foreign namespace, an enclosing
// class and a template to strip or keep.
struct Plain {};
struct Holder {
    struct Nested {};
};
template <class T>
struct Box {
    struct Inner {};
};
}  // namespace outer

namespace Platform {
namespace {

// Sits in an unnamed namespace, a scope without a name of its own that must vanish from the result
// too.
struct Hidden {};

TEST(TextTest, Utf16Lengths) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    // Each byte of the cut sequence counts by itself, giving 2. The literal with the stray byte is
    // split because b is a hex digit and would join the escape.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xD0\x9F\xD1\x80\xD0\xB8", 3},     // Cyrillic
        {"\xE2\x82\xAC", 1},                 // euro sign
        {"\xF0\x9F\x98\x80", 2},             // emoji: a surrogate pair
        {"a\xFF" "b", 3},                    // a stray byte counts as one replacement
        {"\xE2\x82", 2},                     // a cut sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf16Length(c.text), c.units);
        // The count must agree with a real conversion, also for malformed input.
        EXPECT_EQ(Utf8ToUtf16(c.text).size(), c.units);
    }
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("x\xF0\x9F\x98\x80y")), "x\xF0\x9F\x98\x80y");
}

TEST(TextTest, TrimRemovesAllUnicodeWhiteSpace) {
    struct Case {
        const char* in;
        const char* trimmed;
        const char* start;
        const char* end;
    };
    // C2 A0 is the no-break space and E3 80 80 the ideographic space, so trimming must work on
    // whole characters, not single bytes. White space inside the text stays.
    const Case cases[] = {
        {"  key  ", "key", "key  ", "  key"},
        {"\xC2\xA0key\xC2\xA0", "key", "key\xC2\xA0", "\xC2\xA0key"},
        {"\t\r\nkey\xE3\x80\x80", "key", "key\xE3\x80\x80", "\t\r\nkey"},
        {"a b", "a b", "a b", "a b"},
        {" \xC2\xA0 ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Trim(c.in), c.trimmed);
        EXPECT_EQ(TrimStart(c.in), c.start);
        EXPECT_EQ(TrimEnd(c.in), c.end);
    }
}

TEST(TextTest, BooleansReadAsTheRuntimeWritesThem) {
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
}

TEST(TypeNameTest, ShortNamesDropNamespacesAndEnclosingClasses) {
    EXPECT_EQ(TypeName<outer::Plain>(), "Plain");
    EXPECT_EQ(TypeName<outer::Holder::Nested>(), "Nested");
    EXPECT_EQ(TypeName<outer::Box<outer::Plain>>(), "Box<Plain>");
    EXPECT_EQ(TypeName<outer::Box<std::string>>(), "Box<string>");
    EXPECT_EQ(TypeName<int>(), "int");
    EXPECT_EQ(TypeName<Hidden>(), "Hidden");
    EXPECT_EQ(TypeName<outer::Box<Hidden>>(), "Box<Hidden>");
    // The enclosing scope has template arguments of its own, so they must go with it, rather than
    // only the text before the first bracket.
    EXPECT_EQ(TypeName<outer::Box<outer::Plain>::Inner>(), "Inner");
    using InnerMap = std::map<outer::Box<int>::Inner, std::vector<outer::Box<std::string>::Inner>>;
    // The comparator and allocators that the standard containers add by default do not appear.
    EXPECT_EQ(TypeName<InnerMap>(), "map<Inner, vector<Inner>>");
}

TEST(ExceptionTest, KindsAndMessagesSurviveAnExceptionPointer) {
    const auto error = MakeError<InvalidOperationException>("Setup is invalid.");
    const auto info = Describe(error);
    EXPECT_EQ(info.kind, ExceptionKind::InvalidOperation);
    EXPECT_EQ(info.message, "Setup is invalid.");
    EXPECT_EQ(info.ToString(), "InvalidOperationException: Setup is invalid.");
    EXPECT_TRUE(IsKind(error, ExceptionKind::InvalidOperation));
    EXPECT_FALSE(IsKind(error, ExceptionKind::FileNotFound));

    // An exception from outside the project's own classes falls back to Generic and keeps its
    // message.
    const auto standard = Describe(std::make_exception_ptr(std::runtime_error("plain")));
    EXPECT_EQ(standard.kind, ExceptionKind::Generic);
    EXPECT_EQ(standard.message, "plain");

    try {
        throw FileNotFoundException("missing");
    } catch (const Exception& e) {
        // Caught through the base class, the object must still report its own kind.
        EXPECT_EQ(e.Kind(), ExceptionKind::FileNotFound);
        EXPECT_EQ(e.ToString(), "FileNotFoundException: missing");
    }
}

}  // namespace
}  // namespace Platform
