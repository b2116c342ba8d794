#include "analysis/locator.h"

#include "analysis/text.h"

namespace velkaro {

namespace {

bool InRange(char c, char low, char high) { return c >= low && c <= high; }

bool MatchesSquare(std::string_view s) {
    return InRange(s[0], 'A', 'R') && InRange(s[1], 'A', 'R') && InRange(s[2], '0', '9') && InRange(s[3], '0', '9');
}

bool MatchesPattern(std::string_view candidate, std::size_t length) {
    if (!MatchesSquare(candidate))
        return false;
    return length == 4 || (InRange(candidate[4], 'A', 'Z') && InRange(candidate[5], 'A', 'Z'));
}

// Cuts the first locator of the given length (6 or 4) out of rest; empty when none.
std::string TakeLocator(std::string& rest, std::size_t length) {
    for (std::size_t p = 0; p + length <= rest.size(); ++p) {
        if (MatchesPattern(std::string_view(rest).substr(p, length), length)) {
            std::string locator = rest.substr(p, length);
            rest = std::string(TrimSpaces(rest.substr(0, p) + rest.substr(p + length)));
            return locator;
        }
    }
    return {};
}

std::string TakeAnyLocator(std::string& rest) {
    std::string locator = TakeLocator(rest, 6);
    if (locator.empty()) {
        locator = TakeLocator(rest, 4);
        if (!locator.empty())
            locator += "??";
    }
    return locator;
}

} // namespace

LocatorsFound FindLocators(std::string_view comment) {
    LocatorsFound found;
    found.RestText = AsciiUpper(comment);
    found.Locator1 = TakeAnyLocator(found.RestText);
    if (!found.Locator1.empty())
        found.Locator2 = TakeAnyLocator(found.RestText);
    return found;
}

bool IsLocatorInvalid(std::string_view text) {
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
