/*
 * Moves a number between its decimal text and its parsed integer. Constructing from text and
 * OnAfterDeserialize go from text to integer, OnBeforeSerialize goes back, and in between the
 * Value setter changes the integer alone. The JSON functions wrap these two callbacks, so a saved
 * record carries the current value. Both members are mutable, so const calls such as Value() and
 * OnBeforeSerialize can write them.
 */
#include "core/data/BigNumber.h"

#include <boost/json/value.hpp>

#include <charconv>

#include "core/data/BigNumberExtentions.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

using Platform::BigInteger;

namespace {

void LogCannotParse(std::string_view text) { Platform::Debug::LogError("Cannot parse big int " + std::string(text)); }

// assign, not = "0": GCC 12 misreads the literal's copy as overlapping at -O3 (-Wrestrict).
void SetZero(std::string& text) { text.assign(1, '0'); }

}  // namespace

BigNumber::BigNumber(std::string_view text) {
    if (text.empty()) {
        SetZero(stringValue_);
        bigValue_.emplace();
        return;
    }
    if (auto parsed = BigInteger::TryParse(text)) {
        stringValue_ = text;
        bigValue_ = std::move(*parsed);
        return;
    }
    LogCannotParse(text);
    SetZero(stringValue_);
    bigValue_.emplace();
}

const BigInteger& BigNumber::Value() const {
    if (bigValue_) return *bigValue_;
    // Every text is parsed when it is set, so a number without a value has no text.
    SetZero(stringValue_);
    // The zero is stored, so later calls return it from the branch above.
    return bigValue_.emplace();
}

void BigNumber::Value(const BigInteger& value) {
    if (!bigValue_ || *bigValue_ != value) bigValue_ = value;
}

std::string BigNumber::ToString() const { return BigNumberExtentions::ToPrettyString(Value()); }

void BigNumber::OnBeforeSerialize() const {
    // A default-made number that was not read yet has no integer, and its text stays as it is.
    if (bigValue_) stringValue_ = bigValue_->ToString();
}

// A text that does not parse stays in stringValue_ beside the value 0 until the next save
// overwrites it with "0".
void BigNumber::OnAfterDeserialize() { bigValue_ = BigInteger::TryParse(stringValue_).value_or(0); }

std::int32_t BigNumber::GetHashCode() const {
    // The sum is unsigned so that it wraps, since signed overflow is undefined. Hashing the value
    // and not the text keeps equal numbers at equal hashes even when their texts differ.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value().GetHashCode()) + 1101458105u);
}

BigInteger BigNumber::FromCompressedInt(int comressedInt, int presicionDigitsCount) {
    if (presicionDigitsCount < 1) {
        throw Platform::ArgumentOutOfRangeException("presicionDigitsCount must be at least 1.");
    }
    const auto p = static_cast<std::size_t>(presicionDigitsCount);
    const std::string s = std::to_string(comressedInt);
    // Below 10^p, which an int always is from p = 10 on.
    if (p >= 10 || comressedInt < BigInteger::Pow(10, presicionDigitsCount)) return comressedInt;
    // Here the int is at least 10^p, so its text has more than p digits and neither part is empty.
    // For 4123 and p = 3 the parts are 4 and 123, giving 123 * 10^4 = 1230000.
    const int exponent = std::stoi(s.substr(0, s.size() - p));
    const int digits = std::stoi(s.substr(s.size() - p));
    return BigInteger(digits) * BigInteger::Pow(10, exponent);
}

int BigNumber::ConvertToCompressedInt(int presicionDigitsCount) const {
    const BigInteger& value = Value();
    // Negative values leave here too, so the text below has no minus sign. This comes before the
    // argument checks, so a small value gives 0 whatever the digit count.
    if (value < 10) return 0;
    if (presicionDigitsCount < 0) {
        throw Platform::ArgumentOutOfRangeException("presicionDigitsCount must not be negative.");
    }
    const std::string s = value.ToString();
    const auto p = static_cast<std::size_t>(presicionDigitsCount);
    if (s.size() < p) {
        throw Platform::ArgumentOutOfRangeException("The value has fewer digits than presicionDigitsCount.");
    }
    BigInteger rest = value;
    int zeros = 0;
    while (rest > 10 && (rest % 10).IsZero()) {
        rest /= 10;
        ++zeros;
    }
    // 1230000 with p = 3 has four trailing zeros and the first digits 123, which join to 4123.
    const std::string text = std::to_string(zeros) + s.substr(0, p);
    int result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    return error == std::errc() && end == text.data() + text.size() ? result : 0;
}

boost::json::value ToJsonValue(const BigNumber& number) {
    // The text may lag behind the integer, so it is refreshed before it is written.
    number.OnBeforeSerialize();
    return boost::json::object{{"stringValue", number.stringValue_}};
}

void FromJsonValue(const boost::json::value& json, BigNumber& into) {
    if (json.is_null()) {
        into = BigNumber();
        return;
    }
    const boost::json::object* object = json.if_object();
    if (object == nullptr) throw Platform::SerializationException("expected an object with \"stringValue\"");
    // A value of the wrong type throws before the number is changed. With the key missing, the old
    // text is parsed again below and replaces an integer set since.
    if (const boost::json::value* text = object->if_contains("stringValue")) {
        if (!text->is_string()) throw Platform::SerializationException("stringValue: expected a string");
        into.stringValue_ = std::string(text->get_string());
    }
    into.OnAfterDeserialize();
}

}  // namespace OrvaneFramework
