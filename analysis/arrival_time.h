#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Arrival times of recorded spot lines. A recorded line starts with the UTC time it arrived and
// one blank, "2026-06-14T12:46:05Z DX de IK2ABC: ..."; a line without that prefix arrived at the
// spot's own HHMMZ time on the day it was received.
namespace velkaro {

struct RecordedLine {
    std::optional<std::chrono::sys_seconds> ArrivalTime; // when the line has the prefix
    std::string_view Line;                               // the line after the prefix
    bool BadArrivalTime = false; // the line starts like a date (four digits, "-") but holds no valid time
};

// Splits off the prefix. The line may end right after the time.
RecordedLine SplitArrivalTime(std::string_view recordedLine);

// "2026-06-14T12:46:05Z"
std::string FormatArrivalTime(std::chrono::sys_seconds time);
// The time and the blank that start a recorded line.
std::string ArrivalPrefix(std::chrono::sys_seconds time);

// "2026-06-14"; nothing for anything else, such as a day the month does not have.
std::optional<std::chrono::sys_days> ParseDate(std::string_view text);

// The time of day of a spot's time field, "1246" or "1246Z".
std::optional<std::chrono::minutes> ParseSpotTime(std::string_view field);

// Responsible for the arrival times of lines without a prefix: the spot's time of day on the
// current day. The day rolls over when the time falls back by more than 12 hours (midnight
// passed); a spot a little out of order, or one from just before midnight that comes in late,
// keeps its own day.
class ArrivalClock {
public:
    explicit ArrivalClock(std::chrono::sys_days day) : day_(day), latest_(day) {}

    std::chrono::sys_seconds At(std::chrono::minutes timeOfDay);
    // A line with a prefix puts the clock at its time.
    void Set(std::chrono::sys_seconds time);
    // A line's arrival: its recorded time, else the time of day in its spot time field, else
    // the latest so far.
    std::chrono::sys_seconds ArrivalOf(const std::optional<std::chrono::sys_seconds>& recorded,
                                       std::string_view spotTimeField);
    // The latest time so far (midnight of the first day before any); a line without a time of
    // its own arrives then.
    std::chrono::sys_seconds Latest() const { return latest_; }

private:
    std::chrono::sys_days day_;
    std::chrono::sys_seconds latest_;
    bool started_ = false;
};

} // namespace velkaro
