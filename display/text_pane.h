#pragma once

#include <string_view>

#include "display/palette.h"

namespace velkaro {

// A pane of coloured text with a caret. Text always goes in at the caret, which then
// stands behind it: a writer that leaves the caret alone builds lines top to bottom,
// one that puts it back to the start after each line puts the newest line on top.
class TextPane {
public:
    virtual ~TextPane() = default;
    virtual void AppendColouredText(std::string_view text, Colour colour) = 0;
};

} // namespace velkaro
