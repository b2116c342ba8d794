/*
 * Checks the reading of a number from the start of a text, where blanks, tabs and line ends
 * between the characters are skipped and reading stops at the first character that cannot continue
 * the number. Text without a leading number gives 0.
 */
#include "analysis/numeric_value.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

struct Case {
    const char* Text;
    double Expected;
};

// D works as an exponent letter like E. An exponent without digits is dropped, so "1e+" is 1.
TEST(NumericValue, ReadsTheLeadingNumberOfClusterFields) {
    const Case cases[] = {
        {"50313.0", 50313.0},
        {"  50110.0  E", 50110.0}, // a call sign's first letter E joins as an exponent without digits
        {"  50110.0  4", 50110.04}, // a digit of the next column joins the number
        {"  50110  4", 501104.0},
        {"5 0\t3\n1", 5031.0},
        {"1.5e3", 1500.0},
        {"1.5E+3", 1500.0},
        {"1.5D3", 1500.0},
        {"1.5d-1", 0.15},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"-12.5x", -12.5},
        {"+7", 7.0},
        {"- 5", -5.0},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"1.30", 1.3},
        {"1.31 beta", 1.31},
        {"abc", 0.0},
        {"--5", 0.0},
        {".", 0.0},
        {"", 0.0},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumericValue(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(NumericValue, NumbersBeyondADoubleAreInfinite) {
    EXPECT_EQ(NumericValue("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumericValue("-2e999"), -std::numeric_limits<double>::infinity());
    // The exponent alone is beyond a double's range, but the value, 1e-5 times 1e312, is not, so
    // the range must be judged on the whole number.
    EXPECT_EQ(NumericValue("0.00001e312"), 1e307);
}

} // namespace
} // namespace velkaro
