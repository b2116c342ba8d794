#include "sources/cluster_spot_line.h"

#include "analysis/fields.h"
#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

// Appends text so that it starts in the column (from 1), or one blank after what is there.
void PlaceAt(std::string& line, std::size_t& chars, std::size_t column, std::string_view text) {
    const std::size_t blanks = chars + 1 < column ? column - 1 - chars : 1;
    line.append(blanks, ' ');
    line += text;
    chars += blanks + CharCount(text);
}

} // namespace

std::string ClusterSpotLine(const ClusterSpotFields& fields) {
    constexpr std::size_t FrequencyEnd = 24;
    constexpr std::size_t DXCallColumn = 27;
    constexpr std::size_t CommentColumn = 40;
    constexpr std::size_t TimeColumn = 71;
    std::string line(SpotPrefix);
    line += CharLeft(fields.Spotter, 8);
    line += ':';
    std::size_t chars = CharCount(line);
    const std::size_t kHzChars = CharCount(fields.FrequencyKHz);
    PlaceAt(line, chars, kHzChars < FrequencyEnd ? FrequencyEnd + 1 - kHzChars : 1, fields.FrequencyKHz);
    PlaceAt(line, chars, DXCallColumn, CharLeft(fields.DXCall, 12));
    PlaceAt(line, chars, CommentColumn, CharLeft(fields.Comment, 30));
    PlaceAt(line, chars, TimeColumn, std::string(fields.TimeHhmm) + "Z");
    return line;
}

std::optional<std::string> ClusterLineOfWebLine(std::string_view pageLine) {
    const std::string line = DecodeWebLine(TrimSpaces(pageLine));
    const auto field = [&](Field which) { return TrimSpaces(CutField(line, ColumnOf(WebColumns, which))); };
    const std::string_view kHz = field(Field::Frequency);
    if (!(FrequencyFieldMHz(kHz) > 0)) return std::nullopt;
    return ClusterSpotLine(
        {field(Field::Spotter), kHz, field(Field::DXCall), field(Field::Comment), field(Field::SpotTime)});
}

} // namespace velkaro
