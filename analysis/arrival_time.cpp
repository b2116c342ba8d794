#include "analysis/arrival_time.h"

#include <cstdio>

#include "analysis/text.h"

namespace velkaro {

namespace {

using namespace std::chrono;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of the digits text[start] .. text[start + count - 1]; -1 unless all are digits.
int Number(std::string_view text, std::size_t start, std::size_t count) {
    int value = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        if (i >= text.size() || !IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

constexpr std::size_t TimeLength = 20; // "2026-06-14T12:46:05Z"

std::optional<sys_seconds> ParseArrivalTime(std::string_view text) {
    if (text.size() < TimeLength || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const std::optional<sys_days> day = ParseDate(text.substr(0, 10));
    const int hour = Number(text, 11, 2), minute = Number(text, 14, 2), second = Number(text, 17, 2);
    if (!day || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return *day + hours(hour) + minutes(minute) + seconds(second);
}

} // namespace

RecordedLine SplitArrivalTime(std::string_view recordedLine) {
    RecordedLine split{std::nullopt, recordedLine};
    if (Number(recordedLine, 0, 4) < 0 || recordedLine.size() < 5 || recordedLine[4] != '-') return split;
    const std::optional<sys_seconds> time = ParseArrivalTime(recordedLine);
    const bool ends = recordedLine.size() == TimeLength;
    if (!time || (!ends && recordedLine[TimeLength] != ' ')) {
        split.BadArrivalTime = true;
        return split;
    }
    split.ArrivalTime = time;
    split.Line = ends ? std::string_view() : recordedLine.substr(TimeLength + 1);
    return split;
}

std::string FormatArrivalTime(sys_seconds time) {
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string ArrivalPrefix(sys_seconds time) {
    return FormatArrivalTime(time) + ' ';
}

std::optional<sys_days> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int y = Number(text, 0, 4), m = Number(text, 5, 2), d = Number(text, 8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    if (!date.ok()) return std::nullopt;
    return sys_days(date);
}

std::optional<minutes> ParseSpotTime(std::string_view field) {
    if (field.ends_with('Z')) field.remove_suffix(1);
    if (field.size() != 4) return std::nullopt;
    const int hour = Number(field, 0, 2), minute = Number(field, 2, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    return hours(hour) + minutes(minute);
}

sys_seconds ArrivalClock::At(minutes timeOfDay) {
    sys_seconds time = day_ + timeOfDay;
    if (started_) {
        if (time < latest_ - hours(12)) {
            day_ += days(1);
            time += days(1);
        } else if (time > latest_ + hours(12)) {
            time -= days(1);
        }
    }
    started_ = true;
    latest_ = std::max(latest_, time);
    return time;
}

void ArrivalClock::Set(sys_seconds time) {
    day_ = floor<days>(time);
    latest_ = time;
    started_ = true;
}

sys_seconds ArrivalClock::ArrivalOf(const std::optional<sys_seconds>& recorded,
                                    std::string_view spotTimeField) {
    if (recorded) {
        Set(*recorded);
        return *recorded;
    }
    const std::optional<minutes> timeOfDay = ParseSpotTime(TrimSpaces(spotTimeField));
    return timeOfDay ? At(*timeOfDay) : Latest();
}

} // namespace velkaro
