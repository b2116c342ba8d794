#include "sources/node_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

// Lower case, so that any case matches.
constexpr std::array<std::string_view, 5> LoginMarkers = {
    "login:", "call:", "callsign:", "please enter your call", "enter your callsign"};

// How nodes turn a call away at the login: the call is connected already (here, on another
// port, elsewhere on the cluster) or logged in, it is no valid call, or it is locked out.
constexpr std::array<std::string_view, 9> RefusalMarkers = {
    "already connected", "already logged", "connected elsewhere",    "on another port",    "invalid call",
    "not a valid call",  "locked out",     "not allowed to connect", "not allowed to log",
};

constexpr std::array<std::string_view, 12> MonthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && Lower(text.substr(0, start.size())) == Lower(start);
}

std::string_view Strip(std::string_view text) {
    constexpr std::string_view Ends = " \t\r\n\a";
    const auto first = text.find_first_not_of(Ends);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Ends) - first + 1);
}

// The text up to the first blank; the text is moved past it and the blanks after it.
std::string_view NextToken(std::string_view& text) {
    const auto end = std::min(text.find(' '), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    const auto next = text.find_first_not_of(' ');
    text.remove_prefix(next == std::string_view::npos ? text.size() : next);
    return token;
}

// "CALL de ": what follows, when the text begins with one token and " de ".
std::optional<std::string_view> AfterFirstDe(std::string_view text) {
    const auto blank = text.find(' ');
    if (blank == 0 || blank == std::string_view::npos || !StartsWithNoCase(text.substr(blank), " de "))
        return std::nullopt;
    return text.substr(blank + 4);
}

// "Q1ABC de Q3ABC: hello": the sender's call ends in the colon.
bool IsTalk(std::string_view text) {
    const auto rest = AfterFirstDe(text);
    if (!rest) return false;
    const auto end = rest->find_first_of(": ");
    return end != 0 && end != std::string_view::npos && (*rest)[end] == ':';
}

// "To ALL de Q3ABC: ..." and the same to LOCAL or any other group.
bool IsAnnouncement(std::string_view text) {
    if (!StartsWithNoCase(text, "To ")) return false;
    text.remove_prefix(3);
    return AfterFirstDe(text).has_value();
}

bool ContainsAny(std::string_view lower, const auto& markers) {
    for (const std::string_view marker : markers)
        if (lower.find(marker) != std::string_view::npos) return true;
    return false;
}

// A request ends its line, perhaps with a ">": "Last login: Monday" in a welcome text asks for
// nothing.
bool EndsWithAny(std::string_view lower, const auto& markers) {
    while (!lower.empty() && (lower.back() == '>' || lower.back() == ' '))
        lower.remove_suffix(1);
    for (const std::string_view marker : markers)
        if (lower.ends_with(marker)) return true;
    return false;
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int Number(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "18-Dec-2026".
std::optional<std::chrono::sys_days> ParseDate(std::string_view token) {
    const auto first = token.find('-');
    const auto second = token.rfind('-');
    if (first == std::string_view::npos || second != first + 4) return std::nullopt;
    const std::string_view day = token.substr(0, first);
    const std::string month = Lower(token.substr(first + 1, 3));
    const std::string_view year = token.substr(second + 1);
    if (day.size() > 2 || !IsDigits(day) || year.size() != 4 || !IsDigits(year)) return std::nullopt;
    for (std::size_t m = 0; m < MonthNames.size(); ++m) {
        if (month != MonthNames[m]) continue;
        const std::chrono::year_month_day date{std::chrono::year{Number(year)},
                                               std::chrono::month{static_cast<unsigned>(m + 1)},
                                               std::chrono::day{static_cast<unsigned>(Number(day))}};
        if (!date.ok()) return std::nullopt;
        return std::chrono::sys_days{date};
    }
    return std::nullopt;
}

// "2119Z", as minutes of the day.
std::optional<std::chrono::minutes> ParseTime(std::string_view token) {
    if (token.size() != 5 || token[4] != 'Z' || !IsDigits(token.substr(0, 4))) return std::nullopt;
    const int hours = Number(token.substr(0, 2));
    const int minutes = Number(token.substr(2, 2));
    if (hours > 23 || minutes > 59) return std::nullopt;
    return std::chrono::hours{hours} + std::chrono::minutes{minutes};
}

std::string PadTo(std::string_view text, std::size_t width) {
    std::string padded(CharLeft(text, width));
    padded.append(width - CharCount(padded), ' ');
    return padded;
}

} // namespace

bool AsksForLogin(std::string_view text) {
    // A partial line may still be growing: "Please enter your call" is followed by ": " a
    // moment later. Taken at its colon, what is left of the request is blanks.
    const std::string_view stripped = Strip(text);
    if (!text.ends_with('\n') && !stripped.empty() &&
        std::isalnum(static_cast<unsigned char>(stripped.back())))
        return false;
    return ClassifyNodeLine(text, {}, false) == NodeLineKind::LoginRequest;
}

bool IsNodePrompt(std::string_view line, std::string_view ownCall) {
    const std::string_view text = Strip(line);
    if (ownCall.empty() || !text.ends_with('>') || !StartsWithNoCase(text, std::string(ownCall) + " de "))
        return false;
    std::string_view rest = text.substr(ownCall.size() + 4);
    const std::string_view node = NextToken(rest);
    return !node.empty() && !node.ends_with(':');
}

NodeKind NodeKindOfPrompt(std::string_view prompt) {
    const std::optional<std::string_view> afterDe = AfterFirstDe(Strip(prompt));
    if (!afterDe) return NodeKind::Unknown;
    std::string_view rest = *afterDe;
    const std::string node = Lower(NextToken(rest));
    if (node == "relay" || node == "rbn") return NodeKind::ReverseBeacon;
    while (!rest.empty()) {
        std::string token = Lower(NextToken(rest));
        while (token.ends_with('>'))
            token.pop_back();
        if (token == "dxspider") return NodeKind::DXSpider;
        if (token == "arc" || token == "arc6" || token == "ar-cluster") return NodeKind::ARCluster;
        if (token == "ccc" || token == "cc-cluster" || token == "cccluster") return NodeKind::CCCluster;
    }
    return NodeKind::Unknown;
}

NodeLineKind ClassifyNodeLine(std::string_view line, std::string_view ownCall, bool loggedIn) {
    if (line.starts_with(SpotPrefix)) return NodeLineKind::Spot;
    const std::string_view text = Strip(line);
    if (IsAnnouncement(text)) return NodeLineKind::Announcement;
    if (StartsWithNoCase(text, "WWV de ")) return NodeLineKind::Wwv;
    if (StartsWithNoCase(text, "WCY de ")) return NodeLineKind::Wcy;
    if (IsTalk(text)) return NodeLineKind::Talk;
    if (ParseHistoryLine(text)) return NodeLineKind::HistorySpot;
    const std::string lower = Lower(text);
    if (lower.find("reconnected as") != std::string::npos && lower.find("disconnected") != std::string::npos)
        return NodeLineKind::Reconnected;
    if (!loggedIn && ContainsAny(lower, RefusalMarkers)) return NodeLineKind::CallRefused;
    if (!loggedIn && EndsWithAny(lower, LoginMarkers)) return NodeLineKind::LoginRequest;
    if (IsNodePrompt(text, ownCall)) return NodeLineKind::Prompt;
    return NodeLineKind::Other;
}

std::optional<HistorySpot> ParseHistoryLine(std::string_view line) {
    std::string_view rest = Strip(line);
    const std::string_view frequency = NextToken(rest);
    const std::string_view dxCall = NextToken(rest);
    const std::optional<std::chrono::sys_days> date = ParseDate(NextToken(rest));
    const std::string_view timeToken = NextToken(rest);
    const std::optional<std::chrono::minutes> time = ParseTime(timeToken);
    const auto open = rest.rfind('<');
    if (!date || !time || dxCall.empty() || !rest.ends_with('>') || open == std::string_view::npos)
        return std::nullopt;
    double kHz = 0;
    const auto [end, error] =
        std::from_chars(frequency.data(), frequency.data() + frequency.size(), kHz, std::chars_format::fixed);
    if (error != std::errc() || end != frequency.data() + frequency.size() || !(kHz > 0)) return std::nullopt;
    const std::string_view spotter = rest.substr(open + 1, rest.size() - open - 2);
    if (spotter.empty() || spotter.find(' ') != std::string_view::npos) return std::nullopt;

    HistorySpot spot;
    spot.Spotter = spotter;
    spot.FrequencyKHz = kHz;
    spot.DXCall = dxCall;
    spot.Comment = TrimSpaces(rest.substr(0, open));
    spot.TimeUtc = *date + *time;
    spot.SpotLine = FormatSpotLine(spot.Spotter, kHz, spot.DXCall, spot.Comment, timeToken.substr(0, 4));
    return spot;
}

std::string FormatSpotLine(std::string_view spotter, double kHz, std::string_view dxCall,
                           std::string_view comment, std::string_view hhmm) {
    using namespace NodeColumns;
    char frequency[32];
    std::snprintf(frequency, sizeof frequency, "%*.1f", Frequency.Length, kHz);
    auto width = [](ColumnRange range) { return static_cast<std::size_t>(range.Length); };
    return std::string(SpotPrefix) + PadTo(std::string(spotter) + ":", width(Spotter)) + frequency + "  " +
           PadTo(dxCall, width(DXCall)) + " " + PadTo(comment, width(Comment)) + " " + std::string(hhmm) +
           "Z";
}

} // namespace velkaro
