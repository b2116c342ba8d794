#pragma once

#include <string>
#include <string_view>

namespace velkaro {

// The propagation mode a spotter tagged: "??" (none), "ES", "MS", "TR", "EME", "SAT" or "MUF".
// restText is the upper-cased comment with its locators cut out. Two locators in the same
// square make a tropospheric contact whatever the tags say.
std::string RecogniseMode(std::string_view restText, std::string_view locator1, std::string_view locator2);

} // namespace velkaro
