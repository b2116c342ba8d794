#pragma once

#include <QColor>
#include <QString>

#include <string_view>

#include "display/palette.h"

class QWidget;

// Colours and texts as the windows are given them.
namespace velkaro {

QColor ToQColor(Colour colour);
// Fills the widget's background with the colour (also a button's face).
void SetBackground(QWidget& widget, const QColor& colour);
QColor BackgroundOf(const QWidget& widget);
// The system's colour of an inactive window border, as Windows builds use for a few buttons.
QColor InactiveBorderColour();

// A program text as Qt shows it: UTF-8, CR LF as a line break.
QString ToDisplayText(std::string_view text);

// Moves the window so that the centre of its frame lies on the centre of the other one's.
void CentreOn(QWidget& window, const QWidget& on);

} // namespace velkaro
