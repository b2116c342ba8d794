#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/fields.h"

// What the lines a DX-cluster node sends mean: the login request, the prompt that says we are
// logged in, spots, history answers and the rest of its text. Lines are decoded text; a line
// end, bells and blanks at either end do not matter, except that a spot starts the line.
namespace velkaro {

// The node programs whose prompt says what they are.
enum class NodeKind { Unknown, DXSpider, ARCluster, CCCluster, ReverseBeacon };

enum class NodeLineKind {
    Spot,         // "DX de ...", a live spot
    HistorySpot,  // a line of a sh/dx answer (see ParseHistoryLine)
    LoginRequest, // the node asks for the call sign
    Prompt,       // the node's command prompt for our call: the login is complete
    Announcement, // "To ALL de Q3ABC: ..."
    Talk,         // "Q1ABC de Q3ABC: ...", a message from one user to another
    Wwv,          // "WWV de ...", solar and geomagnetic figures
    Wcy,          // "WCY de ...", the same from the WCY beacon
    Reconnected,  // the call logged in elsewhere and this connection is ended: do not reconnect
    CallRefused,  // the node will not take the call (already connected, invalid, barred): stop
    Other,        // welcome text, command answers, whatever else the node says
};

// loggedIn: the prompt has been seen on this connection. From then on a login request or a
// refusal is only text, a command's answer or somebody's message, and comes out as Other.
NodeLineKind ClassifyNodeLine(std::string_view line, std::string_view ownCall, bool loggedIn);

// The node asks for the call sign ("login:", "Please enter your call:", ..., any case): on a
// whole line (with its line end) or on a partial one still waiting for its end, which counts
// once it ends in punctuation ("Please enter your call" may be followed by ": " a moment
// later). Not in a spot, an announcement or a talk message, whose text is anybody's.
bool AsksForLogin(std::string_view text);

// The prompt: a line that begins with the user's call sign (any case) followed by " de ", the
// node's call and ends in ">", e.g. "Q1ABC de Q1TST-2 18-Dec-2026 1243Z dxspider >". Works on a
// line with or without its end, for nodes that leave the prompt open.
bool IsNodePrompt(std::string_view line, std::string_view ownCall);

// The node program a prompt names, Unknown when it names none.
NodeKind NodeKindOfPrompt(std::string_view prompt);

// One line of a DXSpider sh/dx answer, e.g.
// "  50419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 lat19            <Q2XYZ>".
struct HistorySpot {
    std::string SpotLine; // the spot as a "DX de " line in the telnet columns, without line end
    std::string Spotter;
    double FrequencyKHz = 0;
    std::string DXCall;
    std::string Comment;
    std::chrono::sys_seconds TimeUtc{}; // date and time of the spot
};

// The spot of a history line: frequency, DX call, date (day-Mon-year), time (HHMMZ), the
// comment and the spotter in angle brackets at the end; nothing for any other line.
std::optional<HistorySpot> ParseHistoryLine(std::string_view line);

// The fields of a "DX de " line as nodes write them, counted from the first character after
// the prefix: spotter and colon in 7, frequency in 11 with one decimal, two blanks, DX call in
// 12, a blank, comment in 30, a blank and the time ("2119Z"); 75 characters with the prefix.
// The telnet columns that cut a line for the analysis are wider and overlap; these are the
// node's own, without overlap.
namespace NodeColumns {
inline constexpr ColumnRange Spotter{1, 7};
inline constexpr ColumnRange Frequency{8, 11};
inline constexpr ColumnRange DXCall{21, 12};
inline constexpr ColumnRange Comment{34, 30};
inline constexpr ColumnRange Time{65, 5};
} // namespace NodeColumns

// A spot laid out in the node's columns; longer fields are cut.
std::string FormatSpotLine(std::string_view spotter, double kHz, std::string_view dxCall,
                           std::string_view comment, std::string_view hhmm);

} // namespace velkaro
