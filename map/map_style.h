#pragma once

#include <optional>

#include <QColor>

// The map's colours, in one place.
namespace velkaro {

inline constexpr double MufScaleLowMHz = 28.0;
inline constexpr double MufScaleHighMHz = 200.0;

// A cloud's colour for its MUF: blue at 28 MHz through cyan (50), green (70), yellow (100) and
// orange (144) to crimson at 200 MHz, blended on a logarithmic scale; clamped outside it.
QColor MufColour(double mufMHz);

// Where a MUF lies on the legend's bar, 0 at the low end to 1 at the high end (logarithmic).
double MufScalePosition(double mufMHz);

// The colour of a path's band (the result of BandOf); grey for other frequencies.
QColor BandColour(std::optional<int> bandMHz);

namespace map_colours {
inline const QColor Sea(214, 228, 240);
inline const QColor OffGlobe(236, 238, 241);
inline const QColor Land(246, 243, 234);
inline const QColor Coast(128, 148, 166);
inline const QColor FieldLine(96, 112, 136, 120);
inline const QColor SquareLine(96, 112, 136, 55);
inline const QColor FieldLabel(72, 86, 110, 110);
inline const QColor Ring(52, 70, 98, 170);
inline const QColor Text(34, 42, 56);
inline const QColor Beam(176, 24, 32);
inline const QColor OwnStation(200, 16, 24);
inline const QColor Panel(255, 255, 255, 225);
inline const QColor PanelBorder(150, 160, 175);
} // namespace map_colours

} // namespace velkaro
