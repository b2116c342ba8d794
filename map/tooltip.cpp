#include "map/tooltip.h"

#include <cmath>
#include <cstdio>

namespace velkaro {

namespace {

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Whole(double value) {
    return Fixed(value, 0);
}

std::string PathText(const MapPath& path) {
    std::string text = path.SpotterCall + " \u2192 " + path.DXCall + "\n";
    text += BandName(BandOf(path.FrequencyMHz)) + ", " + Fixed(path.FrequencyMHz, 3) + " MHz at " +
            path.Time + "\n";
    text += "MUF " + Whole(path.MufMHz) + " MHz, ";
    text += path.FotMHz > 0 ? "FOT " + Whole(path.FotMHz) + " MHz" : "FOT: below your horizon";
    text += "\n" + path.SpotterLocator + " \u2192 " + path.DXLocator + " over " + path.MidLocator;
    if (path.DoubleHop) text += "\ndouble hop";
    return text;
}

std::string CloudText(const MapCloud& cloud) {
    std::string text = "Cloud " + std::to_string(cloud.Id) + " over " + cloud.Locator + "\n";
    text += "foEs " + Fixed(cloud.FoEsMHz, 1) + " MHz, MUF " + Whole(cloud.MufMHz) + " MHz\n";
    text += cloud.OwnMufMHz ? "your MUF " + Whole(*cloud.OwnMufMHz) + " MHz"
                            : std::string("beyond one hop for you");
    text += ", AZ " + Whole(cloud.AzimuthDeg) + "\u00B0 EL " + Fixed(cloud.ElevationDeg, 1) + "\u00B0";
    if (!cloud.FarLocator.empty()) text += " \u2192 " + cloud.FarLocator;
    text += "\nradius " + Whole(cloud.RadiusKm) + " km, " + std::to_string(cloud.Paths) +
            (cloud.Paths == 1 ? " path, " : " paths, ") + std::to_string(cloud.Spotters) +
            (cloud.Spotters == 1 ? " spotter" : " spotters");
    if (!cloud.BandsMHz.empty()) {
        text += "\nbands ";
        for (std::size_t i = 0; i < cloud.BandsMHz.size(); ++i)
            text += (i > 0 ? ", " : "") + std::to_string(cloud.BandsMHz[i]);
        text += " MHz";
    }
    text += "\nseen " + cloud.FirstSeen + " to " + cloud.LastSeen;
    return text;
}

} // namespace

std::string BandName(std::optional<int> bandMHz) {
    if (!bandMHz) return "other";
    switch (*bandMHz) {
    case 28:
        return "10 m";
    case 40:
        return "8 m";
    case 50:
        return "6 m";
    case 70:
        return "4 m";
    case 144:
        return "2 m";
    default:
        return std::to_string(*bandMHz) + " MHz";
    }
}

std::string TooltipText(const MapScene& scene, MapItem item) {
    if (item.Kind == MapItemKind::Path && item.Index < scene.Paths.size())
        return PathText(scene.Paths[item.Index]);
    if (item.Kind == MapItemKind::Cloud && item.Index < scene.Clouds.size())
        return CloudText(scene.Clouds[item.Index]);
    return {};
}

} // namespace velkaro
