/*
 * Does the work behind the JSON templates that does not depend on the caller's types: parsing
 * text, checking and printing numbers, escaping strings and wording errors. Failures met during a
 * walk end in Fail, which puts the formatted path before the message; parse errors give an offset
 * instead, and an unknown field has its own exception type. Boost.JSON holds a number as int64,
 * uint64 or double depending on its text, so the number readers handle all three and check the
 * range before converting.
 */
#include "platform/json/Json.h"

#include <boost/json/parser.hpp>

#include <cmath>
#include <system_error>

#include "platform/base/Text.h"

namespace Platform::Json {

namespace detail {

namespace {

// Below this a double rounds to a finite float; 2^128 - 2^103 is halfway between the largest float and 2^128.
constexpr double kFloatLimit = 340282356779733661637539395458142568448.0;
// Powers of two are exact as doubles, while the largest 64-bit integers are not and would round up
// to them. The readers therefore compare with "less than" against these.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

std::string_view KindText(const boost::json::value& json) {
    switch (json.kind()) {
        case boost::json::kind::null: return "null";
        case boost::json::kind::bool_: return "a boolean";
        case boost::json::kind::int64:
        case boost::json::kind::uint64:
        case boost::json::kind::double_: return "a number";
        case boost::json::kind::string: return "a string";
        case boost::json::kind::array: return "an array";
        case boost::json::kind::object: return "an object";
    }
    return "a value";
}

template <class T>
std::string NumberText(T value) {
    // Without a format, to_chars gives the shortest text that reads back as the same value. The
    // longest for a double, such as -2.2250738585072014e-308, has 24 characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string NumberText(const boost::json::value& json) {
    switch (json.kind()) {
        case boost::json::kind::int64: return NumberText(json.get_int64());
        case boost::json::kind::uint64: return NumberText(json.get_uint64());
        // Stands for double alone, so callers must have made sure that the value is a number.
        default: return NumberText(json.get_double());
    }
}

template <class T>
[[noreturn]] void FailRange(const Path& path, const boost::json::value& json, T min, T max) {
    Fail(path, "number " + NumberText(json) + " is out of range [" + NumberText(min) + ", " + NumberText(max) + "]");
}

// The integral value of a double, or a failure naming the fraction.
double Integral(const boost::json::value& json, const Path& path) {
    const double value = json.get_double();
    // 2.0 and 1e3 pass as 2 and 1000, while 2.5 fails. NaN and infinity are let through for the
    // caller's range check to reject.
    if (std::isfinite(value) && std::trunc(value) != value) Fail(path, "expected an integer, got " + NumberText(value));
    return value;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
}

}  // namespace

std::string FormatPath(const Path& path) {
    // The links run from the innermost step to the root, so they are collected first and printed
    // in reverse: key "items", index 2 and key "name" give items[2].name.
    std::vector<const Path*> chain;
    for (const Path* p = &path; p; p = p->parent) {
        // Drops the root, which has neither index nor key. A member whose key is the empty string
        // is dropped as well.
        if (p->index != Path::kNoIndex || !p->key.empty()) chain.push_back(p);
    }
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->index != Path::kNoIndex) {
            text += '[';
            text += std::to_string((*it)->index);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += (*it)->key;
        }
    }
    return text;
}

void Fail(const Path& path, std::string_view message) {
    const auto where = FormatPath(path);
    throw SerializationException(where.empty() ? std::string(message) : where + ": " + std::string(message));
}

void FailType(const Path& path, std::string_view expected, const boost::json::value& got) {
    Fail(path, "expected " + std::string(expected) + ", got " + std::string(KindText(got)));
}

void FailUnknownField(std::string_view record, std::string_view name) {
    throw KeyNotFoundException(std::string(record) + " has no field \"" + std::string(name) + "\"");
}

// The original exception type is not kept: what a custom function throws comes out as a
// SerializationException with the path in front of its text.
void FailCustom(const Path& path, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        Fail(path, e.Message());
    } catch (const std::exception& e) {
        Fail(path, e.what());
    }
}

boost::json::value ParseText(std::string_view text, boost::json::storage_ptr storage) {
    // Scratch space for the parser alone. The result lives in the given storage, which must
    // outlive the returned value unless it is the default one.
    unsigned char temp[1024];
    boost::json::parser parser({}, {}, temp, sizeof temp);
    parser.reset(std::move(storage));
    boost::system::error_code error;
    // write() expects one complete document, so truncated text and extra text after the value are
    // both errors.
    const auto offset = parser.write(text.data(), text.size(), error);
    if (error) {
        throw SerializationException("Invalid JSON at offset " + std::to_string(offset) + ": " + error.message());
    }
    return parser.release();
}

void WriteString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x80) {
            // Malformed UTF-8 is written as U+FFFD, so that the text always parses again.
            const auto start = pos;
            // DecodeUtf8 moves pos forward. A genuine U+FFFD takes three bytes in UTF-8, so the
            // same code with a step of one byte means a malformed byte; valid sequences are copied
            // unescaped.
            if (DecodeUtf8(text, pos) == 0xFFFD && pos - start == 1)
                out += "\xEF\xBF\xBD";
            else
                out.append(text.substr(start, pos - start));
            continue;
        }
        if (c < 0x20 || c == '"' || c == '\\')
            AppendEscaped(out, static_cast<char>(c));
        else
            out += static_cast<char>(c);
        ++pos;
    }
    out += '"';
}

// Must come before printing, since to_chars would write nan or inf, which no JSON parser has to
// accept.
void CheckFinite(double value, const Path& path) {
    if (std::isnan(value)) Fail(path, "NaN has no JSON form");
    if (std::isinf(value)) Fail(path, "infinity has no JSON form");
}

// "-0" would read back as the integer 0; "-0.0" keeps the sign.
template <class T>
void WriteFloating(std::string& out, T value, const Path& path) {
    CheckFinite(value, path);
    if (value == 0 && std::signbit(value))
        out += "-0.0";
    else
        out += NumberText(value);
}

void WriteDouble(std::string& out, double value, const Path& path) { WriteFloating(out, value, path); }

void WriteFloat(std::string& out, float value, const Path& path) { WriteFloating(out, value, path); }

double FloatToDouble(float value, const Path& path) {
    CheckFinite(value, path);
    const auto text = NumberText(value);
    double result = 0;
    // The text comes from to_chars and is finite, so the parse needs no error check. 0.1f gives
    // the double 0.1, where a cast would give 0.10000000149011612.
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

void WriteValue(std::string& out, const boost::json::value& value, const Path& path) {
    switch (value.kind()) {
        case boost::json::kind::null: out += "null"; return;
        case boost::json::kind::bool_: out += value.get_bool() ? "true" : "false"; return;
        case boost::json::kind::int64: out += NumberText(value.get_int64()); return;
        case boost::json::kind::uint64: out += NumberText(value.get_uint64()); return;
        case boost::json::kind::double_: WriteDouble(out, value.get_double(), path); return;
        case boost::json::kind::string: WriteString(out, value.get_string()); return;
        case boost::json::kind::array: {
            out += '[';
            const auto& array = value.get_array();
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (i != 0) out += ',';
                WriteValue(out, array[i], Path{&path, {}, i});
            }
            out += ']';
            return;
        }
        case boost::json::kind::object: {
            out += '{';
            bool first = true;
            // Entries keep the object's own order; unlike maps, they are not sorted.
            for (const auto& entry : value.get_object()) {
                if (!first) out += ',';
                first = false;
                WriteString(out, entry.key());
                out += ':';
                WriteValue(out, entry.value(), Path{&path, entry.key()});
            }
            out += '}';
            return;
        }
    }
}

std::int64_t ReadSigned(const boost::json::value& json, std::int64_t min, std::int64_t max, const Path& path) {
    switch (json.kind()) {
        case boost::json::kind::int64: {
            const auto value = json.get_int64();
            if (value < min || value > max) FailRange(path, json, min, max);
            return value;
        }
        case boost::json::kind::uint64: {
            const auto value = json.get_uint64();
            // max is the limit of a signed type and so not negative, which makes the cast to
            // unsigned keep its value.
            if (value > static_cast<std::uint64_t>(max)) FailRange(path, json, min, max);
            return static_cast<std::int64_t>(value);
        }
        case boost::json::kind::double_: {
            const double value = Integral(json, path);
            // Written as a negation so that NaN, for which both comparisons are false, fails too.
            // It has to precede the cast, which is undefined for a double outside the 64-bit
            // range.
            if (!(value >= -kTwoTo63 && value < kTwoTo63)) FailRange(path, json, min, max);
            const auto integer = static_cast<std::int64_t>(value);
            // Applies the narrower bounds of the target type: 200.0 passes the check above but
            // fails for a std::int8_t.
            if (integer < min || integer > max) FailRange(path, json, min, max);
            return integer;
        }
        default: FailType(path, "an integer", json);
    }
}

std::uint64_t ReadUnsigned(const boost::json::value& json, std::uint64_t max, const Path& path) {
    switch (json.kind()) {
        case boost::json::kind::int64: {
            const auto value = json.get_int64();
            // The sign is tested first, because -1 cast to unsigned would become
            // 18446744073709551615 and pass for the widest type.
            if (value < 0 || static_cast<std::uint64_t>(value) > max) FailRange(path, json, std::uint64_t{0}, max);
            return static_cast<std::uint64_t>(value);
        }
        case boost::json::kind::uint64: {
            const auto value = json.get_uint64();
            if (value > max) FailRange(path, json, std::uint64_t{0}, max);
            return value;
        }
        case boost::json::kind::double_: {
            const double value = Integral(json, path);
            if (!(value >= 0 && value < kTwoTo64)) FailRange(path, json, std::uint64_t{0}, max);
            const auto integer = static_cast<std::uint64_t>(value);
            if (integer > max) FailRange(path, json, std::uint64_t{0}, max);
            return integer;
        }
        default: FailType(path, "an integer", json);
    }
}

double ReadDouble(const boost::json::value& json, const Path& path) {
    switch (json.kind()) {
        case boost::json::kind::int64: return static_cast<double>(json.get_int64());
        // Integers beyond 2^53 may have no exact double and are rounded, not refused.
        case boost::json::kind::uint64: return static_cast<double>(json.get_uint64());
        case boost::json::kind::double_: {
            const double value = json.get_double();
            if (!std::isfinite(value)) Fail(path, "number out of range of a double");
            return value;
        }
        default: FailType(path, "a number", json);
    }
}

float ReadFloat(const boost::json::value& json, const Path& path) {
    const double value = ReadDouble(json, path);
    if (std::fabs(value) <= std::numeric_limits<float>::max()) return static_cast<float>(value);
    // The largest float prints as 3.4028235e+38, which as a double lies just above it. Values up
    // to the halfway point round back to that float, and are returned by hand because the cast is
    // not defined for them.
    if (std::fabs(value) < kFloatLimit)
        return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    Fail(path, "number " + NumberText(value) + " is out of range of a float");
}

}  // namespace detail

// The default storage is the heap, so this result, unlike the trees inside FromJson, may be kept
// freely.
boost::json::value Parse(std::string_view text) { return detail::ParseText(text, {}); }

}  // namespace Platform::Json
