/*
 * Turns numbers into text under standard or custom patterns, and reads text back into numbers.
 * Most writing goes through Decimal: FromInteger or FromDouble produces digit text, Round cuts it
 * to the length the pattern asks for, and the Append functions place sign, point and separators.
 * Plain decimal and hexadecimal integers skip that route. The sign and the exponent are written
 * only after rounding, because Round can carry into a new leading digit or leave zero. Reading
 * does not use Decimal: it checks the text by hand and leaves the conversion itself to from_chars.
 */
#include "platform/base/Number.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/base/Exception.h"

namespace Platform {
namespace {

// Significant digits of the first rounding. Patterns that ask for more get two beyond these,
// chosen in AppendFloating.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// Digits taken beyond the wanted ones: unless they read exactly "500", they decide the half on their own.
constexpr int kGuardDigits = 3;
// Enough digits to tell a true half from a value next to it, for any value in practice.
constexpr int kExactDigits = 40;

// A decimal number as digit text: value = 0.d1 d2 ... dn x 10^scale with no trailing zeros; zero has no digits
// and no sign.
struct Decimal {
    // Must stay at least kExactDigits, the longest digit text that Digits is asked to store here.
    static constexpr int kCapacity = 48;
    char digits[kCapacity] = {};
    int count = 0;
    // Place of the point relative to the first digit: 1200 is "12" with scale 4, 1.5 is "15" with
    // scale 1, and 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return count == 0; }
    // The digit at index i, counted from the first significant one; zeros outside the stored digits.
    char At(int i) const { return i >= 0 && i < count ? digits[i] : '0'; }
    // Restores the stored form after digits were cut. Clearing the sign and scale here is what
    // makes a value rounded to nothing print as plain zero.
    void TrimZeros() {
        while (count > 0 && digits[count - 1] == '0') --count;
        if (count == 0) scale = 0, negative = false;
    }
};

// Keeps the first `keep` digits, rounding halves away from zero.
void Round(Decimal& d, int keep) {
    // There is nothing to cut, and At supplies the zeros a longer result needs.
    if (keep >= d.count) return;
    // The first digit lies at least two places right of the last kept one, so it cannot round up:
    // 0.004 to one decimal has scale -2 and keep -1. With keep 0 it still can, as when 0.6 becomes
    // 1.
    if (keep < 0) {
        d.count = 0;
        d.TrimZeros();
        return;
    }
    int i = keep;
    // The first dropped digit decides alone. Nines that take the carry would become trailing
    // zeros, so they are dropped: "1299" kept to three digits becomes "13".
    if (d.digits[keep] >= '5') {
        while (i > 0 && d.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++d.digits[i - 1];
        } else {
            // All the kept digits were nines, or none were kept, so the carry makes a new leading
            // digit: 9.99 kept to two digits becomes "1" with scale 2, which is 10.
            ++d.scale;
            d.digits[0] = '1';
            i = 1;
        }
    }
    d.count = i;
    d.TrimZeros();
}

Decimal FromInteger(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.count = static_cast<int>(std::to_chars(d.digits, d.digits + Decimal::kCapacity, magnitude).ptr - d.digits);
    // Taken before trailing zeros are trimmed, so that 1200 keeps its size once only "12" is left.
    d.scale = d.count;
    d.negative = negative;
    if (magnitude == 0) d.count = 0;
    d.TrimZeros();
    return d;
}

// The binary value's first `digits` significant digits, as text rounded correctly.
Decimal Digits(double magnitude, int digits) {
    Decimal d;
    char text[64];
    // Scientific form puts one digit before the point, so the precision passed is one less than
    // the digits wanted.
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, digits - 1).ptr;
    const char* p = text;
    d.digits[d.count++] = *p++;
    if (*p == '.')
        for (++p; *p != 'e'; ++p) d.digits[d.count++] = *p;
    ++p;
    // from_chars does not accept a plus sign, so the exponent's sign is taken off by hand.
    const bool negativeExponent = *p++ == '-';
    int exponent = 0;
    std::from_chars(p, end, exponent);
    // Scientific form has one digit before the point and Decimal has none, hence the extra 1:
    // 2.5e+00 is "25" with scale 1.
    d.scale = (negativeExponent ? -exponent : exponent) + 1;
    return d;
}

// The value's first `precision` significant digits, halves away from zero; `value` is finite.
Decimal FromDouble(double value, int precision) {
    // Negative zero also compares equal to zero, so it comes out without a sign.
    if (value == 0) return Decimal();
    const double magnitude = std::fabs(value);
    Decimal d = Digits(magnitude, precision + kGuardDigits);
    // "500" may itself come from rounding up a value just below the half, so a longer reading
    // settles the side before Round looks at a single digit. For the double 2.675 the guard digits
    // are "982", which round the first 15 digits up and leave "2675" after trimming.
    if (std::string_view(d.digits + precision, kGuardDigits) == "500") d = Digits(magnitude, kExactDigits);
    d.negative = value < 0;
    Round(d, precision);
    d.TrimZeros();
    return d;
}

// Writes the digits as a whole number with an exponent, such as "2675e-3" for 2.675, and checks
// that reading it back gives the same value.
bool RoundTrips(const Decimal& d, double value, bool isFloat) {
    char text[Decimal::kCapacity + 16];
    if (d.IsZero()) return value == 0;
    char* p = text;
    if (d.negative) *p++ = '-';
    for (int i = 0; i < d.count; ++i) *p++ = d.digits[i];
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, d.scale - d.count).ptr;
    // A float has to be read back as a float: 0.1f widened to double is not the double nearest to
    // 0.1, so comparing doubles would fail.
    if (isFloat) {
        float back = 0;
        std::from_chars(text, p, back);
        return back == static_cast<float>(value);
    }
    double back = 0;
    std::from_chars(text, p, back);
    return back == value;
}

// Reached before the call has appended anything, so `out` still holds its earlier text when the
// exception leaves.
[[noreturn]] void BadSpecifier() { throw FormatException("Format specifier was invalid."); }

void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    char buffer[12];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent).ptr;
    // Pads to a minimum and never cuts: exponent 5 with minDigits 2 gives "E+05", while 100 keeps
    // its three digits.
    for (auto n = end - buffer; n < minDigits; ++n) out += '0';
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void AppendIntegerPart(std::string& out, const Decimal& d, bool groups) {
    // No digit stands left of the point, as for 0.5 or for zero itself.
    if (d.scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < d.scale; ++i) {
        out += d.At(i);
        // Digits still to come. In 1234567 the separators fall where 6 and 3 are left, giving
        // "1,234,567".
        const int left = d.scale - 1 - i;
        if (groups && left > 0 && left % 3 == 0) out += ',';
    }
}

void AppendFractionPart(std::string& out, const Decimal& d, int decimals) {
    if (decimals <= 0) return;
    out += '.';
    // Indexing starts at the scale, which may be negative: for 0.05 index -1 gives "0" and index 0
    // gives "5".
    for (int i = 0; i < decimals; ++i) out += d.At(d.scale + i);
}

void AppendGeneral(std::string& out, Decimal d, int precision, char exponentLetter) {
    // Must come before the choice of form, since a carry can change it: 99.6 under "G2" becomes
    // "1" with scale 3, which exceeds the precision and is written "1E+02".
    Round(d, precision);
    if (d.negative) out += '-';
    if (d.IsZero()) {
        out += '0';
        return;
    }
    // 0.0001 has scale -3 and is still written plainly; 0.00001 has scale -4 and takes an
    // exponent.
    const bool scientific = d.scale > precision || d.scale < -3;
    const int point = scientific ? 1 : d.scale;
    if (point > 0)
        for (int i = 0; i < point; ++i) out += d.At(i);
    else
        out += '0';
    if (d.count > point) {
        out += '.';
        // With a negative point the first indexes lie before the digits and yield the zeros after
        // the point.
        for (int i = point; i < d.count; ++i) out += d.At(i);
    }
    if (scientific) AppendExponent(out, d.scale - 1, exponentLetter, 2);
}

void AppendScientific(std::string& out, Decimal d, int decimals, char exponentLetter) {
    // One digit stands before the point, so the digits kept are one more than the decimals: 1234.5
    // under "E2" gives "1.23E+003".
    Round(d, decimals + 1);
    if (d.negative) out += '-';
    out += d.At(0);
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += d.At(i);
    }
    // Zero has scale 0, which would otherwise give it the exponent -1.
    AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, exponentLetter, 3);
}

struct Standard {
    char letter;
    int precision;  // -1 when the pattern gives none
};

// A letter with up to two digits; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view pattern) {
    if (pattern.empty()) return Standard{'G', -1};
    const char letter = pattern[0];
    // The length limit is part of the rule: "F10" is a standard pattern, while "F100" is read as a
    // custom one.
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) || pattern.size() > 3)
        return std::nullopt;
    int precision = -1;
    for (char c : pattern.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        // The first digit replaces the -1, so "N0" asks for no decimals while "N" stays at -1 and
        // gets the default.
        precision = (precision < 0 ? 0 : precision * 10) + (c - '0');
    }
    return Standard{letter, precision};
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char ExponentLetter(char letter) { return letter >= 'a' && letter <= 'z' ? 'e' : 'E'; }

// "F", "N", "P" and "C", common to integers and floating values.
bool AppendFixedKind(std::string& out, Decimal d, char letter, int precision) {
    const int decimals = precision < 0 ? 2 : precision;
    switch (Upper(letter)) {
        case 'F':
        case 'N':
            // The scale counts the digits before the point, so adding the decimals gives the
            // digits to keep. For values below 0.1 the sum may be zero or negative, and Round
            // handles both.
            Round(d, d.scale + decimals);
            if (d.negative) out += '-';
            AppendIntegerPart(out, d, Upper(letter) == 'N');
            AppendFractionPart(out, d, decimals);
            return true;
        case 'P':
            // Moving the point multiplies by 100 without arithmetic: 0.125 under "P0" is rounded
            // at 12.5 and gives "13 %". Zero must keep scale 0, or it would be written with two
            // integer digits.
            if (!d.IsZero()) d.scale += 2;
            Round(d, d.scale + decimals);
            if (d.negative) out += '-';
            AppendIntegerPart(out, d, true);
            AppendFractionPart(out, d, decimals);
            out += " %";
            return true;
        case 'C':
            Round(d, d.scale + decimals);
            // A negative amount is enclosed in parentheses and gets no minus sign.
            out += d.negative ? "(\xC2\xA4" : "\xC2\xA4";
            AppendIntegerPart(out, d, true);
            AppendFractionPart(out, d, decimals);
            if (d.negative) out += ')';
            return true;
        // Nothing has been written at this point; both callers turn false into the format
        // exception.
        default: return false;
    }
}

// ---- custom patterns ----

// Splits at unquoted ";" into at most three sections; returns how many there are.
int SplitSections(std::string_view pattern, std::string_view (&sections)[3]) {
    int n = 0;
    std::size_t start = 0;
    std::size_t i = 0;
    // Text after the third section's closing ";" is ignored.
    while (n < 3) {
        if (i >= pattern.size()) {
            // A pattern ending in ";" adds an empty section here, which AppendCustom treats like a
            // missing one.
            sections[n++] = pattern.substr(start);
            break;
        }
        const char c = pattern[i];
        if (c == ';') {
            sections[n++] = pattern.substr(start, i - start);
            start = ++i;
        } else if (c == '\'' || c == '"') {
            // An unclosed quote takes the rest of the pattern. Analyse and AppendCustom apply the
            // same rule, and the three must agree on what is a literal.
            const auto close = pattern.find(c, i + 1);
            i = close == std::string_view::npos ? pattern.size() : close + 1;
        } else {
            i += c == '\\' ? 2 : 1;
        }
    }
    return n;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// What one section asks for. It is collected before any output, since how many digits the first
// placeholder writes depends on the placeholders and the point after it.
struct Layout {
    int placeholders = 0;  // "0" and "#"
    int point = -1;        // placeholders before the decimal point
    int minInteger = 0;
    int minFraction = 0;
    bool groups = false;
    // Power of ten by which the value is shifted before it is rounded.
    int scaleAdjust = 0;
};

Layout Analyse(std::string_view section) {
    Layout l;
    int firstZero = INT_MAX;
    int lastZero = 0;
    int thousandPos = -1;
    int thousandCount = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '#': ++l.placeholders; break;
            case '0':
                // Positions are counted in placeholders: "#,##0.00" has its first zero at 3, its
                // point at 4 and its last zero ending at 6, so at least one integer digit and two
                // decimals are written.
                if (firstZero == INT_MAX) firstZero = l.placeholders;
                lastZero = ++l.placeholders;
                break;
            case '.':
                if (l.point < 0) l.point = l.placeholders;
                break;
            case ',':
                // A comma counts only after a placeholder and before the point; elsewhere it has
                // no effect.
                if (l.placeholders > 0 && l.point < 0) {
                    if (thousandPos >= 0) {
                        // Adjacent commas form one run. A later placeholder followed by another
                        // comma proves that the earlier run stood between digits, so it meant
                        // grouping.
                        if (thousandPos == l.placeholders) {
                            ++thousandCount;
                            break;
                        }
                        l.groups = true;
                    }
                    thousandPos = l.placeholders;
                    thousandCount = 1;
                }
                break;
            case '%': l.scaleAdjust += 2; break;
            case '\'':
            case '"': {
                const auto close = section.find(c, i + 1);
                i = close == std::string_view::npos ? section.size() : close;
                break;
            }
            case '\\': ++i; break;
            default:
                // This sign takes several bytes, so the index skips the remaining ones after a
                // match.
                if (section.substr(i).starts_with(kPerMille)) {
                    l.scaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
        }
    }
    if (l.point < 0) l.point = l.placeholders;
    if (thousandPos >= 0) {
        // Only a run directly before the point divides, by 1000 for each comma: "0,," shifts the
        // scale by -6. Any other final run means grouping.
        if (thousandPos == l.point)
            l.scaleAdjust -= 3 * thousandCount;
        else
            l.groups = true;
    }
    l.minInteger = firstZero < l.point ? l.point - firstZero : 0;
    l.minFraction = lastZero > l.point ? lastZero - l.point : 0;
    return l;
}

void AppendCustom(std::string& out, Decimal d, std::string_view pattern) {
    std::string_view sections[3];
    const int count = SplitSections(pattern, sections);
    // A missing or empty section falls back to the first.
    auto pick = [&](int wanted) { return wanted < count && !sections[wanted].empty() ? wanted : 0; };
    int section = pick(d.IsZero() ? 2 : d.negative ? 1 : 0);
    Layout l = Analyse(sections[section]);
    if (!d.IsZero()) {
        d.scale += l.scaleAdjust;
        // Placeholders after the point set the number of decimals. The scale is shifted first, so
        // rounding applies to the value as it will be displayed.
        Round(d, d.scale + l.placeholders - l.point);
        // A value that rounds to zero moves to the zero section, or to the first if there is none:
        // -0.001 under "0.0;(0.0)" gives "0.0". The layout has to be read again for the new
        // section.
        if (d.IsZero() && pick(2) != section) {
            section = pick(2);
            l = Analyse(sections[section]);
        }
    }
    const std::string_view s = sections[section];

    const int integerDigits = std::max(d.IsZero() ? 0 : d.scale, l.minInteger);
    // Zeros put in front to reach the minimum: 5 under "000" has three integer digits, two of them
    // padding.
    const int padding = integerDigits - std::max(d.scale, 0);
    // Rounding has already limited the stored digits to the placeholders, so "#" places without a
    // digit simply stay empty.
    const int fractionDigits = std::max(l.minFraction, std::max(d.count - d.scale, 0));
    auto integerDigit = [&](int k) { return k < padding ? '0' : d.At(k - padding); };
    auto emitInteger = [&](int k) {
        out += integerDigit(k);
        const int left = integerDigits - 1 - k;
        if (l.groups && left > 0 && left % 3 == 0) out += ',';
    };

    // Other sections show the sign through their own text, so -5 under "0;(0)" gives "(5)".
    if (d.negative && section == 0) out += '-';
    int integerSeen = 0;
    int fractionSeen = 0;
    bool pastPoint = false;
    bool leadingDone = false;
    // Digits beyond the placeholders go where the first placeholder (or the point) stands.
    auto emitLeading = [&] {
        if (leadingDone) return;
        leadingDone = true;
        // 1234 under "00" has four integer digits for two placeholders, so two are written here.
        for (int k = 0; k < integerDigits - l.point; ++k) emitInteger(k);
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
            case '#':
            case '0':
                if (!pastPoint) {
                    emitLeading();
                    // Negative while there are more placeholders than digits, and those write
                    // nothing: 0.5 under "#.#" gives ".5". Literals between placeholders stay in
                    // place, so 5551234 under "000-0000" gives "555-1234".
                    const int k = integerDigits - l.point + integerSeen++;
                    if (k >= 0) emitInteger(k);
                } else {
                    if (fractionSeen < fractionDigits) out += d.At(d.scale + fractionSeen);
                    ++fractionSeen;
                }
                break;
            case '.':
                if (!pastPoint) {
                    emitLeading();
                    pastPoint = true;
                    // The point is dropped when no decimals follow, so 3 under "0.##" gives "3".
                    if (fractionDigits > 0) out += '.';
                }
                break;
            case ',': break;
            case '\'':
            case '"': {
                const auto close = s.find(c, i + 1);
                const auto end = close == std::string_view::npos ? s.size() : close;
                out.append(s.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 < s.size()) out += s[++i];
                break;
            // Percent and per mille signs also land here: Analyse has applied their scaling, and
            // the sign itself is copied as text.
            default: out += c; break;
        }
    }
}

void AppendFloating(std::string& out, double value, bool isFloat, std::string_view pattern) {
    // Handled before the pattern is looked at, because FromDouble needs a finite value. An invalid
    // pattern therefore raises no exception for these values.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    const int digits = isFloat ? kFloatDigits : kDoubleDigits;
    const auto standard = ParseStandard(pattern);
    if (!standard) {
        AppendCustom(out, FromDouble(value, digits), pattern);
        return;
    }
    const int precision = standard->precision;
    const char letter = standard->letter;
    switch (Upper(letter)) {
        case 'G': {
            const Decimal d = FromDouble(value, precision > digits ? digits + 2 : digits);
            AppendGeneral(out, d, precision <= 0 ? digits : precision, ExponentLetter(letter));
            return;
        }
        case 'R': {
            // The default digits when they read back as the same value, else two more.
            const Decimal d = FromDouble(value, digits);
            // 0.1 + 0.2 shows why: 15 digits give 0.3, which reads back as another double, so 17
            // digits are used and the text is "0.30000000000000004".
            if (RoundTrips(d, value, isFloat))
                AppendGeneral(out, d, digits, ExponentLetter(letter));
            else
                AppendGeneral(out, FromDouble(value, digits + 2), digits + 2, ExponentLetter(letter));
            return;
        }
        case 'E':
            // "E" writes one digit more than its precision, so the longer reading is already
            // needed when the precision equals `digits`.
            AppendScientific(out, FromDouble(value, precision >= digits ? digits + 2 : digits),
                             precision < 0 ? 6 : precision, ExponentLetter(letter));
            return;
        default:
            if (!AppendFixedKind(out, FromDouble(value, digits), letter, precision)) BadSpecifier();
    }
}

void AppendInteger(std::string& out, std::uint64_t magnitude, bool negative, std::uint64_t bits, int bytes,
                   std::string_view pattern) {
    char buffer[24];
    if (pattern.empty()) {
        if (negative) out += '-';
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        return;
    }
    const auto standard = ParseStandard(pattern);
    if (!standard) {
        AppendCustom(out, FromInteger(magnitude, negative), pattern);
        return;
    }
    const int precision = standard->precision;
    const char letter = standard->letter;
    switch (Upper(letter)) {
        case 'D': {
            if (negative) out += '-';
            const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
            // The precision counts digits only, not the sign: -5 under "D3" gives "-005".
            for (auto n = end - buffer; n < precision; ++n) out += '0';
            out.append(buffer, static_cast<std::size_t>(end - buffer));
            return;
        }
        case 'X': {
            // Sign extension is cut back to the type's own width, so a one-byte -1 gives "FF".
            // Eight bytes are left out because shifting by 64 bits is undefined.
            if (bytes < 8) bits &= (std::uint64_t{1} << (8 * bytes)) - 1;
            char* end = std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr;
            if (letter == 'X')
                for (char* p = buffer; p != end; ++p) *p = Upper(*p);
            for (auto n = end - buffer; n < precision; ++n) out += '0';
            out.append(buffer, static_cast<std::size_t>(end - buffer));
            return;
        }
        case 'G':
            // Without a precision every digit of an integer is kept, so it never takes the exponent form.
            AppendGeneral(out, FromInteger(magnitude, negative), precision <= 0 ? 20 : precision,
                          ExponentLetter(letter));
            return;
        case 'E':
            AppendScientific(out, FromInteger(magnitude, negative), precision < 0 ? 6 : precision,
                             ExponentLetter(letter));
            return;
        default:
            if (!AppendFixedKind(out, FromInteger(magnitude, negative), letter, precision)) BadSpecifier();
    }
}

bool IsParseSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimParseSpace(std::string_view text) {
    while (!text.empty() && IsParseSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsParseSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace detail {

void AppendSigned(std::string& out, std::int64_t value, int bytes, std::string_view pattern) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Negation is done in unsigned arithmetic, since the smallest 64-bit value has no positive
    // counterpart in the signed type.
    const std::uint64_t magnitude = value < 0 ? ~bits + 1 : bits;
    AppendInteger(out, magnitude, value < 0, bits, bytes, pattern);
}

void AppendUnsigned(std::string& out, std::uint64_t value, int bytes, std::string_view pattern) {
    AppendInteger(out, value, false, value, bytes, pattern);
}

}  // namespace detail

void AppendNumber(std::string& out, float value, std::string_view pattern) {
    AppendFloating(out, value, true, pattern);
}

void AppendNumber(std::string& out, double value, std::string_view pattern) {
    AppendFloating(out, value, false, pattern);
}

std::string ToString(float value) { return ToString(value, {}); }
std::string ToString(double value) { return ToString(value, {}); }

std::string ToString(float value, std::string_view pattern) {
    std::string out;
    AppendNumber(out, value, pattern);
    return out;
}

std::string ToString(double value, std::string_view pattern) {
    std::string out;
    AppendNumber(out, value, pattern);
    return out;
}

std::optional<double> TryParseDouble(std::string_view text) {
    text = TrimParseSpace(text);
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();

    // The text without its group separators, in the grammar from_chars reads.
    std::string clean;
    clean.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // Only a minus is copied, as from_chars does not accept a leading plus.
        if (text[i] == '-') clean += '-';
        ++i;
    }
    int mantissaDigits = 0;
    int integerDigits = 0;
    int leadingZeros = 0;  // zeros before the first significant digit, on either side of the point
    bool significant = false;
    auto takeDigit = [&](char c) {
        ++mantissaDigits;
        if (c != '0') significant = true;
        if (!significant) ++leadingZeros;
        clean += c;
    };
    // A comma needs a digit somewhere before it, but group sizes are not checked: "1,23" reads as
    // 123.
    for (; i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && integerDigits > 0)); ++i) {
        if (text[i] == ',') continue;
        ++integerDigits;
        takeDigit(text[i]);
    }
    if (i < text.size() && text[i] == '.') {
        clean += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) takeDigit(text[i]);
    }
    // At least one digit is required on either side of the point, so "5." and ".5" pass while "."
    // fails.
    if (mantissaDigits == 0) return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t start = i;
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') clean += '-';
            ++i;
        }
        const std::size_t digitsStart = i;
        while (i < text.size() && IsDigit(text[i])) clean += text[i++];
        if (i == digitsStart) return std::nullopt;
        // An exponent too long to hold is far out of any range either way.
        if (std::from_chars(text.data() + digitsStart, text.data() + i, exponent).ec != std::errc())
            exponent = INT_MAX / 2;
        if (text[start + 1] == '-') exponent = -exponent;
    }
    // Any character left over, such as the "x" in "1.5x", rejects the whole text.
    if (i != text.size()) return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as zero, too large is an overflow.
        if (!significant) return 0.0;
        // Places the first significant digit relative to the point, which tells the two kinds of
        // range error apart: "1e400" gives 401 and is refused, "1e-400" gives -399 and reads as
        // zero.
        const int magnitude = integerDigits - leadingZeros + exponent;
        if (magnitude > 0) return std::nullopt;
        return clean.front() == '-' ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != clean.data() + clean.size() || std::isinf(value)) return std::nullopt;
    return value;
}

std::optional<float> TryParseFloat(std::string_view text) {
    const auto value = TryParseDouble(text);
    if (!value) return std::nullopt;
    const float narrow = static_cast<float>(*value);
    // Refuses finite text too large for a float, while infinity that was written out as a word
    // passes through.
    if (std::isinf(narrow) && !std::isinf(*value)) return std::nullopt;
    return narrow;
}

std::optional<std::int64_t> TryParseLong(std::string_view text) {
    text = TrimParseSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // No separators or points are accepted here. Checking each character first also ensures that
    // from_chars reads the text to its end.
    for (char c : text)
        if (!IsDigit(c)) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc()) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative range reaches one further, so "-9223372036854775808" is accepted and the same
    // digits without the minus are not.
    if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
}

std::optional<int> TryParseInt(std::string_view text) {
    const auto value = TryParseLong(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace Platform
