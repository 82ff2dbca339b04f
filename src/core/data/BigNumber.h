#pragma once

// An integer of any size kept as its decimal text, so that configuration assets and JSON records can store it,
// with the parsed big integer beside it. A text is parsed once, when it is set or loaded; a number made from an
// integer gets its text only before it is saved. Its JSON form is one field, {"stringValue":"123"}.

#include <boost/json/fwd.hpp>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/BigInteger.h"

namespace OrvaneFramework {

class BigNumber {
public:
    // Reads as 0.
    BigNumber() = default;
    // An empty text counts as "0"; a text that is no number writes "Cannot parse big int <text>" to the engine's
    // log and gives 0 (text "0"); otherwise the text is kept as given.
    BigNumber(std::string_view text);                                   // NOLINT: implicit, as the runtime's conversion
    BigNumber(const char* text) : BigNumber(std::string_view(text)) {}  // NOLINT
    BigNumber(const std::string& text) : BigNumber(std::string_view(text)) {}  // NOLINT
    BigNumber(const Platform::BigInteger& value) : bigValue_(value) {}         // NOLINT
    BigNumber(int value) : bigValue_(value) {}                                 // NOLINT
    BigNumber(unsigned int value) : bigValue_(value) {}                        // NOLINT

    // The value; a number without one (made empty) reads as 0, and its text becomes "0".
    const Platform::BigInteger& Value() const;
    // Keeps the new value; the text is brought up to date only by OnBeforeSerialize.
    void Value(const Platform::BigInteger& value);

    // The stored text, which may be older than Value.
    const std::string& stringValue() const noexcept { return stringValue_; }

    // The display form, BigNumberExtentions::ToPrettyString of Value.
    std::string ToString() const;

    // The engine's serialization callbacks: before saving the text takes the value's decimal form; after
    // loading the text is parsed, a text that is no number reading as 0 without a log line.
    void OnBeforeSerialize() const;
    void OnAfterDeserialize();

    bool Equals(const BigNumber& other) const { return Value() == other.Value(); }
    std::int32_t GetHashCode() const;

    friend bool operator==(const BigNumber& a, const BigNumber& b) { return a.Value() == b.Value(); }
    friend auto operator<=>(const BigNumber& a, const BigNumber& b) { return a.Value() <=> b.Value(); }

    // New numbers; the operands stay unchanged. Division truncates toward zero.
    friend BigNumber operator+(const BigNumber& a, const Platform::BigInteger& b) { return a.Value() + b; }
    friend BigNumber operator-(const BigNumber& a, const Platform::BigInteger& b) { return a.Value() - b; }
    friend BigNumber operator*(const BigNumber& a, const Platform::BigInteger& b) { return a.Value() * b; }
    friend BigNumber operator/(const BigNumber& a, const Platform::BigInteger& b) { return a.Value() / b; }
    friend BigNumber operator+(const BigNumber& a, const BigNumber& b) { return a.Value() + b.Value(); }
    // An integer on the right is a big integer, not a number of its own.
    template <std::integral I>
    friend BigNumber operator+(const BigNumber& a, I b) {
        return a.Value() + Platform::BigInteger(b);
    }
    template <std::integral I>
    friend BigNumber operator-(const BigNumber& a, I b) {
        return a.Value() - Platform::BigInteger(b);
    }
    template <std::integral I>
    friend BigNumber operator*(const BigNumber& a, I b) {
        return a.Value() * Platform::BigInteger(b);
    }
    template <std::integral I>
    friend BigNumber operator/(const BigNumber& a, I b) {
        return a.Value() / Platform::BigInteger(b);
    }

    // Unpacks ToCompressedInt: c itself below 10^p; otherwise the last p digits of c times ten to the power of
    // the digits before them.
    static Platform::BigInteger FromCompressedInt(int comressedInt, int presicionDigitsCount);
    // 0 below 10; otherwise the count of trailing zeros followed by the first p digits, read as an int (0 when
    // that does not fit). ArgumentOutOfRangeException when the value has fewer than p digits.
    int ConvertToCompressedInt(int presicionDigitsCount) const;

private:
    mutable std::string stringValue_;
    mutable std::optional<Platform::BigInteger> bigValue_;

    friend boost::json::value ToJsonValue(const BigNumber& number);
    friend void FromJsonValue(const boost::json::value& json, BigNumber& into);
};

// The JSON form, {"stringValue":"..."}, written with the value's current decimal text.
boost::json::value ToJsonValue(const BigNumber& number);
// Reads "stringValue" (a missing key keeps the current text) and parses it as OnAfterDeserialize does; null
// reads as a new number.
void FromJsonValue(const boost::json::value& json, BigNumber& into);

}  // namespace OrvaneFramework

template <>
struct std::hash<OrvaneFramework::BigNumber> {
    std::size_t operator()(const OrvaneFramework::BigNumber& number) const {
        return static_cast<std::uint32_t>(number.GetHashCode());
    }
};
