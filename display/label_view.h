#pragma once

#include <string_view>

#include "display/palette.h"

namespace velkaro {

// A label of a window that the program writes its state into: the main window's activity
// label and status line, the console's connection label.
class LabelView {
public:
    virtual ~LabelView() = default;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetBackground(Colour colour) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace velkaro
