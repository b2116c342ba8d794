/*
 * Passes label state on to a QLabel that it refers to but does not own, so the widget must outlive
 * the adapter.
 */
#include "ui/qt_label.h"

#include <QLabel>

#include "ui/widget_look.h"

namespace velkaro {

QtLabel::QtLabel(QLabel& label) : label_(label) {
    label_.setTextFormat(Qt::PlainText);
}

void QtLabel::SetCaption(std::string_view caption) {
    label_.setText(ToDisplayText(caption));
}

void QtLabel::SetVisible(bool visible) {
    label_.setVisible(visible);
}

void QtLabel::SetBackground(Colour colour) {
    // Qualified because the member of the same name hides the free function.
    velkaro::SetBackground(label_, ToQColor(colour));
}

void QtLabel::SetEnabled(bool enabled) {
    label_.setEnabled(enabled);
}

} // namespace velkaro
