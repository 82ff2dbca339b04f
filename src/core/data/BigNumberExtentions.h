#pragma once

// Display forms, packing into 32-bit integers and arithmetic with floating factors for big integers.
//
// The display forms show a value by its leading digit group and a suffix per group of three digits: 1,23K for
// 1234 (the comma separates the fraction, which is cut, never rounded), then "M", "B", "T" and two lower-case
// letters from "ab" on. Each form keeps the texts it made for the whole run, so showing a value again costs a
// lookup. Negative values show a "-" before the form of their magnitude.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/base/BigInteger.h"

namespace OrvaneFramework {

class BigNumberExtentions {
public:
    // Up to three digits as they are; otherwise the leading group, a comma and two more digits unless both are
    // 0, and the suffix of the number of groups.
    static std::string ToPrettyString(const Platform::BigInteger& value);
    // The same with symbolsAfterComa digits after the comma (at most the digits there are).
    static std::string ToPrettyFracturedString(const Platform::BigInteger& value, int symbolsAfterComa);
    // The same with one digit after the comma, written out when it is 0 (4,0M).
    static std::string ToFracturedPrettyString(const Platform::BigInteger& value);
    // The suffix of a value of numberOfThousands digit groups: 2 "K", 3 "M", 4 "B", 5 "T", then two letters,
    // "a" advanced by (t - 5) div 26 and "a" advanced by (t - 5) mod 26, so "ab" to "az", "ba"...; empty below 2.
    static std::string GetStringModifier(int numberOfThousands);
    // ArgumentOutOfRangeException for a negative count.
    static std::string DuplicateSymbol(char symbol, int numberOfTimes);

    // Keeps the first p digits and the magnitude: the count of the other digits followed by the first p digits,
    // read as an int (1234567 gives 4123 for p = 3); 0 when that does not fit. A value of fewer than p digits is
    // itself.
    static int ToCompressedInt(const Platform::BigInteger& value, int presicionDigitsCount);

    // 0 for a factor 0; below 10 the product rounded up, below 1000 rounded down; otherwise
    // value * int(precision * factor) / precision. Float-to-int steps saturate, NaN giving 0.
    static Platform::BigInteger MultiplyByFloat(const Platform::BigInteger& value, float factor, int precision);
    static Platform::BigInteger MultiplyByDouble(const Platform::BigInteger& value, double factor, int precision);
    // value * precision / d with d = int(precision * divisor), or 1 when that is 0.
    static Platform::BigInteger DivideByFloat(const Platform::BigInteger& value, float divisor, int precision);
    // number^power: in float while the power stays at or below 1000, then as a big integer multiplied by number
    // with MultiplyByFloat at precision 1000 per further step. ArgumentOutOfRangeException for a negative power.
    static Platform::BigInteger BigNumberPow(float number, std::int64_t power);

    // The texts ToPrettyString has made, by value.
    static const std::unordered_map<Platform::BigInteger, std::string>& cachedBigIntegers();
};

}  // namespace OrvaneFramework
