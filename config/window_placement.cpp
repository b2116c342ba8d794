#include "config/window_placement.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "analysis/text.h"

namespace velkaro {

namespace {

// The whole text as a number, or nothing. Bounded so that later conversions to integer
// pixels stay defined.
std::optional<double> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" fails the end check; it
    // also accepts "inf" and "nan", hence isfinite.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    if (std::fabs(value) > std::numeric_limits<int>::max()) return std::nullopt;
    return value;
}

} // namespace

double PixelsToTwips(int pixels, double dotsPerInch) {
    return pixels * TwipsPerInch / dotsPerInch;
}

int TwipsToPixels(double twips, double dotsPerInch) {
    // 2160 twips at 96 DPI give 144 pixels; lround takes halves away from zero.
    return static_cast<int>(std::lround(twips * dotsPerInch / TwipsPerInch));
}

StoredPlacement PlacementFromTexts(std::string_view left, std::string_view top,
                                   std::string_view selectedTab) {
    StoredPlacement placement;
    const auto leftValue = WholeNumber(left);
    const auto topValue = WholeNumber(top);
    if (leftValue && topValue)
        placement.TopLeft = TwipsPoint{static_cast<float>(*leftValue), static_cast<float>(*topValue)};
    if (const auto tab = WholeNumber(selectedTab)) {
        const double rounded = std::nearbyint(*tab); // half to even, as the stored index was rounded
        if (rounded >= 0 && rounded < StoredTabCount) placement.Tab = static_cast<int>(rounded);
    }
    return placement;
}

std::string FormatTwips(float twips) {
    if (twips == 0) twips = 0; // no "-0"
    char text[64];
    // Passing the float itself gives the shortest text that reads back as the same float: 0.1, not
    // the longer digits of its double value.
    const auto [end, error] = std::to_chars(text, text + sizeof text, twips, std::chars_format::fixed);
    if (error != std::errc{}) return "0";
    return std::string(text, end);
}

} // namespace velkaro
