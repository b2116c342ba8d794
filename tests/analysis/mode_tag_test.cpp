/*
 * Checks how a propagation mode is chosen from a spot comment. ModeOfComment runs FindLocators
 * first, because RecogniseMode needs both the remaining text and the two locators: a shared square
 * decides before any tag is looked at.
 */
#include "analysis/mode_tag.h"

#include <gtest/gtest.h>

#include "analysis/locator.h"

namespace velkaro {
namespace {

struct Case {
    const char* Comment;
    const char* Mode;
};

std::string ModeOfComment(const char* comment) {
    const LocatorsFound found = FindLocators(comment);
    return RecogniseMode(found.RestText, found.Locator1, found.Locator2);
}

TEST(RecogniseMode, TagsDecideByTestOrderNotPosition) {
    const Case cases[] = {
        {"JN58KH ES IL18AB", "ES"},
        {"FT8 ES", "ES"},
        {"es ft8", "ES"},
        {"<MS> ES", "ES"},
        {"<EME> <ES>", "ES"},
        {"(sat) <tr>", "SAT"},
        {"<tr> <ms>", "MS"},
        {"tnx :tr:", "TR"},
        {"59 MUF 50.2", "MUF"},
        {"MUF2 50.2", "MUF"},
        {"muf>", "MUF"},
        {"peak MUF2", "MUF"},
        {"EME", "EME"},
        {"sat here", "SAT"},
        {"cq es dx", "ES"},
        {"ESKIMO", "??"},
        {"QRM", "??"},
        {"", "??"},
        {"<ES>", "ES"},
        {"IO91AB<ES>IO91", "TR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeOfComment(c.Comment), c.Mode) << c.Comment;
}

TEST(RecogniseMode, TwoLocatorsInOneSquareAreTroposphericWhateverTheTags) {
    EXPECT_EQ(ModeOfComment("JN58KH<ES>JN58AB"), "TR");
    EXPECT_EQ(ModeOfComment("JN58<ES>JN58KH"), "TR");
    // With one locator the second is empty and matches no square, so the tag decides.
    EXPECT_EQ(ModeOfComment("JN58KH<ES>"), "ES");
}

} // namespace
} // namespace velkaro
