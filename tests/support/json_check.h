#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Checks for machine-readable output, written apart from the code that produces it so that
// they do not share its mistakes.
namespace velkaro::testsupport {

// True when the bytes are UTF-8 as RFC 3629 defines it: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view bytes);

// One JSON object with the members at its top level. String members are also given decoded.
struct JsonObjectMembers {
    std::vector<std::string> Keys; // in the order written
    std::map<std::string, std::string> Strings;
};

// Parses text as exactly one JSON object (RFC 8259, blanks allowed around it): strings must be
// well-formed UTF-8 without raw control characters, numbers follow the JSON grammar, and no
// object repeats a key. On failure, nothing, with the reason in error when one is given.
std::optional<JsonObjectMembers> ParseJsonObject(std::string_view text, std::string* error = nullptr);

} // namespace velkaro::testsupport
