#include "core/app/SecurityUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/Exception.h"
#include "platform/crypto/Encoding.h"

namespace OrvaneFramework {
namespace {

// Test values only; a deployment brings its own.
constexpr const char* kKey = "unit-test-key-16";
constexpr const char* kSaltHex = "00112233445566778899aabbcc";

class SecurityUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(SecurityUtil::KeyVariable);
        unsetenv(SecurityUtil::SaltVariable);
        SecurityUtil::ResetSettings();
    }
    void TearDown() override { SetUp(); }

    static void ConfigureTestKey(const char* key = kKey) {
        SecurityUtil::Configure(key, Platform::Crypto::FromHex(kSaltHex));
    }
};

// Expected tokens made outside this code: Python's hashlib.pbkdf2_hmac for the key and vector, `openssl enc
// -aes-256-cbc` over the UTF-16LE bytes, `openssl base64 -A`, urllib.parse.quote.
struct Vector {
    const char* key;
    const char* text;
    const char* token;
};

const Vector kVectors[] = {
    {kKey, "", "YPXZL0NPK5rQzxIdPRYjig%3D%3D"},
    {kKey, "player-1", "2WYI6pClWfH1gYIFJ8I6wDmej9ySOjKc77IqQuFtQGQ%3D"},
    {kKey, "A1B2C3D4E5F6", "gFo8rmSdl8kk%2FAhDtSblWw1Uiia7gfBuiz1MWPlVXyc%3D"},
    // Cyrillic and an emoji: 8 UTF-16 code units, 16 bytes of UTF-8
    {kKey, "\xd0\x9f\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c\xf0\x9f\x98\x80",
     "PUuia%2BH58b8LqXCpKfdT82jhSjmqv8F7I1WyqzbE%2FFo%3D"},
    {kKey, "\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba \xe2\x98\x83 \xf0\x9f\x98\x80",
     "yVVo%2BNesXQHttV3VI9hNqC52wPa32ThTdF6%2BLuT775Y%3D"},
    {kKey, "0123456789abcdefXYZ", "OWfbNUzCchvNwMNWL1LJ3vachuI0P88grLbNaRMO3C%2Fl3ONI7N6fvF1AT0GMUrTi"},
    // A key of 16 characters but 17 UTF-8 bytes, which the derivation takes as they are
    {"Schl\xc3\xbcssel-Test16", "", "Bl%2Bp7%2FJORAWqPZAX2BzKsA%3D%3D"},
    {"Schl\xc3\xbcssel-Test16", "player-1", "LnQe7XhcuZ4I9VoELgjeHyeCQwRLBYewvtKpCZhi94k%3D"},
};

TEST_F(SecurityUtilTest, EncryptMatchesIndependentVectorsAndDecryptsBack) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.text);
        ConfigureTestKey(v.key);
        EXPECT_EQ(SecurityUtil::Encrypt(v.text), v.token);
        EXPECT_EQ(SecurityUtil::Decrypt(v.token), v.text);
    }
}

TEST_F(SecurityUtilTest, TokenSizesFollowTheUtf16Length) {
    ConfigureTestKey();
    struct Case {
        const char* text;
        std::size_t base64Length;
    };
    const Case cases[] = {
        {"", 24},          // one block of padding
        {"1234567", 24},   // 14 bytes
        {"12345678", 44},  // 16 bytes: a whole block of padding follows
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string base64 = Platform::Crypto::UrlDecode(SecurityUtil::Encrypt(c.text));
        EXPECT_EQ(base64.size(), c.base64Length);
    }
}

TEST_F(SecurityUtilTest, DecryptRejectsMalformedTokens) {
    ConfigureTestKey();
    const char* bad[] = {
        "",                              // no block at all
        "%ZZ",                           // bad escape
        "abc",                           // not Base64
        "YPXZL0NPK5rQzxIdPRYj",          // Base64 of 15 bytes: no whole block
        "AAAAAAAAAAAAAAAAAAAAAA%3D%3D",  // one block whose padding is wrong
    };
    for (const char* token : bad) {
        SCOPED_TRACE(token);
        EXPECT_THROW(SecurityUtil::Decrypt(token), Platform::FormatException);
    }
    // A "+" left unescaped reads as a space and still means "+".
    EXPECT_EQ(SecurityUtil::Decrypt("yVVo+NesXQHttV3VI9hNqC52wPa32ThTdF6+LuT775Y%3D"), kVectors[4].text);
}

TEST_F(SecurityUtilTest, SettingsComeFromTheEnvironmentWhenNotConfigured) {
    try {
        SecurityUtil::Encrypt("x");
        FAIL() << "Encrypt without settings must throw";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_NE(e.Message().find("TOWER_SECURITY_KEY"), std::string::npos);
    }
    setenv(SecurityUtil::KeyVariable, kKey, 1);
    setenv(SecurityUtil::SaltVariable, "00112233445566778899AABBCC", 1);
    EXPECT_EQ(SecurityUtil::Encrypt("player-1"), kVectors[1].token);
}

TEST_F(SecurityUtilTest, InvalidSettingsAreRefusedWithoutShowingThem) {
    const auto salt = Platform::Crypto::FromHex(kSaltHex);
    EXPECT_THROW(SecurityUtil::Configure("short", salt), Platform::ArgumentException);
    EXPECT_THROW(SecurityUtil::Configure("unit-test-key-16!", salt), Platform::ArgumentException);
    EXPECT_THROW(SecurityUtil::Configure(kKey, std::vector<std::uint8_t>(12)), Platform::ArgumentException);

    const char* badSalts[] = {"0011", "zz112233445566778899aabbcc", "00112233445566778899aabbccdd"};
    setenv(SecurityUtil::KeyVariable, kKey, 1);
    for (const char* badSalt : badSalts) {
        SCOPED_TRACE(badSalt);
        setenv(SecurityUtil::SaltVariable, badSalt, 1);
        try {
            SecurityUtil::Encrypt("x");
            FAIL() << "a bad salt must be refused";
        } catch (const Platform::ArgumentException& e) {
            EXPECT_EQ(e.Message().find(badSalt), std::string::npos);
            EXPECT_EQ(e.Message().find(kKey), std::string::npos);
        }
    }
}

TEST_F(SecurityUtilTest, EncryptMD5) {
    // openssl dgst -md5 of "hellosecret"
    EXPECT_EQ(SecurityUtil::EncryptMD5("hello", "secret"), "169d2f08070394e933aed366af17936c");
    EXPECT_EQ(SecurityUtil::EncryptMD5("", ""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace OrvaneFramework
