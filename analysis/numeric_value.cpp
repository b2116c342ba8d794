#include "analysis/numeric_value.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace velkaro {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rough power of ten of a number that does not fit a double: tells overflow from underflow.
long long DecimalMagnitude(const std::string& number) {
    // NumericValue adds an 'e' only with at least one digit behind it, so number[j] below is
    // within the string.
    const auto e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::size_t j = e + 1;
        const bool negativeExponent = number[j] == '-';
        if (number[j] == '-' || number[j] == '+')
            ++j;
        // The cap stops the sum at ten digits at most, far inside long long, however long the
        // exponent is.
        for (; j < number.size() && exponent < 1'000'000'000; ++j)
            exponent = exponent * 10 + (number[j] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    const auto firstNonZero = mantissa.find_first_not_of("0.");
    if (firstNonZero == std::string::npos)
        return 0;
    const auto point = mantissa.find('.');
    const auto integerEnd = point == std::string::npos ? mantissa.size() : point;
    // Counts from the point to the first non-zero digit: "123.4" gives 3, "0.001" gives -(4 - 1 -
    // 1) = -2.
    const long long position = firstNonZero < integerEnd ? static_cast<long long>(integerEnd - firstNonZero)
                                                         : -static_cast<long long>(firstNonZero - integerEnd - 1);
    return position + exponent;
}

// A plain decimal, as nearly every field holds: a sign, then digits with at most one point in
// one piece, and nothing after it (blanks skipped) that would carry the number on: no digit,
// no point, no exponent with digits. Then its value is the integer of its digits divided by a
// power of ten, and with at most 2^53 for the integer and 10^22 for the power both are exact
// doubles and the one division rounds as reading the decimal would. Nothing otherwise.
std::optional<double> PlainDecimal(std::string_view text) {
    constexpr std::uint64_t MaxExact = std::uint64_t{1} << 53;
    constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
        skipBlanks();
    }
    std::uint64_t digits = 0;
    int fractionDigits = -1; // -1 until the point
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
        } else if (IsDigit(c) && digits <= (MaxExact - 9) / 10) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            seenDigit = true;
            fractionDigits += fractionDigits >= 0 ? 1 : 0;
        } else {
            break;
        }
    }
    if (!seenDigit || fractionDigits > 22) return std::nullopt;
    skipBlanks();
    if (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        skipBlanks();
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
            skipBlanks();
        }
        if (i < text.size() && IsDigit(text[i])) return std::nullopt;
    }
    const double value = static_cast<double>(digits) / PowersOfTen[fractionDigits < 0 ? 0 : fractionDigits];
    return negative ? -value : value;
}

} // namespace

double NumericValue(std::string_view text) {
    if (const auto value = PlainDecimal(text)) return *value;
    // The text is read with its blanks left out: next() is the character after them, or '\0'.
    std::size_t i = 0;
    const auto next = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        return i < text.size() ? text[i] : '\0';
    };
    // Rebuilt in the form std::from_chars reads (no '+', exponent as 'e'), so the result does
    // not depend on the C locale.
    std::string number;
    bool negative = false;
    if (const char sign = next(); sign == '+' || sign == '-') {
        negative = sign == '-';
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (char c = next(); IsDigit(c) || (c == '.' && !seenPoint); c = next()) {
        seenDigit = seenDigit || IsDigit(c);
        seenPoint = seenPoint || c == '.';
        number += c;
        ++i;
    }
    if (!seenDigit)
        return 0.0;
    if (const char e = next(); e == 'E' || e == 'e' || e == 'D' || e == 'd') {
        ++i;
        std::string exponent = "e";
        if (const char sign = next(); sign == '+' || sign == '-') {
            exponent += sign;
            ++i;
        }
        const std::size_t withoutDigits = exponent.size();
        for (char c = next(); IsDigit(c); c = next()) {
            exponent += c;
            ++i;
        }
        if (exponent.size() > withoutDigits) number += exponent;
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = DecimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace velkaro
