#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "display/spot_lines.h"

namespace velkaro {

inline void PrintTo(const Piece& piece, std::ostream* out) {
    *out << "{\"" << piece.Text << "\", " << ColourHex(piece.Colour) << "}";
}

} // namespace velkaro

namespace velkaro::testing {

// A line's text as runs of one colour: neighbouring pieces of the same colour joined,
// empty ones left out, as a reader sees them.
inline std::vector<Piece> Runs(const LogLine& line) {
    std::vector<Piece> runs;
    for (const Piece& piece : ShownPieces(line)) {
        if (piece.Text.empty()) continue;
        if (!runs.empty() && runs.back().Colour == piece.Colour)
            runs.back().Text += piece.Text;
        else
            runs.push_back(piece);
    }
    return runs;
}

// The lines of a tab, top to bottom.
inline std::vector<std::string> TabLines(const SpotLog& log, int tab) {
    std::vector<std::string> lines;
    for (std::size_t row = 0; row < log.LineCount(tab); ++row)
        lines.push_back(ShownText(log.Line(tab, row)));
    return lines;
}

} // namespace velkaro::testing
