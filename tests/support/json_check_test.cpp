/*
 * Tests the JSON and UTF-8 checks with literal inputs: texts to take and to refuse, then the
 * members collected, then byte sequences at the edges of the UTF-8 ranges. The loops use EXPECT
 * and print the text, so one failing entry does not hide those after it.
 */
#include "support/json_check.h"

#include <gtest/gtest.h>

namespace velkaro::testsupport {
namespace {

// The checker guards the fuzz targets' JSON property, so it must refuse what is not JSON.
TEST(ParseJsonObject, TakesOneObjectAndRefusesEverythingElse) {
    // A doubled backslash reaches the parser as a JSON escape, a single one such as \xc3 as the
    // raw byte.
    const char* good[] = {
        "{}",
        " {\"a\":1} ",
        "{\"a\":-0.5e+3,\"b\":[true,false,null,{}],\"c\":\"\\u00e9\\ud83d\\ude00\\n\"}",
        "{\"Text\":\"M\xc3\xbcller \xe2\x80\xa8\"}",
    };
    for (const char* text : good)
        EXPECT_TRUE(ParseJsonObject(text)) << text;

    const char* bad[] = {
        "",
        "[]",
        "{\"a\":1}{}",
        "{\"a\":1,}",
        "{a:1}",
        "{\"a\":01}",
        "{\"a\":1.}",
        "{\"a\":.5}",
        "{\"a\":inf}",
        "{\"a\":nan}",
        "{\"a\":\"tab\there\"}",
        "{\"a\":\"\\x41\"}",
        "{\"a\":\"\\ud83d\"}",
        "{\"a\":\"\xff\"}",
        "{\"a\":\"\xc0\xaf\"}",
        "{\"a\":1,\"a\":2}",
        "{\"a\":\"unterminated}",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ParseJsonObject(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ParseJsonObject, GivesTheTopLevelKeysAndDecodedStrings) {
    // The inner object may use Text again, and its value must not replace the outer one.
    const auto object = ParseJsonObject("{\"Text\":\"a\\\"b\\u0001\",\"n\":2,\"o\":{\"Text\":\"inner\"}}");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Keys, (std::vector<std::string>{"Text", "n", "o"}));
    EXPECT_EQ(object->Strings.at("Text"), "a\"b\x01");
    EXPECT_EQ(object->Strings.count("n"), 0U);
}

TEST(IsWellFormedUtf8, FollowsTheStandardsTable) {
    for (const char* text :
         {"", "abc", "\xc2\x80", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(IsWellFormedUtf8(text)) << text;
    // E0 9F BF is overlong, ED A0 80 the first surrogate, F4 90 80 80 would be U+110000, and E2 82
    // lacks its third byte.
    for (const char* text : {"\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                             "\xf5\x80\x80\x80", "\xe2\x82"})
        EXPECT_FALSE(IsWellFormedUtf8(text)) << text;
}

} // namespace
} // namespace velkaro::testsupport
