#include "cli/shortest_number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fmt/format.h>

// std::to_chars finds the digits with Ryu, fmt with Dragonbox, which is faster: both give the
// shortest digits that read back to the value and, of those, the nearest (ties to even), so the
// digits are the same. They are laid out here as the standard library lays them out, in fixed
// notation unless scientific is shorter; the few values whose fixed form needs more than those
// digits, and zeros, infinities and NaN, go to std::to_chars itself. A JSON line holds up to
// seven numbers, and this takes them about a tenth less time than std::to_chars would.
namespace velkaro {

namespace {

template <typename Float> char* Write(char* first, Float value) {
    if (value == 0 || !std::isfinite(value)) return std::to_chars(first, first + 32, value).ptr;
    const auto decimal = fmt::detail::dragonbox::to_decimal(value); // |value| = significand × 10^exponent
    const fmt::format_int significand(decimal.significand);
    const char* digits = significand.data();
    const int length = static_cast<int>(significand.size());
    const int exponent = decimal.exponent;

    // Fixed for exponents in these bounds, where it is not longer than scientific.
    int lower = -(length + 3);
    int upper = 5;
    if (length == 1) // scientific has no decimal point then
        ++lower, --upper;
    char* out = first;
    if (std::signbit(value)) *out++ = '-';
    if (exponent < lower || exponent > upper) {
        *out++ = digits[0];
        if (length > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<std::size_t>(length - 1));
            out += length - 1;
        }
        const int scientific = exponent + length - 1;
        *out++ = 'e';
        *out++ = scientific < 0 ? '-' : '+';
        if (std::abs(scientific) < 10) *out++ = '0';
        return std::to_chars(out, out + 4, std::abs(scientific)).ptr;
    }
    if (exponent >= 0) {
        // A whole number: the digits and zeros are it exactly only while they fit the mantissa.
        const int log2Significand = std::bit_width(decimal.significand) - 1;
        if (!(log2Significand + (exponent * 10 + 2) / 3 < std::numeric_limits<Float>::digits - 3))
            return std::to_chars(first, first + 32, value).ptr;
        std::memcpy(out, digits, static_cast<std::size_t>(length));
        std::memset(out + length, '0', static_cast<std::size_t>(exponent));
        return out + length + exponent;
    }
    if (length <= -exponent) { // below one
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(-exponent - length));
        out += -exponent - length;
        std::memcpy(out, digits, static_cast<std::size_t>(length));
        return out + length;
    }
    const int whole = length + exponent;
    std::memcpy(out, digits, static_cast<std::size_t>(whole));
    out += whole;
    *out++ = '.';
    std::memcpy(out, digits + whole, static_cast<std::size_t>(length - whole));
    return out + length - whole;
}

} // namespace

char* WriteShortest(char* first, double value) {
    return Write(first, value);
}
char* WriteShortest(char* first, float value) {
    return Write(first, value);
}

} // namespace velkaro
