#include "analysis/mode_tag.h"

#include <array>
#include <cstdint>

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

// The characters of a text. A tag can only stand in a text that holds all of its.
// Every tag is made of the characters from the blank to the underscore (0x20 to 0x5F), so a
// set of those, one bit each, is all a text needs.
class CharacterSet {
public:
    constexpr CharacterSet() = default;
    constexpr explicit CharacterSet(std::string_view text) {
        for (char c : text)
            if (const auto code = static_cast<unsigned>(static_cast<unsigned char>(c)) - 0x20; code < 64)
                bits_ |= std::uint64_t{1} << code;
    }
    constexpr bool HoldsAll(const CharacterSet& other) const { return (other.bits_ & ~bits_) == 0; }

private:
    std::uint64_t bits_ = 0;
};

static_assert([] {
    for (const TagTest& test : TagTests)
        for (char c : test.Tag)
            if (c < 0x20 || c > 0x5F) return false;
    return true;
}());

// The characters of each tag, made when compiling.
constexpr std::array<CharacterSet, TagTests.size()> TagCharacters = [] {
    std::array<CharacterSet, TagTests.size()> sets;
    for (std::size_t i = 0; i < TagTests.size(); ++i)
        sets[i] = CharacterSet(TagTests[i].Tag);
    return sets;
}();

bool Holds(std::size_t test, std::string_view text, const CharacterSet& characters) {
    const std::string_view tag = TagTests[test].Tag;
    // The character at the tag's end, or at its start, rules most texts out before a comparison.
    switch (TagTests[test].Kind) {
    case Test::Ends:
        return !text.empty() && text.back() == tag.back() && text.ends_with(tag);
    case Test::Starts:
        return !text.empty() && text.front() == tag.front() && text.starts_with(tag);
    case Test::Whole:
        return text == tag;
    case Test::Contains:
        return characters.HoldsAll(TagCharacters[test]) && text.find(tag) != std::string_view::npos;
    }
    return false;
}

} // namespace

std::string RecogniseMode(std::string_view restText, std::string_view locator1, std::string_view locator2) {
    if (!locator1.empty() && locator1.substr(0, 4) == locator2.substr(0, 4))
        return "TR";
    const CharacterSet characters(restText);
    for (std::size_t test = 0; test < TagTests.size(); ++test)
        if (Holds(test, restText, characters)) return std::string(TagTests[test].Mode);
    return "??";
}

} // namespace velkaro
