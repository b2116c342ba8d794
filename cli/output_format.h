#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "analysis/spot.h"
#include "display/render.h"
#include "display/tab_route.h"

namespace velkaro {

enum class OutputFormat { Text, Ansi, Json };

// One rendered spot line as velkaro-analyse prints it, without the line end pieces.
struct AnalysedLine {
    const velkaro::Spot& Spot;
    bool EsPathComputed;
    TabSet Tabs;
    std::vector<Piece> Pieces; // the line end left out
    // When the spot came (a live source) or was spotted (a web feed); none for a file's line.
    std::optional<std::chrono::sys_seconds> TimeUtc{};
};

// The output line for the spot, ending in "\n".
std::string FormatLine(const AnalysedLine& line, OutputFormat format);

} // namespace velkaro
