#include "analysis/text.h"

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

} // namespace
} // namespace velkaro
