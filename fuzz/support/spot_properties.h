#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "analysis/spot.h"

// What every analysed and rendered spot must satisfy, whatever line it came from.
namespace velkaro::fuzz {

// The fields the Es path writes; every other spot keeps them unchanged.
struct EsFields {
    std::string MidLocator;
    std::string FarLocator;
    double Values[6];

    static EsFields Of(const Spot& spot) {
        return {
            spot.MidLocator,
            spot.FarLocator,
            {spot.Azimuth, spot.Elevation, spot.OwnMidDistance, spot.CriticalFrequency, spot.Muf, spot.Fot}};
    }
    // Bit for bit, so NaN and -0 count as unchanged only when they are.
    friend bool operator==(const EsFields& a, const EsFields& b) {
        return a.MidLocator == b.MidLocator && a.FarLocator == b.FarLocator &&
               std::memcmp(a.Values, b.Values, sizeof a.Values) == 0;
    }
};

// Characters that end a line on screen: the mandatory breaks of Unicode's line-breaking
// rules (LF, VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR). The length in bytes of
// the one that starts at byte i of the UTF-8 text, or 0.
inline std::size_t LineBreakLengthAt(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    if (text.substr(i, 2) == "\xC2\x85") return 2;
    if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") return 3;
    return 0;
}

inline std::size_t LineBreakCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (LineBreakLengthAt(text, i) > 0) ++count;
    return count;
}

} // namespace velkaro::fuzz
