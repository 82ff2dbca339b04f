#pragma once

// The cipher that turns a text (the player id) into the opaque, URL-safe token that the account web page reads.
// Its form is fixed by that page: the text as UTF-16LE, AES-256-CBC with PKCS7 padding under a key and an
// initialisation vector both taken from one PBKDF2-HMAC-SHA1 output (1000 iterations, 48 bytes: 32 of key, then
// 16 of vector), standard Base64, then URL encoding with upper-case escapes. The vector is fixed, so a text
// always gives the same token.
//
// The key (a text of 16 characters) and the salt (13 bytes) belong to the deployment and never to the source.
// They come from Configure or, when it has not been called, from the environment:
//
//     TOWER_SECURITY_KEY   the key, 16 characters (UTF-16 code units) of UTF-8 text
//     TOWER_SECURITY_SALT  the salt, 26 hexadecimal digits
//
// Without them Encrypt and Decrypt throw an InvalidOperationException. Neither value is ever logged or put into
// an exception's message.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace OrvaneFramework {

class SecurityUtil {
public:
    static constexpr std::size_t KeyLength = 16;
    static constexpr std::size_t SaltLength = 13;
    static constexpr const char* KeyVariable = "TOWER_SECURITY_KEY";
    static constexpr const char* SaltVariable = "TOWER_SECURITY_SALT";

    // Replaces the settings; ArgumentException when the key is not 16 characters or the salt not 13 bytes.
    static void Configure(std::string_view key, std::span<const std::uint8_t> salt);
    // Forgets the settings, so that the next use reads the environment again.
    static void ResetSettings();

    static std::string Encrypt(std::string_view clearText);
    // The inverse of Encrypt; FormatException for a token that Encrypt with these settings cannot have made.
    static std::string Decrypt(std::string_view cipherText);
    // MD5 of the UTF-8 bytes of input followed by key, as 32 lower-case hexadecimal digits.
    static std::string EncryptMD5(std::string_view input, std::string_view key);
};

}  // namespace OrvaneFramework
