#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// The settings file keeps the main window's position in twips (1440 per inch), so the same
// file serves every build; the window converts with the screen's logical DPI.
inline constexpr double TwipsPerInch = 1440.0;

double PixelsToTwips(int pixels, double dotsPerInch);
int TwipsToPixels(double twips, double dotsPerInch);

struct TwipsPoint {
    float Left = 0;
    float Top = 0;
};

// The tabs a stored selection may name: the four spot tabs, the map and the Es clouds.
inline constexpr int StoredTabCount = 6;

// What the stored Left, Top and selected-tab texts say, checked. Whether the point lies on a screen
// is for the window to decide.
struct StoredPlacement {
    std::optional<TwipsPoint> TopLeft; // nothing: centre the window on the screen
    int Tab = 0;                       // 0 to StoredTabCount - 1
};

// Left and Top must both be numbers (blanks around them allowed) for a stored position; an
// selected tab that is no number or does not round to one of the tabs selects tab 0.
StoredPlacement PlacementFromTexts(std::string_view left, std::string_view top, std::string_view selectedTab);

// The main window as it is when its position is stored.
struct WindowPosition {
    float LeftTwips = 0;
    float TopTwips = 0;
    int Tab = 0;
    bool Minimised = false;
};

// The decimal text of a single-precision number of twips, never in exponent form: 2160, -300, 1234.5.
std::string FormatTwips(float twips);

} // namespace velkaro
