/*
 * Picks one mode for a spot from two sources, in strict order. Two locators that agree in their
 * first four characters decide at once; otherwise a fixed table of tags is walked from the top and
 * the first match wins. Nothing is stored between calls, so the outcome depends on the three
 * arguments and the table order alone.
 */
#include "analysis/mode_tag.h"

#include <array>

namespace velkaro {

namespace {

enum class Test { Ends, Starts, Whole, Contains };

// The views point at string literals, which live as long as the program, so the table owns
// nothing.
struct TagTest {
    Test Kind;
    std::string_view Tag;
    std::string_view Mode;
};

// Tried in this order; the first that holds decides. Position in the text plays no part.
constexpr std::array<TagTest, 53> TagTests = {{
    // Bare tags at the ends or as the whole text.
    {Test::Ends, " ES", "ES"},      {Test::Starts, "ES ", "ES"},     {Test::Whole, "ES", "ES"},
    {Test::Ends, " MS", "MS"},      {Test::Starts, "MS ", "MS"},     {Test::Whole, "MS", "MS"},
    {Test::Ends, " TR", "TR"},      {Test::Starts, "TR ", "TR"},     {Test::Whole, "TR", "TR"},
    {Test::Ends, " EME", "EME"},    {Test::Starts, "EME ", "EME"},   {Test::Whole, "EME", "EME"},
    {Test::Ends, " SAT", "SAT"},    {Test::Starts, "SAT ", "SAT"},   {Test::Whole, "SAT", "SAT"},
    // Bracketed tags anywhere.
    {Test::Contains, "<ES>", "ES"}, {Test::Contains, "(ES)", "ES"},   {Test::Contains, "<ES", "ES"},
    {Test::Contains, "ES>", "ES"},  {Test::Contains, "<EME>", "EME"}, {Test::Contains, "(EME)", "EME"},
    {Test::Contains, "<EME", "EME"}, {Test::Contains, "EME>", "EME"}, {Test::Contains, "<MS>", "MS"},
    {Test::Contains, "(MS)", "MS"}, {Test::Contains, "<MS", "MS"},    {Test::Contains, "MS>", "MS"},
    {Test::Contains, "<SAT>", "SAT"}, {Test::Contains, "(SAT)", "SAT"}, {Test::Contains, "<SAT", "SAT"},
    {Test::Contains, "SAT>", "SAT"}, {Test::Contains, "<TR>", "TR"},  {Test::Contains, "(TR)", "TR"},
    {Test::Contains, "<TR", "TR"},  {Test::Contains, "TR>", "TR"},
    // Tags between colons or spaces.
    {Test::Contains, ":ES:", "ES"}, {Test::Contains, " ES ", "ES"},
    {Test::Contains, ":EME:", "EME"}, {Test::Contains, " EME ", "EME"},
    {Test::Contains, ":MS:", "MS"}, {Test::Contains, " MS ", "MS"},
    {Test::Contains, ":SAT:", "SAT"}, {Test::Contains, " SAT ", "SAT"},
    {Test::Contains, ":TR:", "TR"}, {Test::Contains, " TR ", "TR"},
    // Reported MUF, last.
    {Test::Contains, " MUF ", "MUF"}, {Test::Contains, "<MUF", "MUF"}, {Test::Contains, "MUF>", "MUF"},
    {Test::Starts, "MUF ", "MUF"},  {Test::Ends, " MUF", "MUF"},      {Test::Contains, " MUF2 ", "MUF"},
    {Test::Starts, "MUF2 ", "MUF"}, {Test::Ends, " MUF2", "MUF"},
}};

// Comparison is exact and case-sensitive, so lower-case tags are missed unless the caller has
// upper-cased the text.
bool Holds(const TagTest& test, std::string_view text) {
    switch (test.Kind) {
    case Test::Ends:
        return text.ends_with(test.Tag);
    case Test::Starts:
        return text.starts_with(test.Tag);
    case Test::Whole:
        return text == test.Tag;
    case Test::Contains:
        return text.find(test.Tag) != std::string_view::npos;
    }
    return false;
}

} // namespace

std::string RecogniseMode(std::string_view restText, std::string_view locator1, std::string_view locator2) {
    if (!locator1.empty() && locator1.substr(0, 4) == locator2.substr(0, 4))
        return "TR";
    // For "TR VIA ES" the row for a closing " ES" comes first, so the answer is ES although TR
    // stands at the front.
    for (const TagTest& test : TagTests)
        if (Holds(test, restText))
            return std::string(test.Mode);
    return "??";
}

} // namespace velkaro
