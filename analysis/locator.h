#pragma once

#include <string>
#include <string_view>

namespace velkaro {

struct LocatorsFound {
    std::string RestText; // the upper-cased comment with the locators cut out
    std::string Locator1; // six characters, four followed by "??", or empty
    std::string Locator2;
};

// Up to two Maidenhead locators in a spot comment. Six-character locators are preferred
// over four-character ones wherever they stand; matches are not bound to word edges.
LocatorsFound FindLocators(std::string_view comment);
// The same into found, whose strings keep their room: for callers that analyse line after line.
void FindLocators(std::string_view comment, LocatorsFound& found);

// True unless the text is a valid four- or six-character locator in upper case
// (sub-square letters A to X).
bool IsLocatorInvalid(std::string_view text);

// Why a text given as the own locator is refused, in the words shown to the user.
std::string InvalidLocatorText(std::string_view given);

} // namespace velkaro
