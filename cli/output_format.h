#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/spot.h"
#include "cli/output_block.h"
#include "display/render.h"
#include "display/tab_route.h"

namespace velkaro {

enum class OutputFormat { Text, Ansi, Json };

// One rendered spot line as velkaro-analyse prints it, without the line end pieces.
struct AnalysedLine {
    const velkaro::Spot& Spot;
    bool EsPathComputed;
    TabSet Tabs;
    std::span<const Piece> Pieces; // the line end left out
    // The line analysed is ASCII without control characters, '"', '\\' and DEL: nothing cut from
    // it or rendered from it needs escaping or replacing.
    bool Plain;
    // When the spot came (a live source) or was spotted (a web feed); none for a file's line.
    std::optional<std::chrono::sys_seconds> TimeUtc{};
};

// Whether a line analysed is plain in that sense.
bool IsPlainLine(std::string_view line);

// Appends the output line for the spot, ending in "\n".
void AppendLine(OutputBlock& out, const AnalysedLine& line, OutputFormat format);

} // namespace velkaro
