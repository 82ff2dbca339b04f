/*
 * Compares key derivation, AES-256 in CBC mode and the digests with published or independently
 * computed answers, so that output stays compatible with other implementations. Encryption is also
 * run forwards and back at lengths around the block size. Wrong use by the caller, such as a key
 * of the wrong length, is kept apart from bad data: the first throws ArgumentException, the second
 * FormatException.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include "platform/base/Exception.h"
#include "platform/crypto/Encoding.h"

namespace Platform::Crypto {
namespace {

using namespace std::literals;

std::string Hex(std::span<const std::uint8_t> bytes) { return ToHexLower(bytes); }

TEST(CryptoTest, Pbkdf2HmacSha1KnownAnswers) {
    struct Case {
        // Views carry their length, which lets a salt hold zero bytes; the sv suffix on the last
        // salt is needed because it begins with one.
        std::string_view password;
        std::string_view salt;
        unsigned iterations;
        std::size_t length;
        const char* expected;
    };
    const Case cases[] = {
        // RFC 6070
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        // 48 bytes span three blocks of one output stream (computed with Python's hashlib)
        {"unit-test-key-16", "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc"sv, 1000, 48,
         "7d54d38c5cc5a1ac318d124daf56f7e7f2827e2f24d8193036101c89a38def626bcae242d44c2dc2274423e302e95165"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.expected);
    }
    // Zero iterations would leave nothing to derive from and is refused as a wrong argument.
    EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 0, 20), ArgumentException);
}

// NIST SP 800-38A F.2.5, with the block of padding that PKCS7 adds to whole blocks (computed with openssl enc).
const auto kNistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
// These constants are built by FromHex before main runs, so a typing error in a literal would
// throw outside any test.
const auto kNistIv = FromHex("000102030405060708090a0b0c0d0e0f");
const auto kNistPlain = FromHex("6bc1bee22e409f96e93d7e117393172a");

TEST(CryptoTest, AesCbcKnownAnswerWithPadding) {
    const Bytes cipher = Aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
    // The plain text fills one block exactly, yet the result is two blocks long, the second made
    // of padding alone.
    EXPECT_EQ(Hex(cipher), "f58c4c04d6e5f1ba779eabfb5f7bfbd6485a5c81519cf378fa36d42b8547edc0");
    EXPECT_EQ(Aes256CbcDecrypt(kNistKey, kNistIv, cipher), kNistPlain);
}

TEST(CryptoTest, AesCbcLengthsRoundTrip) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 32u, 100u}) {
        SCOPED_TRACE(n);
        Bytes data(n);
        for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 7);
        const Bytes cipher = Aes256CbcEncrypt(kNistKey, kNistIv, data);
        // Padding adds at least one byte, so the size goes to the next multiple of 16 strictly
        // above n: 15 gives 16, but 16 gives 32.
        EXPECT_EQ(cipher.size(), 16 * (n / 16 + 1));
        EXPECT_EQ(Aes256CbcDecrypt(kNistKey, kNistIv, cipher), data);
    }
}

TEST(CryptoTest, AesCbcRejectsBadInput) {
    const Bytes cipher = Aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
    Bytes cut(cipher.begin(), cipher.end() - 1);
    Bytes tampered = cipher;
    // Changing one bit of the last cipher block scrambles that whole block on decryption, so its
    // padding no longer fits. CBC carries no checksum, and padding is the only sign of a wrong key
    // or altered data; with these fixed inputs the outcome is the same on each run.
    tampered.back() ^= 0x01;
    const auto wrongKey = FromHex("00000000000000000000000000000000000000000000000000000000000000ff");
    EXPECT_THROW(Aes256CbcDecrypt(kNistKey, kNistIv, cut), FormatException);
    EXPECT_THROW(Aes256CbcDecrypt(kNistKey, kNistIv, tampered), FormatException);
    EXPECT_THROW(Aes256CbcDecrypt(kNistKey, kNistIv, Bytes{}), FormatException);
    EXPECT_THROW(Aes256CbcDecrypt(wrongKey, kNistIv, cipher), FormatException);
    // Sixteen bytes would suit AES-128, but this function takes 32-byte keys only.
    EXPECT_THROW(Aes256CbcEncrypt(Bytes(16), kNistIv, kNistPlain), ArgumentException);
    EXPECT_THROW(Aes256CbcEncrypt(kNistKey, Bytes(8), kNistPlain), ArgumentException);
}

TEST(CryptoTest, Digests) {
    EXPECT_EQ(Hex(Md5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Md5(AsBytes("The quick brown fox jumps over the lazy dog"))), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Hex(Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(Sha1(AsBytes(""))), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(Sha256(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CryptoTest, RandomBytesDifferFromCallToCall) {
    EXPECT_TRUE(RandomBytes(0).empty());
    const Bytes first = RandomBytes(32);
    EXPECT_EQ(first.size(), 32u);
    // Two equal draws of 256 random bits are too unlikely to make this check fail by chance.
    EXPECT_NE(first, RandomBytes(32));
}

}  // namespace
}  // namespace Platform::Crypto
