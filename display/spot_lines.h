#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot_analyser.h"
#include "display/render.h"
#include "display/spot_log.h"

// How the lines of each source become lines of the tabs, and what a line shows.
namespace velkaro {

inline constexpr Colour BannerColour{0, 0, 255};

// A live line (telnet, a replayed file), as it came: analysed in the live layout, without its
// line end, cut to 75 characters and without the "DX de " prefix.
LogLine LiveSpotLine(SpotAnalyser& analyser, std::string_view received, std::chrono::sys_seconds arrival);

// A line of the web cluster page: trimmed and decoded, analysed in the web layout.
LogLine WebSpotLine(SpotAnalyser& analyser, std::string_view pageLine, std::chrono::sys_seconds arrival);

// The node's prompt in blue on every tab, with three blank lines above and below.
std::vector<LogLine> BannerLines(std::string_view prompt);

// A line of the program's own on the given tabs.
LogLine NoticeLine(std::string_view text, TabSet tabs);

// What the line shows, in coloured pieces, without a line end: the spot text as its source
// laid it out (a web line rebuilt around its time column) and the Es columns.
std::vector<Piece> ShownPieces(const LogLine& line);
std::string ShownText(const LogLine& line);

// A tab as text, each line followed by a line feed.
std::string TabText(const SpotLog& log, int tab);

} // namespace velkaro
