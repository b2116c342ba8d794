#pragma once

#include <string>
#include <string_view>

#include "analysis/fields.h"
#include "analysis/spot.h"

// How raw cluster lines become the text that is analysed and shown.
namespace velkaro {

inline constexpr std::string_view SpotPrefix = "DX de ";
inline constexpr std::size_t LiveLineLength = 75;

// Removes every pair of bells (BEL BEL) a node puts in when the user's beep is on; a single
// bell stays, three in a row leave one.
std::string RemoveBellPairs(std::string_view text);

// The frequency of a telnet line that still has its "DX de " prefix, in MHz.
float TelnetLineFrequencyMHz(std::string_view line);

// A telnet line is a spot when it starts with "DX de " and its frequency is above 0.
bool IsTelnetSpotLine(std::string_view line);

// A live line as analysed and shown: without its CR LF, cut to 75 characters, without
// the "DX de " prefix. The result is laid out by the telnet columns.
std::string PrepareLiveLine(std::string_view line);

// A web page line made ready for the web columns: without the CR of a CR LF line end,
// trimmed, entities decoded within the
// columns before the time, the degree sign dropped, and a "<>" tag's columns restored.
std::string DecodeWebLine(std::string_view line);

// The web line as displayed after analysis: the text before the time column, then the
// time and tail fields as cut from the line.
std::string RebuildWebLine(std::string_view line, const Spot& spot, const ColumnTable& columns);

} // namespace velkaro
