/*
 * Turns text into a URL-safe token and back, using key material that is derived once and then
 * shared. Configure derives it at once; otherwise the first Encrypt or Decrypt derives it from the
 * environment and keeps it until ResetSettings. Each call works on its own copy, taken under the
 * lock, so a Configure on another thread cannot change the material halfway through. EncryptMD5
 * stands apart and uses neither the material nor the lock.
 */
#include "core/app/SecurityUtil.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"

namespace OrvaneFramework {

namespace {

namespace Crypto = Platform::Crypto;

constexpr unsigned kIterations = 1000;

// The AES key followed by the initialisation vector; every copy is wiped when it goes.
struct Material {
    std::array<std::uint8_t, Crypto::kAes256KeySize + Crypto::kAesBlockSize> bytes{};

    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    ~Material() { Crypto::Cleanse(bytes); }

    // Both views point into this object and must not outlive it.
    std::span<const std::uint8_t> Key() const { return std::span(bytes).first(Crypto::kAes256KeySize); }
    std::span<const std::uint8_t> Iv() const { return std::span(bytes).last(Crypto::kAesBlockSize); }
};

// Guards `material`; hold it for every read or write.
std::mutex settingsLock;
std::optional<Material> material;

Material Derive(std::string_view key, std::span<const std::uint8_t> salt) {
    // The length is counted in UTF-16 units, but the derivation takes the UTF-8 bytes: sixteen "é"
    // pass the check and feed in 32 bytes.
    if (Platform::Utf16Length(key) != SecurityUtil::KeyLength) {
        throw Platform::ArgumentException("The security key must be 16 characters long.");
    }
    if (salt.size() != SecurityUtil::SaltLength) {
        throw Platform::ArgumentException("The security salt must be 13 bytes long.");
    }
    Crypto::Bytes derived = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(key), salt, kIterations, Material{}.bytes.size());
    Material m;
    std::copy(derived.begin(), derived.end(), m.bytes.begin());
    // This buffer is not a Material, so no destructor of ours wipes it.
    Crypto::Cleanse(derived);
    return m;
}

Material FromEnvironment() {
    const char* key = std::getenv(SecurityUtil::KeyVariable);
    const char* salt = std::getenv(SecurityUtil::SaltVariable);
    if (key == nullptr || salt == nullptr) {
        throw Platform::InvalidOperationException(
            std::string("SecurityUtil has no key and salt: configure them or set ") + SecurityUtil::KeyVariable +
            " and " + SecurityUtil::SaltVariable);
    }
    std::vector<std::uint8_t> saltBytes;
    try {
        saltBytes = Crypto::FromHex(salt);
    } catch (const Platform::FormatException&) {
        // Names the variable but not its value, which must stay out of messages.
        throw Platform::ArgumentException(std::string(SecurityUtil::SaltVariable) + " must be hexadecimal digits.");
    }
    Material m = Derive(key, saltBytes);
    Crypto::Cleanse(saltBytes);
    return m;
}

Material Current() {
    std::lock_guard lock(settingsLock);
    // If this throws, `material` stays empty and the next call tries the environment again.
    if (!material) material = FromEnvironment();
    return *material;
}

}  // namespace

void SecurityUtil::Configure(std::string_view key, std::span<const std::uint8_t> salt) {
    // Derived before locking: a bad key or salt throws with the old settings intact, and other
    // threads do not wait for the iterations.
    Material m = Derive(key, salt);
    std::lock_guard lock(settingsLock);
    material = m;
}

void SecurityUtil::ResetSettings() {
    std::lock_guard lock(settingsLock);
    material.reset();
}

std::string SecurityUtil::Encrypt(std::string_view clearText) {
    const Material m = Current();
    const std::u16string units = Platform::Utf8ToUtf16(clearText);
    Crypto::Bytes plain;
    plain.reserve(units.size() * 2);
    for (const char16_t u : units) {
        // Low byte first, without a byte order mark: "€" (U+20AC) becomes AC 20.
        plain.push_back(static_cast<std::uint8_t>(u & 0xFF));
        plain.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    const Crypto::Bytes cipher = Crypto::Aes256CbcEncrypt(m.Key(), m.Iv(), plain);
    return Crypto::UrlEncode(Crypto::Base64Encode(cipher));
}

std::string SecurityUtil::Decrypt(std::string_view cipherText) {
    std::string base64 = Crypto::UrlDecode(cipherText);
    for (char& c : base64) {
        // Form-style URL decoding turns a bare '+' into a space. Standard Base64 has no space, so
        // turning it back is unambiguous.
        if (c == ' ') c = '+';
    }
    const Crypto::Bytes cipher = Crypto::Base64Decode(base64);
    const Material m = Current();
    const Crypto::Bytes plain = Crypto::Aes256CbcDecrypt(m.Key(), m.Iv(), cipher);
    // Each UTF-16 unit takes two bytes, so an odd count cannot have come from Encrypt.
    if (plain.size() % 2 != 0) throw Platform::FormatException("The decrypted token is not UTF-16 text.");
    std::u16string units(plain.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(plain[2 * i] | (plain[2 * i + 1] << 8));
    }
    return Platform::Utf16ToUtf8(units);
}

// A one-way digest despite the name: Decrypt cannot undo it. `key` is simply appended, so "ab"
// with "c" hashes "abc".
std::string SecurityUtil::EncryptMD5(std::string_view input, std::string_view key) {
    std::string text(input);
    text += key;
    return Crypto::ToHexLower(Crypto::Md5(Crypto::AsBytes(text)));
}

}  // namespace OrvaneFramework
