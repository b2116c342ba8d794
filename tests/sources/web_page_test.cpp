/*
 * Pins down the text functions a fetched page goes through, each called directly with literal
 * strings and no server: checking for error markers, removing the redirect statement, stripping
 * tags and splitting into lines, plus building the request address. The tests share no state and
 * can run in any order. Many cases cover input that must come back unchanged, since spot comments
 * may contain the same characters as markup.
 */
#include "sources/web_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkaro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In "a<b<c>d>e" the tag runs from the first "<" to the first ">", taking the second "<" with it;
// the later ">" has no opening left and stays as text.
TEST(StripTags, RemovesEveryTagAndKeepsTheText) {
    const struct {
        std::string Page;
        std::string Text;
    } cases[] = {
        {"<html><body><pre>QX1AA  50313.0<br>\nQX3CC</pre></body></html>", "QX1AA  50313.0\nQX3CC"},
        {"no tags at all", "no tags at all"},
        {"", ""},
        {"if (a > b) <b>x</b>", "if (a > b) x"}, // a ">" before the first "<" stays
        {"a<b<c>d>e", "ad>e"},                   // a tag ends at its first ">"
        {"<><>x", "x"},
        // A "<" that nothing closes is no tag: it and the rest stay.
        {"JN58KH <ES  IM78AB", "JN58KH <ES  IM78AB"},
        {"<b>bold</b> and a < sign", "bold and a < sign"},
        {"x<y", "x<y"},
        {"<", "<"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTags(c.Page), c.Text) << c.Page;
}

// Text gives one more line than it has line feeds, so "\n" alone gives two empty lines. The empty
// page is the exception and gives none.
TEST(SplitWebLines, SplitsAtLineFeedsKeepingCarriageReturnsAndEmptyLines) {
    EXPECT_THAT(SplitWebLines("a\r\nb\n\nc"), ElementsAre("a\r", "b", "", "c"));
    EXPECT_THAT(SplitWebLines("a\n"), ElementsAre("a", ""));
    EXPECT_THAT(SplitWebLines("\n"), ElementsAre("", ""));
    EXPECT_THAT(SplitWebLines("one"), ElementsAre("one"));
    EXPECT_THAT(SplitWebLines(""), IsEmpty());
}

// The angle brackets belong to the marker, and case and spacing must match. The check therefore
// needs the page with its tags still in place and its entities still encoded; once stripped,
// "<h1>Server Error</h1>" would have no brackets left to match.
TEST(HasWebErrorMarker, FindsTheServersErrorMarkersAnywhereExactly) {
    const struct {
        std::string Page;
        bool Error;
    } cases[] = {
        {"<h1>Server Error</h1>", true},
        {"<title>Network Error</title>", true},
        {"<b>Runtime Error</b>", true},
        {"QX1AA  50313.0  QZ2BB  wx&gt;Server Error&lt; ok", false}, // still encoded: no marker
        {"QX1AA  50313.0  QZ2BB  x>Server Error<y", true},           // inside a comment it counts
        {"<h1>server error</h1>", false},
        {"<h1>Server Error </h1>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasWebErrorMarker(c.Page), c.Error) << c.Page;
}

// The whole statement, home page included, must open the page. A bare "setTimeout(" is shorter
// than the statement and has to come back as it is.
TEST(RemoveRedirectStatement, RemovesItOnlyFromTheStartOfThePage) {
    const std::string statement = "setTimeout(function(){window.location.href = \"http://web.example\";}, 5000);";
    EXPECT_EQ(RedirectStatement("http://web.example"), statement);
    EXPECT_EQ(RemoveRedirectStatement(statement + "QX1AA\nQX3CC", "http://web.example"), "QX1AA\nQX3CC");
    EXPECT_EQ(RemoveRedirectStatement(statement, "http://web.example"), "");
    // Anywhere else, or for another home page, the text loses nothing.
    EXPECT_EQ(RemoveRedirectStatement("\n" + statement, "http://web.example"), "\n" + statement);
    EXPECT_EQ(RemoveRedirectStatement(statement + "x", "http://other.example"), statement + "x");
    EXPECT_EQ(RemoveRedirectStatement("setTimeout(", "http://web.example"), "setTimeout(");
}

TEST(WebClusterUrl, AsksTheHostForTheLatestSpots) {
    EXPECT_EQ(WebClusterUrl("web.example"), "http://web.example/DxSpots.aspx?count=200&range=3");
}

} // namespace
} // namespace velkaro
