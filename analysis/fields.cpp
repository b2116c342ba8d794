#include "analysis/fields.h"

#include "analysis/numeric_value.h"
#include "analysis/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro {

std::string_view CutField(std::string_view line, ColumnRange range) {
    return CharMid(line, static_cast<std::size_t>(range.Start), static_cast<std::size_t>(range.Length));
}

float FrequencyFieldMHz(std::string_view field) {
    // A field of 14074.0 kHz gives 14.074; the division is done in double, so the range test below
    // sees the value before it is narrowed.
    const double mhz = NumericValue(TrimSpaces(field)) / 1000.0;
    // Beyond the float range the conversion is undefined; such a number is infinite here.
    if (std::fabs(mhz) > std::numeric_limits<float>::max())
        return mhz > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(mhz);
}

void ExtractFields(std::string_view line, const ColumnTable& table, Spot& spot) {
    // Columns count characters; where the line is ASCII as far as the columns reach, as nearly
    // every line is, those are its bytes.
    std::size_t reach = 0;
    for (const ColumnRange& range : table)
        reach = std::max(reach, static_cast<std::size_t>(range.Start - 1 + range.Length));
    const bool ascii = IsAscii(line.substr(0, std::min(reach, line.size())));
    auto cut = [&](Field f) {
        const ColumnRange range = ColumnOf(table, f);
        if (!ascii) return CutField(line, range);
        const auto start = std::min(static_cast<std::size_t>(range.Start - 1), line.size());
        return line.substr(start, static_cast<std::size_t>(range.Length));
    };
    // Assigned in place: the spot's strings keep their room from line to line.
    auto field = [&](Field f) { return TrimSpaces(cut(f)); };
    spot.Spotter.assign(field(Field::Spotter));
    spot.FrequencyMHz = FrequencyFieldMHz(cut(Field::Frequency));
    spot.DXCall.assign(field(Field::DXCall));
    spot.Comment.assign(field(Field::Comment));
    spot.SpotTime.assign(field(Field::SpotTime));
    spot.TailField1.assign(field(Field::TailField1));
    spot.TailField2.assign(field(Field::TailField2));
}

} // namespace velkaro
