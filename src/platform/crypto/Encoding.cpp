/*
 * Converts bytes to and from Base64, URL encoding and hexadecimal. Base64 goes through OpenSSL's
 * block functions in chunks, with the strict checks made here beforehand; the other two are done
 * character by character with the digit tables and HexValue. The functions share no changing
 * state, and the decoders throw before returning any partial result.
 */
#include "platform/crypto/Encoding.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/base/Exception.h"

namespace Platform::Crypto {

namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// Gives -1 for anything but a hexadecimal digit; the decoders test for a negative value.
int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBase64Digit(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Bytes from 0x80 up are not in the set, so each byte of a multi-byte UTF-8 character is escaped
// separately.
bool IsUrlSafe(unsigned char c) noexcept {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '_':
        case '.':
        case '!':
        case '*':
        case '(':
        case ')': return true;
        default: return false;
    }
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Four characters for every three bytes or part of them: 5 bytes give 8. EVP_EncodeBlock also
    // writes a zero after its output, which the next chunk overwrites; the last one falls on the
    // string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    // A multiple of three, so that only the last chunk can end in padding; a chunk's length also
    // fits the int that OpenSSL takes.
    const std::size_t chunk = 3 * 1024 * 1024;
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < data.size(); pos += chunk) {
        const std::size_t n = std::min(chunk, data.size() - pos);
        written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                                            data.data() + pos, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw FormatException("Base64 text must be whole groups of four characters.");
    std::size_t padding = 0;
    // The size is at least 4 here, so looking at the second last character stays inside the text.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock skips white space at the ends, so the strict alphabet is enforced first.
    // This also refuses "=" anywhere but in the counted padding.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Digit(text[i])) throw FormatException("Base64 text holds an invalid character.");
    }
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    // A multiple of four, so no group is split between chunks.
    const std::size_t chunk = 4 * 1024 * 1024;
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += chunk) {
        const std::size_t n = std::min(chunk, text.size() - pos);
        const int got = EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(text.data() + pos),
                                        static_cast<int>(n));
        if (got < 0) throw FormatException("Base64 text could not be decoded.");
        written += static_cast<std::size_t>(got);
    }
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields 3 bytes, and taking off 2 leaves
    // the single byte 0x41.
    out.resize(written - padding);
    return out;
}

std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUrlSafe(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHexUpper[c >> 4];
            out += kHexUpper[c & 0xF];
        }
    }
    return out;
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // The second digit is read only when the first is valid, which implies that both are
            // inside the text. "%41" gives 4 * 16 + 1 = 65, while "%4" at the end throws.
            const int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
            if (lo < 0) throw FormatException("URL-encoded text holds a \"%\" without two hexadecimal digits.");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ToHexLower(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve(data.size() * 2);
    for (const std::uint8_t b : data) {
        out += kHexLower[b >> 4];
        out += kHexLower[b & 0xF];
    }
    return out;
}

std::vector<std::uint8_t> FromHex(std::string_view text) {
    // An even length keeps index 2 * i + 1 inside the text below.
    if (text.size() % 2 != 0) throw FormatException("Hexadecimal text must have an even number of digits.");
    std::vector<std::uint8_t> out(text.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) throw FormatException("Hexadecimal text holds an invalid digit.");
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

}  // namespace Platform::Crypto
