#include "sources/feed_web_line.h"

#include <array>
#include <charconv>
#include <cmath>

#include "analysis/fields.h"
#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

struct Entity {
    char Plain;
    std::string_view Encoded;
};

constexpr std::array<Entity, 4> PageEntities = {
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}}};

// The page's decoding moves the rest of a line holding "<>" six characters on from here.
constexpr std::size_t ShiftAfter = ColumnOf(WebColumns, Field::SpotTime).Start - 7;
constexpr std::size_t ShiftBlanks = 6;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view TrimRight(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// At most width characters of the field as the page can show it, without blanks at its
// ends. The decoding replaces "&amp;" and "&quot;" however often they form anew, so no line
// can keep them; they are read here as the page reads them. The field is read only as far
// as its column needs: a replacement changes no more than the last few characters.
std::string ShownText(std::string_view raw, std::size_t width) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < raw.size() && chars <= width + 6; ++i) {
        const char c = raw[i];
        if (c == '\xC2' && i + 1 < raw.size() && raw[i + 1] == '\xB0') { // the degree sign
            ++i;
            continue;
        }
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
        if ((control || c == ' ') && chars == 0) continue;
        out += control ? ' ' : c;
        if (!IsContinuationByte(c)) ++chars;
        if (out.ends_with("&amp;")) {
            out.resize(out.size() - 4);
            chars -= 4;
        } else if (out.ends_with("&quot;")) {
            out.resize(out.size() - 6);
            out += '"';
            chars -= 5;
        }
    }
    return std::string(TrimRight(CharLeft(out, width)));
}

std::size_t Width(Field field) {
    return static_cast<std::size_t>(ColumnOf(WebColumns, field).Length);
}

std::optional<std::string> FrequencyText(double kHz) {
    if (!std::isfinite(kHz) || kHz <= 0.0) return std::nullopt;
    std::array<char, 32> buffer{};
    for (const int decimals : {1, 0}) {
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), kHz,
                                                std::chars_format::fixed, decimals);
        if (error == std::errc() && static_cast<std::size_t>(end - buffer.data()) <= Width(Field::Frequency))
            return std::string(buffer.data(), end);
    }
    return std::nullopt;
}

struct LineFields {
    std::string Spotter;
    std::string Frequency;
    std::string DXCall;
    std::string Comment;
    std::string Time;
};

// The fields at their columns; each is already cut to its column.
std::string Layout(const LineFields& fields) {
    std::string line;
    std::size_t chars = 0;
    const auto place = [&](Field field, std::string_view text) {
        const auto start = static_cast<std::size_t>(ColumnOf(WebColumns, field).Start);
        line.append(start - 1 - chars, ' ');
        line += text;
        chars = start - 1 + CharCount(text);
    };
    place(Field::Spotter, fields.Spotter);
    place(Field::Frequency, fields.Frequency);
    place(Field::DXCall, fields.DXCall);
    place(Field::Comment, fields.Comment);
    place(Field::SpotTime, fields.Time);
    return line;
}

// allEntities: every character the page escaped; otherwise only an "&" that would be read
// as the start of an entity.
std::string Escaped(std::string_view text, bool allEntities) {
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const Entity* entity = nullptr;
        for (const Entity& candidate : PageEntities)
            if (candidate.Plain == c) entity = &candidate;
        bool escape = entity != nullptr && allEntities;
        if (c == '&')
            for (const Entity& candidate : PageEntities)
                escape = escape || text.substr(i).starts_with(candidate.Encoded);
        if (escape)
            escaped += entity->Encoded;
        else
            escaped += c;
    }
    return escaped;
}

bool HasEmptyTag(std::string_view line) {
    return line.find("<>") != std::string_view::npos;
}

} // namespace

std::string TimeHhmm(std::chrono::sys_seconds timeUtc) {
    const auto sinceMidnight = timeUtc - std::chrono::floor<std::chrono::days>(timeUtc);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count();
    const auto twoDigits = [](long long n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    return twoDigits(minutes / 60) + twoDigits(minutes % 60);
}

std::optional<std::string> FeedWebLine(const FeedSpotFields& spot) {
    LineFields fields{ShownText(spot.Spotter, Width(Field::Spotter)), "",
                      ShownText(spot.DXCall, Width(Field::DXCall)),
                      ShownText(spot.Comment, Width(Field::Comment)), TimeHhmm(spot.TimeUtc)};
    const std::optional<std::string> frequency = FrequencyText(spot.FrequencyKHz);
    if (fields.Spotter.empty() || fields.DXCall.empty() || !frequency) return std::nullopt;
    fields.Frequency = *frequency;

    std::string shown = Layout(fields);
    std::string written = shown;
    if (HasEmptyTag(shown)) {
        // The decoding puts six blanks after the first 65 characters: the comment must end
        // before them, and where the "<>" stays the line is written without them.
        const std::size_t kept =
            ShiftAfter - static_cast<std::size_t>(ColumnOf(WebColumns, Field::Comment).Start) + 1;
        fields.Comment = std::string(TrimRight(CharLeft(fields.Comment, kept)));
        shown = Layout(fields);
        written = HasEmptyTag(shown) ? std::string(CharLeft(shown, ShiftAfter)) +
                                           std::string(CharRest(shown, ShiftAfter + ShiftBlanks + 1))
                                     : shown;
    }
    // Each entity is decoded only while it starts before the time column: a comment full of
    // escaped characters can push its last ones past it. Such a line keeps its characters
    // plain, which the decoding leaves alone.
    std::string line = Escaped(written, true);
    if (DecodeWebLine(line) != shown) line = Escaped(written, false);
    return line;
}

} // namespace velkaro
