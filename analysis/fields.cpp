/*
 * Cuts a fixed-column line into the fields of a spot, with the column table as the only thing that
 * differs between line formats. Text fields are trimmed and copied into strings of their own,
 * while the frequency goes through a numeric conversion.
 */
#include "analysis/fields.h"

#include "analysis/numeric_value.h"
#include "analysis/text.h"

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
    auto field = [&](Field f) { return std::string(TrimSpaces(CutField(line, ColumnOf(table, f)))); };
    spot.Spotter = field(Field::Spotter);
    spot.FrequencyMHz = FrequencyFieldMHz(CutField(line, ColumnOf(table, Field::Frequency)));
    spot.DXCall = field(Field::DXCall);
    spot.Comment = field(Field::Comment);
    spot.SpotTime = field(Field::SpotTime);
    spot.TailField1 = field(Field::TailField1);
    spot.TailField2 = field(Field::TailField2);
}

} // namespace velkaro
