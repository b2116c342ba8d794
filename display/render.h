#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot.h"
#include "display/palette.h"

namespace velkaro {

// A run of text in one colour, the unit a rendered line is made of.
struct Piece {
    std::string Text;
    velkaro::Colour Colour;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// Azimuth and elevation are shown only for reflections nearer than this.
inline constexpr int MaxAzElDistanceKm = 1500;

// Nearest whole number, halves up (also below zero: -2.5 gives -2).
double Nearest(double x);
// A whole number right-aligned in three characters; longer numbers in full.
std::string Width3(double wholeNumber);

// The spot text with at most one highlighted piece: the own square where the spot names
// it, else the first "MUF"; otherwise the whole text with its bare mode tags bracketed.
// Line breaks inside the text (CR, LF, VT, FF, NEL, U+2028, U+2029) are written as blanks.
std::vector<Piece> RenderSpotText(std::string_view line, const Spot& spot, std::string_view ownLocator);

// The columns of a sporadic-E spot with two different locators.
Piece RenderMufColumn(const Spot& spot);
Piece RenderMidColumn(const Spot& spot);
Piece RenderFotColumn(const Spot& spot);
// Far square, azimuth and elevation (none when the reflection is 1500 km or more away).
std::vector<Piece> RenderAzElColumns(const Spot& spot);
Piece RenderLineEnd();

// Every piece of the spot's output line, in write order, ending with the line end.
std::vector<Piece> RenderSpotPieces(std::string_view line, const Spot& spot, std::string_view ownLocator);
// The same into pieces, whose pieces and room are used again: for callers that render line after line.
void RenderSpotPieces(std::string_view line, const Spot& spot, std::string_view ownLocator,
                      std::vector<Piece>& pieces);

} // namespace velkaro
