#include "sources/feed_time.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "analysis/text.h"

namespace velkaro {

namespace {

std::optional<int> Number(std::string_view digits) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<std::chrono::sys_seconds> UtcTime(std::optional<int> year, std::optional<int> month,
                                                std::optional<int> day, std::string_view hour,
                                                std::string_view minute, std::string_view second) {
    const auto h = Number(hour), mi = Number(minute), s = Number(second);
    if (!year || !month || !day || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(*h) + std::chrono::minutes(*mi) +
           std::chrono::seconds(*s);
}

// Characters of text at the given places, all of them as expected.
bool HasAt(std::string_view text, std::initializer_list<std::pair<std::size_t, char>> marks) {
    return std::all_of(marks.begin(), marks.end(),
                       [&](const auto& mark) { return text[mark.first] == mark.second; });
}

std::optional<int> MonthNumber(std::string_view name) {
    static constexpr std::array<std::string_view, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto found = std::find(Months.begin(), Months.end(), name);
    if (found == Months.end()) return std::nullopt;
    return static_cast<int>(found - Months.begin()) + 1;
}

} // namespace

std::optional<std::chrono::sys_seconds> ReadIsoTime(std::string_view text) {
    if (text.ends_with('Z')) text.remove_suffix(1);
    if (text.size() != 19 || !HasAt(text, {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}}))
        return std::nullopt;
    return UtcTime(Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(8, 2)),
                   text.substr(11, 2), text.substr(14, 2), text.substr(17, 2));
}

std::optional<std::chrono::sys_seconds> ReadHamQthTime(std::string_view text) {
    text = TrimBlanks(text);
    if (text.size() != 15 || !HasAt(text, {{4, ' '}, {9, '-'}, {12, '-'}})) return std::nullopt;
    return UtcTime(Number(text.substr(5, 4)), Number(text.substr(10, 2)), Number(text.substr(13, 2)),
                   text.substr(0, 2), text.substr(2, 2), "00");
}

std::optional<std::chrono::sys_seconds> ReadHttpDate(std::string_view text) {
    if (text.size() != 29 ||
        !HasAt(text, {{3, ','}, {4, ' '}, {7, ' '}, {11, ' '}, {16, ' '}, {19, ':'}, {22, ':'}}) ||
        text.substr(25) != " GMT")
        return std::nullopt;
    return UtcTime(Number(text.substr(12, 4)), MonthNumber(text.substr(8, 3)), Number(text.substr(5, 2)),
                   text.substr(17, 2), text.substr(20, 2), text.substr(23, 2));
}

std::optional<std::chrono::minutes> ReadHhmm(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    const auto hours = Number(text.substr(0, 2)), minutes = Number(text.substr(2, 2));
    if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    return std::chrono::hours(*hours) + std::chrono::minutes(*minutes);
}

} // namespace velkaro
