/*
 * Turns {255, 0, 255} into #FF00FF, seven characters that with the terminator fill the buffer.
 */
#include "display/palette.h"

#include <cstdio>

namespace velkaro {

std::string ColourHex(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.Red, colour.Green, colour.Blue);
    return text;
}

} // namespace velkaro
