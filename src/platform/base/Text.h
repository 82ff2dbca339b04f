#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// The runtime's text of a boolean.
constexpr std::string_view ToString(bool value) noexcept { return value ? "True" : "False"; }

// Text lengths as the runtime counts them: UTF-16 code units of UTF-8 text. Malformed bytes count as one
// replacement character each.
std::size_t Utf16Length(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// Decodes the code point at `pos` and advances it; malformed input gives U+FFFD and advances one byte.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& pos);

// The runtime's white space: the ASCII controls 9-13, space, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWhiteSpace(char32_t c) noexcept;
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix) noexcept;
bool EndsWith(std::string_view text, std::string_view suffix) noexcept;

}  // namespace Platform
