#include "analysis/numeric_value.h"

#include <charconv>
#include <limits>
#include <string>

namespace velkaro {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rough power of ten of a number that does not fit a double: tells overflow from underflow.
long long DecimalMagnitude(const std::string& number) {
    const auto e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::size_t j = e + 1;
        const bool negativeExponent = number[j] == '-';
        if (number[j] == '-' || number[j] == '+')
            ++j;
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
    const long long position = firstNonZero < integerEnd ? static_cast<long long>(integerEnd - firstNonZero)
                                                         : -static_cast<long long>(firstNonZero - integerEnd - 1);
    return position + exponent;
}

} // namespace

double NumericValue(std::string_view text) {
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
