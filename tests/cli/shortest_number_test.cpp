#include "cli/shortest_number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

template <typename Float> std::string Library(Float value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

template <typename Float> std::string Ours(Float value) {
    char text[64];
    return {text, WriteShortest(text, value)};
}

// Where the layout changes: around the bounds between fixed and scientific, one digit or
// many, whole numbers beyond the mantissa, the smallest and largest values.
TEST(WriteShortest, WritesWhatStdToCharsWritesAtTheEdges) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.5,
                                  0.1,
                                  1e-5,
                                  1.5e-5,
                                  1e-4,
                                  123456.0,
                                  1234567.0,
                                  1e5,
                                  1e6,
                                  1e15,
                                  1e16,
                                  1e22,
                                  1e23,
                                  9007199254740993.0,
                                  12300000000000001048576.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(),
                                  215.80573421,
                                  868.6172,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int exponent = -30; exponent <= 30; ++exponent)
        for (double mantissa : {1.0, 1.25, 9.999, 123.456, 1234567.0})
            values.push_back(std::copysign(mantissa * std::pow(10.0, exponent), exponent % 2 ? -1.0 : 1.0));
    for (double value : values) {
        EXPECT_EQ(Ours(value), Library(value)) << Library(value);
        EXPECT_EQ(Ours(static_cast<float>(value)), Library(static_cast<float>(value))) << Library(value);
    }
}

// Any bit pattern: every exponent, subnormals, NaNs.
TEST(WriteShortest, WritesWhatStdToCharsWritesForAnyValue) {
    std::mt19937_64 random(11);
    int mismatches = 0;
    for (int i = 0; i < 1000000 && mismatches < 5; ++i) {
        const auto bits = random();
        const auto value = std::bit_cast<double>(bits);
        const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32));
        if (Ours(value) != Library(value) || Ours(single) != Library(single)) {
            ++mismatches;
            ADD_FAILURE() << Library(value) << " " << Library(single);
        }
    }
}

} // namespace
} // namespace velkaro
