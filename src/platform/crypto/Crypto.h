#pragma once

// Ciphers, key derivation and digests. Every failure is one of Platform's exceptions: ArgumentException for a
// key or vector of the wrong size, FormatException for a ciphertext that does not decrypt, InvalidOperationException
// when the crypto library itself fails.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Crypto {

using Bytes = std::vector<std::uint8_t>;

inline std::span<const std::uint8_t> AsBytes(std::string_view text) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// PBKDF2 (RFC 8018) with HMAC-SHA1: `length` bytes of one continuous output stream.
Bytes Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, unsigned iterations,
                     std::size_t length);

inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;

// AES-256 in CBC mode with PKCS7 padding: the ciphertext is always a whole number of blocks, one block longer
// than the data when the data fills its last block.
Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> data);
// The inverse; FormatException when the ciphertext is not whole blocks or its padding is wrong.
Bytes Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext);

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data);
std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data);

// Bytes from the system's cryptographically secure generator, for tokens and keys.
Bytes RandomBytes(std::size_t count);

// Overwrites memory that held key material.
void Cleanse(std::span<std::uint8_t> secret) noexcept;

}  // namespace Platform::Crypto
