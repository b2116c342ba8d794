#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// The texts of one spot's cluster line.
struct ClusterSpotFields {
    std::string_view Spotter;      // without the colon
    std::string_view FrequencyKHz; // "50313.0"
    std::string_view DXCall;
    std::string_view Comment;
    std::string_view TimeHhmm; // "1246"
};

// The spot as a telnet cluster line laid out as nodes send theirs, without a line end:
// "DX de SPOTTER:   50313.0  DXCALL       {comment}   1246Z". Columns count characters: the
// spotter (cut to 8) and its colon from 7, the frequency ending in column 24, the DX call (cut
// to 12) from 27, the comment (cut to 30) from 40, the time from 71. A field too long for its
// place pushes the next one on by a blank.
std::string ClusterSpotLine(const ClusterSpotFields& fields);

// A line of the web cluster page (or a feed's line laid out as one) as a cluster line; none
// for a line without a frequency above 0, which is no spot.
std::optional<std::string> ClusterLineOfWebLine(std::string_view pageLine);

} // namespace velkaro
