/*
 * Converts program colours and texts to Qt's types and handles widget backgrounds and window
 * placement. The functions keep no state; setting and reading a background agree on which palette
 * roles carry it.
 */
#include "ui/widget_look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace velkaro {

QColor ToQColor(Colour colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// Sets both roles because buttons paint their face with Button and other widgets use Window.
// Auto-fill makes plain children, such as labels, paint it too.
void SetBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QColor BackgroundOf(const QWidget& widget) {
    const QPalette::ColorRole role =
        qobject_cast<const QAbstractButton*>(&widget) ? QPalette::Button : QPalette::Window;
    return widget.palette().color(role);
}

QColor InactiveBorderColour() {
    return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

QString ToDisplayText(std::string_view text) {
    QString display = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A CR without LF after it is left as it is.
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return display;
}

// The window needs its final size beforehand. With a frame at x 100, 800 wide, and a window 640
// wide, x becomes 100 + 400 - 320 = 180.
void CentreOn(QWidget& window, const QWidget& on) {
    const QRect frame = on.frameGeometry();
    const QSize own = window.frameGeometry().size();
    window.move(frame.x() + frame.width() / 2 - own.width() / 2,
                frame.y() + frame.height() / 2 - own.height() / 2);
}

} // namespace velkaro
