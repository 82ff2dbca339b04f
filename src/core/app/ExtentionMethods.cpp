/*
 * Implements the helpers that need no template: number checks and remapping, path trimming,
 * clipboard access and scaled integer arithmetic on big numbers. Only the random generator keeps
 * state between calls; the rest work from their arguments alone.
 */
#include "core/app/ExtentionMethods.h"

#include <chrono>
#include <cmath>

#include "platform/engine/Application.h"

namespace OrvaneFramework {

std::mt19937& ExtentionMethods::random() {
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
    return generator;
}

bool ExtentionMethods::IsValid(float num) { return !std::isnan(num) && !std::isinf(num); }

float ExtentionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
    // Nothing is clamped: 15 remapped from 0..10 to 0..100 gives 150. from1 and to1 must differ,
    // since their difference is the divisor.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float ExtentionMethods::Remap(int value, float from1, float to1, float from2, float to2) {
    return Remap(static_cast<float>(value), from1, to1, from2, to2);
}

std::string ExtentionMethods::RemoveExtention(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name does not count, so "a.b/c" comes back whole, as does "name." with
    // nothing after its dot.
    if (dot == std::string_view::npos || dot < componentStart || dot + 1 == path.size()) return std::string(path);
    return std::string(path.substr(0, dot));
}

void ExtentionMethods::CopyToClipboard(std::string_view str) { Platform::Application::SetClipboardText(str); }

Platform::Color ExtentionMethods::SetAlpha(Platform::Color color, float alpha) {
    color.a = alpha;
    return color;
}

float ExtentionMethods::DivideFloat(const Platform::BigInteger& a, const Platform::BigInteger& b, int precision) {
    if (b.IsZero()) return 0;
    // Scaling before the integer division keeps the fraction: 1 / 3 with precision 100 gives 33,
    // then 0.33. precision must not be 0.
    const Platform::BigInteger quotient = a * precision / b;
    return static_cast<float>(quotient.ToDouble()) / static_cast<float>(precision);
}

Platform::BigInteger ExtentionMethods::BigPow(float coefficient, const Platform::BigInteger& baseValue, int exponent,
                                              int precision) {
    // With coefficient 1.5, precision 100, exponent 2 and base 10, c is 150 and the result 10 *
    // 22500 / 10000 = 22.
    const Platform::BigInteger c = Platform::BigInteger::FromFloat(static_cast<float>(precision) * coefficient);
    return baseValue * Platform::BigInteger::Pow(c, exponent) / Platform::BigInteger::Pow(precision, exponent);
}

}  // namespace OrvaneFramework
