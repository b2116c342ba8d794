#include "display/render.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "analysis/text.h"

namespace velkaro {

namespace {

struct TagSpelling {
    std::string_view Search;
    std::string_view Replacement;
};

// Bare tags between blanks get brackets; both have the same length, so no column moves.
constexpr std::array<TagSpelling, 13> TagSpellings = {{
    {" ES ", "<ES>"},
    {" es ", "<ES>"},
    {" Es ", "<ES>"},
    {" MS ", "<MS>"},
    {" ms ", "<MS>"},
    {" Ms ", "<MS>"},
    {" TR ", "<TR>"},
    {" tr ", "<TR>"},
    {" Tr ", "<TR>"},
    {" EME ", "<EME>"},
    {" eme ", "<EME>"},
    {" SAT ", "<SAT>"},
    {" sat ", "<SAT>"},
}};

std::vector<Piece> HighlightAt(std::string_view line, std::size_t position, std::size_t length) {
    return {{std::string(line.substr(0, position)), NormalColour},
            {std::string(line.substr(position, length)), HighlightColour},
            {std::string(line.substr(position + length)), NormalColour}};
}

// The byte length of a character that would end the line on screen (CR, LF, VT, FF, NEL,
// LINE SEPARATOR, PARAGRAPH SEPARATOR) at byte i of the UTF-8 text, or 0.
std::size_t LineBreakLength(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') return 1;
    if (text.substr(i, 2) == "\u0085") return 2;
    if (text.substr(i, 3) == "\u2028" || text.substr(i, 3) == "\u2029") return 3;
    return 0;
}

// A line from outside may hold line breaks of its own; each shows as a blank, so the spot
// stays one line and no column moves.
std::string OnOneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = LineBreakLength(text, i)) {
            line += ' ';
            i += length;
        } else {
            line += text[i++];
        }
    }
    return line;
}

bool BelowHorizon(const Spot& spot) {
    return Nearest(spot.Elevation) < 0;
}

Colour ColumnColour(const Spot& spot, double value) {
    if (Nearest(value) >= HighlightThresholdMHz) return HighlightColour;
    return BelowHorizon(spot) ? DimColour : NormalColour;
}

bool DoubtfulMuf(const Spot& spot) {
    const double f = std::floor(spot.FrequencyMHz);
    const double m = Nearest(spot.Muf);
    return (f == 50 && m >= 200) || (f == 70 && m >= 220) || (f == 144 && m >= 240) || m > 250;
}

} // namespace

double Nearest(double x) {
    return std::floor(x + 0.5);
}

std::string Width3(double wholeNumber) {
    char text[400]; // room for the largest double written in full
    std::snprintf(text, sizeof text, "%3.0f", wholeNumber + 0.0); // + 0.0 turns -0 into 0
    return text;
}

std::vector<Piece> RenderSpotText(std::string_view spotLine, const Spot& spot, std::string_view ownLocator) {
    const std::string line = OnOneLine(spotLine);
    const std::string upper = AsciiUpper(line);
    const std::string ownSquare = AsciiUpper(ownLocator.substr(0, 4));
    const std::string_view locator1(spot.Locator1);
    const std::string_view locator2(spot.Locator2);
    if (ownSquare == locator2.substr(0, 4) || ownSquare == locator1.substr(0, 4)) {
        const auto p = upper.find(ownSquare);
        // The square may have been cut off with the end of the comment: then nothing is
        // highlighted, but the text is still shown.
        if (p == std::string::npos) return {{line, NormalColour}};
        return HighlightAt(line, p, ownSquare.size());
    }
    if (const auto p = upper.find("MUF"); p != std::string::npos) return HighlightAt(line, p, 3);

    std::string text = line;
    for (const TagSpelling& tag : TagSpellings)
        for (auto p = text.find(tag.Search); p != std::string::npos; p = text.find(tag.Search))
            text.replace(p, tag.Search.size(), tag.Replacement);
    return {{std::move(text), NormalColour}};
}

Piece RenderMufColumn(const Spot& spot) {
    const std::string doubt = DoubtfulMuf(spot) ? "Es? " : "    ";
    return {doubt + "MUF=" + Width3(Nearest(spot.Muf)) + "MHz", ColumnColour(spot, spot.Muf)};
}

Piece RenderMidColumn(const Spot& spot) {
    return {"@" + spot.MidLocator.substr(0, 4) + " ", ColumnColour(spot, spot.Muf)};
}

Piece RenderFotColumn(const Spot& spot) {
    const std::string text =
        Nearest(spot.Fot) > 0 ? " FOT=" + Width3(Nearest(spot.Fot)) + "MHz" : std::string(11, ' ');
    return {text, ColumnColour(spot, spot.Fot)};
}

std::vector<Piece> RenderAzElColumns(const Spot& spot) {
    std::vector<Piece> pieces;
    if (spot.OwnMidDistance < MaxAzElDistanceKm) {
        Colour colour = BelowHorizon(spot) ? DimColour : NormalColour;
        if (Nearest(spot.Fot) >= HighlightThresholdMHz && !BelowHorizon(spot)) colour = HighlightColour;
        pieces.push_back(
            {" -> " + spot.FarLocator.substr(0, 4) + " AZ=" + Width3(Nearest(spot.Azimuth)), colour});
        pieces.push_back({" EL=" + Width3(Nearest(spot.Elevation)), colour});
    }
    pieces.push_back(RenderLineEnd());
    return pieces;
}

Piece RenderLineEnd() {
    return {"\r\n", NormalColour};
}

std::vector<Piece> RenderSpotPieces(std::string_view line, const Spot& spot, std::string_view ownLocator) {
    std::vector<Piece> pieces = RenderSpotText(line, spot, ownLocator);
    if (spot.Locator2.empty() || spot.Locator1 == spot.Locator2 || spot.Mode != "ES") {
        pieces.push_back(RenderLineEnd());
        return pieces;
    }
    pieces.push_back(RenderMufColumn(spot));
    pieces.push_back(RenderMidColumn(spot));
    pieces.push_back(RenderFotColumn(spot));
    for (Piece& piece : RenderAzElColumns(spot))
        pieces.push_back(std::move(piece));
    return pieces;
}

} // namespace velkaro
