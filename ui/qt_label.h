#pragma once

#include "display/label_view.h"

class QLabel;

namespace velkaro {

// A window's label as the program writes its state into it.
class QtLabel : public LabelView {
public:
    // Captions are shown as plain text, never as markup.
    explicit QtLabel(QLabel& label);
    void SetCaption(std::string_view caption) override;
    void SetVisible(bool visible) override;
    void SetBackground(Colour colour) override;
    void SetEnabled(bool enabled) override;

    QLabel& Widget() { return label_; }

private:
    QLabel& label_;
};

} // namespace velkaro
