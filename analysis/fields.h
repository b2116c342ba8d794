#pragma once

#include <array>
#include <string_view>

#include "analysis/spot.h"

namespace velkaro {

// One field of a fixed-column line: 1-based start character and length in characters.
struct ColumnRange {
    int Start;
    int Length;
};

// Spotter, frequency (kHz), DX call, comment, time and the two tail fields, in this order.
using ColumnTable = std::array<ColumnRange, 7>;

enum class Field { Spotter, Frequency, DXCall, Comment, SpotTime, TailField1, TailField2 };

inline constexpr ColumnRange ColumnOf(const ColumnTable& table, Field field) {
    return table[static_cast<std::size_t>(field)];
}

// A line of the web cluster page.
inline constexpr ColumnTable WebColumns = {{{1, 11}, {13, 10}, {24, 12}, {37, 34}, {72, 4}, {77, 2}, {80, 5}}};

// A telnet line cut to 75 characters with "DX de " removed. Frequency and call overlap
// (characters 19 to 21), as do comment and time (65 to 67): each field is cut on its own.
inline constexpr ColumnTable TelnetColumns = {{{1, 9}, {10, 12}, {19, 12}, {33, 35}, {65, 4}, {77, 2}, {80, 5}}};

// The field of a line that a column range covers, as cut (not trimmed).
std::string_view CutField(std::string_view line, ColumnRange range);

// A frequency field in kHz as MHz, with the single precision the spot keeps.
float FrequencyFieldMHz(std::string_view field);

// Fills the seven cut fields of the spot from the line.
void ExtractFields(std::string_view line, const ColumnTable& table, Spot& spot);

} // namespace velkaro
