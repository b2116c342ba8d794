#include "analysis/text.h"

#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(Text, ColumnsCountCharactersNotBytes) {
    const std::string line = "Grüße 73"; // ü and ß take two bytes each
    EXPECT_EQ(CharCount(line), 8U);
    EXPECT_EQ(CharMid(line, 3, 3), "üße");
    EXPECT_EQ(CharMid(line, 7, 10), "73");
    EXPECT_EQ(CharMid(line, 9, 2), "");
    EXPECT_EQ(CharLeft(line, 4), "Grüß");
    EXPECT_EQ(CharRest(line, 5), "e 73");
    EXPECT_EQ(CharPosition(line, line.find('7')), 7U);
    // A wide character ahead of an ASCII range still moves it.
    EXPECT_EQ(CharMid("ü 73", 3, 2), "73");
    EXPECT_EQ(CharMid("73 ü", 1, 2), "73");
    EXPECT_EQ(CharMid("73 ü", 4, 5), "ü");
}

TEST(Text, TrimsOnlySpaces) {
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\r"), "\ta\r");
    EXPECT_EQ(TrimSpaces("   "), "");
    for (const char* text : {"  a b  ", "\ta\r", "   ", "", "x"}) {
        std::string inPlace = text;
        TrimSpacesInPlace(inPlace);
        EXPECT_EQ(inPlace, TrimSpaces(text)) << text;
    }
}

TEST(Text, UpperCasesAsciiLettersOnly) { EXPECT_EQ(AsciiUpper("jn58kh äb"), "JN58KH äB"); }

TEST(Text, DecodesUtf8WhereValidElseWindows1252) {
    // The literal is split because a hex escape would otherwise take the C as one more digit.
    EXPECT_EQ(DecodeBytes("50 \xC2\xB0" "C"), "50 °C");
    EXPECT_EQ(DecodeBytes("50 \xB0" "C"), "50 °C");
    EXPECT_EQ(DecodeBytes("\x80 \x9F \xE9"), "€ Ÿ é");
    // One invalid sequence makes the whole text Windows-1252.
    EXPECT_EQ(DecodeBytes("\xC3\xA9 \xE9"), "Ã© é");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));         // cut short
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x93\xA1"));  // four bytes
}

// Across the eight-byte words and their ends: the first control or given byte, as a plain
// loop finds it.
TEST(Text, FindsTheFirstControlOrGivenByte) {
    const auto plainly = [](std::string_view text, std::size_t from) {
        for (std::size_t i = from; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c == '"' || c == 0x7F || c == 0xC2) return i;
        }
        return text.size();
    };
    const char bytes[] = {'a', ' ', '"', '\x7F', '\xC2', '\xC3', '\x1F', '\0', '\x20', '\xFF', '~', '!'};
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 40, 'a');
        for (int k = 0, n = static_cast<int>(random() % 3); k < n && !text.empty(); ++k)
            text[random() % text.size()] = bytes[random() % std::size(bytes)];
        const std::size_t from = text.empty() ? 0 : random() % (text.size() + 1);
        ASSERT_EQ((FindControlOr<'"', '\x7F', '\xC2'>(text, from)), plainly(text, from))
            << text << " from " << from;
        ASSERT_EQ(IsAscii(text), std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; }))
            << text;
        const bool printable =
            std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
        ASSERT_EQ((IsPrintableAscii<'"'>(text)), printable && text.find('"') == std::string::npos) << text;
    }
}

} // namespace
} // namespace velkaro
