#include "display/line_preparation.h"

#include <array>

#include "analysis/text.h"

namespace velkaro {

namespace {

struct Entity {
    std::string_view Encoded;
    std::string_view Decoded;
};

constexpr std::array<Entity, 5> WebEntities = {{
    {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"\u00B0", ""},
}};

} // namespace

std::string RemoveBellPairs(std::string_view text) {
    std::string result(text);
    for (auto p = result.find("\a\a"); p != std::string::npos; p = result.find("\a\a"))
        result.erase(p, 2);
    return result;
}

float TelnetLineFrequencyMHz(std::string_view line) {
    const ColumnRange frequency = ColumnOf(TelnetColumns, Field::Frequency);
    const ColumnRange withPrefix{frequency.Start + static_cast<int>(SpotPrefix.size()), frequency.Length};
    return FrequencyFieldMHz(CutField(line, withPrefix));
}

bool IsTelnetSpotLine(std::string_view line) {
    return line.starts_with(SpotPrefix) && TelnetLineFrequencyMHz(line) > 0;
}

std::string PrepareLiveLine(std::string_view line) {
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    line = CharLeft(line, LiveLineLength);
    if (line.starts_with(SpotPrefix))
        line.remove_prefix(SpotPrefix.size());
    return std::string(line);
}

std::string DecodeWebLine(std::string_view line) {
    const auto limit = static_cast<std::size_t>(ColumnOf(WebColumns, Field::SpotTime).Start);
    // Pages with CR LF line ends leave the CR on each line: it is part of the line end.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    std::string text(TrimSpaces(line));
    for (const Entity& entity : WebEntities) {
        // Entities in the time and tail fields stay encoded: the first one found there
        // ends this entity's replacement.
        for (auto p = text.find(entity.Encoded); p != std::string::npos && CharPosition(text, p) <= limit;
             p = text.find(entity.Encoded))
            text.replace(p, entity.Encoded.size(), entity.Decoded);
    }
    // A "<>" tag shifted the columns behind the comment; short lines have none to shift.
    const std::size_t shiftAfter = limit - 7;
    if (text.find("<>") != std::string::npos && CharCount(text) >= shiftAfter) {
        const std::string_view head = CharLeft(text, shiftAfter);
        text = std::string(head) + std::string(6, ' ') + text.substr(head.size());
    }
    return text;
}

std::string RebuildWebLine(std::string_view line, const Spot& spot, const ColumnTable& columns) {
    const auto timeStart = static_cast<std::size_t>(ColumnOf(columns, Field::SpotTime).Start);
    return std::string(CharLeft(line, timeStart - 3)) + "  " + spot.SpotTime + " " + spot.TailField1 + " " +
           spot.TailField2;
}

} // namespace velkaro
