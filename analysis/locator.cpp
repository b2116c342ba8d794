#include "analysis/locator.h"

#include "analysis/text.h"

namespace velkaro {

namespace {

bool InRange(char c, char low, char high) { return c >= low && c <= high; }

bool MatchesSquare(std::string_view s) {
    return InRange(s[0], 'A', 'R') && InRange(s[1], 'A', 'R') && InRange(s[2], '0', '9') && InRange(s[3], '0', '9');
}

// The locator at p, taken out of the text, which loses the blanks at its ends.
std::string Cut(std::string& text, std::size_t p, std::size_t length) {
    std::string locator = text.substr(p, length);
    text.erase(p, length);
    TrimSpacesInPlace(text);
    return locator;
}

// Cuts the first locator out of rest: the first six-character one wherever it stands, else the
// first four-character one, followed by "??". Empty when there is none. One pass finds both,
// since a six-character locator starts with a square.
std::string TakeAnyLocator(std::string& rest) {
    std::size_t firstSquare = std::string::npos;
    for (std::size_t p = 0; p + 4 <= rest.size(); ++p) {
        if (!MatchesSquare(std::string_view(rest).substr(p, 4))) continue;
        if (p + 6 <= rest.size() && InRange(rest[p + 4], 'A', 'Z') && InRange(rest[p + 5], 'A', 'Z'))
            return Cut(rest, p, 6);
        if (firstSquare == std::string::npos) firstSquare = p;
    }
    if (firstSquare == std::string::npos) return {};
    return Cut(rest, firstSquare, 4) + "??";
}

} // namespace

LocatorsFound FindLocators(std::string_view comment) {
    LocatorsFound found;
    FindLocators(comment, found);
    return found;
}

void FindLocators(std::string_view comment, LocatorsFound& found) {
    found.RestText.assign(comment);
    for (char& c : found.RestText)
        c = AsciiUpperChar(c);
    found.Locator1 = TakeAnyLocator(found.RestText);
    found.Locator2.clear();
    if (!found.Locator1.empty()) found.Locator2 = TakeAnyLocator(found.RestText);
}

bool IsLocatorInvalid(std::string_view text) {
    // The length test must come first, because MatchesSquare reads four characters unchecked.
    if (text.size() < 4 || !MatchesSquare(text))
        return true;
    if (text.size() == 4)
        return false;
    if (text.size() == 6)
        return !(InRange(text[4], 'A', 'X') && InRange(text[5], 'A', 'X'));
    return true;
}

std::string InvalidLocatorText(std::string_view given) {
    return "'" + std::string(given) + "' is not a valid locator: expected 4 or 6 characters such as JO40 or JO40AA";
}

} // namespace velkaro
