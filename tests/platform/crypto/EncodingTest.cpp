/*
 * Checks Base64, URL and hex encoding in both directions, and that the decoders refuse malformed
 * text with FormatException instead of guessing. The URL form follows form encoding, where a space
 * becomes a plus sign.
 */
#include "platform/crypto/Encoding.h"

#include <gtest/gtest.h>

#include "platform/base/Exception.h"
#include "platform/crypto/Crypto.h"

namespace Platform::Crypto {
namespace {

TEST(EncodingTest, Base64RoundTrips) {
    struct Case {
        const char* data;
        const char* text;
    };
    // RFC 4648 section 10, and bytes that use "+" and "/".
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Encode(AsBytes(c.data)), c.text);
        const auto decoded = Base64Decode(c.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.data);
    }
}

TEST(EncodingTest, Base64RejectsMalformedText) {
    // Decoding is strict: missing or surplus padding, white space, data after the padding and the
    // URL-safe characters "-" and "_" are each refused.
    for (const char* text :
         {"Zg=", "Zg", "Zm9vY", "Zm9v\n", " Zm9v", "Zm-v", "Zm_v", "Z===", "====", "Zg==Zm9v", "=Zm9"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Base64Decode(text), FormatException);
    }
}

TEST(EncodingTest, UrlEncoding) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A literal plus has to be escaped, because a bare one decodes to a space. Escapes work byte
    // by byte, so the two UTF-8 bytes of the accented letter give two of them.
    const Case cases[] = {
        {"azAZ09-_.!*()", "azAZ09-_.!*()"}, {"a+b/c=", "a%2Bb%2Fc%3D"}, {"a b", "a+b"},
        {"~'%&?#", "%7E%27%25%26%3F%23"},   {"\xc3\xa9", "%C3%A9"},     {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UrlEncode(c.text), c.encoded);
        EXPECT_EQ(UrlDecode(c.encoded), c.text);
    }
    // Encoding writes capital hex digits, but decoding takes both cases.
    EXPECT_EQ(UrlDecode("%2b%2f"), "+/");
    // In "%%41" the first percent sign is followed by another, which is no hex digit.
    for (const char* bad : {"%", "%2", "%G0", "a%2", "%%41"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(UrlDecode(bad), FormatException);
    }
}

TEST(EncodingTest, Hex) {
    const std::vector<std::uint8_t> bytes{0x00, 0x7f, 0xab, 0xff};
    EXPECT_EQ(ToHexLower(bytes), "007fabff");
    EXPECT_EQ(FromHex("007FabFF"), bytes);
    // An odd number of digits leaves half a byte.
    EXPECT_THROW(FromHex("abc"), FormatException);
    EXPECT_THROW(FromHex("zz"), FormatException);
}

}  // namespace
}  // namespace Platform::Crypto
