#pragma once

#include <string_view>

#include "display/palette.h"

namespace velkaro {

// A pane of coloured text in one monospaced font, with a caret. Text always goes in at the
// caret, which then stands behind it: a writer that leaves the caret alone builds lines
// top to bottom, one that moves it back to the start after each line puts the newest line
// on top.
class TextPane {
public:
    virtual ~TextPane() = default;
    virtual void AppendColouredText(std::string_view text, Colour colour) = 0;
    virtual void MoveCaretToStart() = 0;
    virtual bool CaretAtStart() const = 0;
    // Removes all text; the caret is then at the start.
    virtual void Clear() = 0;
    virtual void SetFontSize(int points) = 0;
};

} // namespace velkaro
