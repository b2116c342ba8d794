#include "analysis/locator.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

struct FindCase {
    const char* Comment;
    const char* Locator1;
    const char* Locator2;
    const char* RestText;
};

// Order in the text counts only among locators of equal length: in "es jn58 io91ab" the later
// IO91AB becomes the first. A third locator stays in the rest.
TEST(FindLocators, FindsUpToTwoLocatorsPreferringSixCharacters) {
    const FindCase cases[] = {
        {"JN58KH<ES>IL18AB", "JN58KH", "IL18AB", "<ES>"},
        {"es jn58 io91ab", "IO91AB", "JN58??", "ES"},
        {"JN58", "JN58??", "", ""},
        {"TNX QSO 73", "", "", "TNX QSO 73"},
        {"XJN58KHX", "JN58KH", "", "XX"},
        {"JN58ZZ", "JN58ZZ", "", ""},
        {"JN58KH IL18AB IO91AB", "JN58KH", "IL18AB", "IO91AB"},
        {"jn58<es>il18", "JN58??", "IL18??", "<ES>"},
        {"SS58KH JN58", "JN58??", "", "SS58KH"},
        {"", "", "", ""},
    };
    for (const FindCase& c : cases) {
        const LocatorsFound found = FindLocators(c.Comment);
        EXPECT_EQ(found.Locator1, c.Locator1) << c.Comment;
        EXPECT_EQ(found.Locator2, c.Locator2) << c.Comment;
        EXPECT_EQ(found.RestText, c.RestText) << c.Comment;
    }
}

TEST(FindLocators, FoundKeptFromCommentToCommentHoldsEachCommentAsIfAlone) {
    LocatorsFound kept;
    for (const char* comment :
         {"JN58KH<ES>IL18AB tnx fb sig 599", "JN58", "", "es jn58 io91ab", "TNX QSO 73"}) {
        FindLocators(comment, kept);
        const LocatorsFound alone = FindLocators(comment);
        EXPECT_EQ(kept.Locator1, alone.Locator1) << comment;
        EXPECT_EQ(kept.Locator2, alone.Locator2) << comment;
        EXPECT_EQ(kept.RestText, alone.RestText) << comment;
    }
}

TEST(IsLocatorInvalid, AcceptsUpperCaseSquaresAndSubSquaresOnly) {
    for (const char* valid : {"JN58KH", "JN58", "AA00AA", "RR99XX"})
        EXPECT_FALSE(IsLocatorInvalid(valid)) << valid;
    // Fields end at R and sub-squares at X, so JS58KH and JN58KY fail. JN58ZZ fails too, although
    // FindLocators accepts it.
    for (const char* invalid : {"JN58K", "jn58kh", "JS58KH", "JN58KY", "JN5", "", "JN58KHA", "JNA8KH", "JN58ZZ"})
        EXPECT_TRUE(IsLocatorInvalid(invalid)) << invalid;
}

} // namespace
} // namespace velkaro
