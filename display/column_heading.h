#pragma once

#include <string_view>

#include "analysis/fields.h"

namespace velkaro {

// The titles over the columns of a tab's lines, each over where its field starts in a line of
// the given layout (WebColumns or TelnetColumns): Spotter, kHz (over the number's end where
// the layout right-aligns it), DX, Comment, UTC and the Es columns.
std::string_view ColumnHeading(const ColumnTable& columns);

} // namespace velkaro
