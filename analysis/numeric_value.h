#pragma once

#include <string_view>

namespace velkaro {

// The number at the start of a text, read the forgiving way cluster fields need:
// blanks (space, tab, line feed) anywhere are skipped; an optional sign, digits with at
// most one ".", and an optional exponent (E or D, either case, optional sign, digits).
// Reading stops at the first other character; no leading number gives 0.
double NumericValue(std::string_view text);

} // namespace velkaro
