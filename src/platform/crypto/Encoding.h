#pragma once

// Text forms of bytes: Base64, URL encoding and hexadecimal. Decoding malformed text is a FormatException.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Crypto {

// Standard Base64: "A"-"Z", "a"-"z", "0"-"9", "+", "/", with "=" padding and no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> data);
// Strict: whole groups of four, padding only at the end, no white space.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

// Letters, digits and "-", "_", ".", "!", "*", "(", ")" stay, a space becomes "+", every other byte becomes "%"
// and two upper-case hexadecimal digits.
std::string UrlEncode(std::string_view text);
// "+" becomes a space and "%XX" (either case) its byte; a "%" without two hexadecimal digits is an error.
std::string UrlDecode(std::string_view text);

// Two lower-case hexadecimal digits per byte.
std::string ToHexLower(std::span<const std::uint8_t> data);
// Pairs of hexadecimal digits of either case.
std::vector<std::uint8_t> FromHex(std::string_view text);

}  // namespace Platform::Crypto
