#pragma once

#include <cstdint>
#include <string>

namespace velkaro {

struct Colour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour NormalColour{0, 0, 0};           // ordinary text
inline constexpr Colour HighlightColour{255, 0, 255};    // own square, "MUF", values reaching 2 m
inline constexpr Colour DimColour{118, 118, 118};        // reflection below the own horizon; 4.5:1 on white
inline constexpr int HighlightThresholdMHz = 144;

// "#RRGGBB"
std::string ColourHex(Colour colour);

} // namespace velkaro
