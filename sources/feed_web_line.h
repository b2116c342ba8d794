#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A spot from a feed laid out as a line of the web cluster page, so the web path reads it
// as it read the page: DecodeWebLine, then the web columns. Columns count characters.
namespace velkaro {

// What a feed tells of one spot.
struct FeedSpotFields {
    std::string_view Spotter;
    double FrequencyKHz = 0.0;
    std::string_view DXCall;
    std::string_view Comment;
    std::chrono::sys_seconds TimeUtc;
};

// The page line of the spot: spotter, frequency (kHz, one decimal), DX call, comment and the
// time HHMM at the web columns, each cut to its column, with "&", "<", ">" and '"' written as
// the page wrote them. DecodeWebLine turns it back into the columns exactly, and the web
// columns then read the fields as given, with what the page could not show changed as it
// changed it: control characters become blanks, the degree sign is dropped, "&amp;" and
// "&quot;" read as "&" and '"', and a comment holding "<>" keeps its first 29 characters
// (the page's decoding shifts the rest of that line by six).
// None when the spot cannot be shown: no spotter or DX call, or a frequency that is not
// above 0 or does not fit its column.
std::optional<std::string> FeedWebLine(const FeedSpotFields& fields);

// The time as the page shows it: hours and minutes, UTC.
std::string TimeHhmm(std::chrono::sys_seconds timeUtc);

} // namespace velkaro
