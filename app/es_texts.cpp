#include "app/es_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "map/tooltip.h"

namespace velkaro {

namespace {

std::string Whole(double value) {
    return std::to_string(static_cast<long>(std::lround(value)));
}

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Degrees(double value) {
    return Whole(value) + "\u00B0";
}

std::string TierName(AlertTier tier) {
    return tier == AlertTier::Confirmed ? "confirmed" : "early";
}

std::string BandsText(const std::vector<int>& bandsMHz) {
    std::string text;
    for (const int band : bandsMHz)
        text += (text.empty() ? "" : ", ") + BandName(band);
    return text;
}

// What the own station gets through the cloud; the own MUF only when the own hop is one hop.
std::string OwnMufText(const OwnView& view) {
    return view.OwnMufMHz > 0 ? "your MUF " + Whole(view.OwnMufMHz) + " MHz" : "beyond one hop for you";
}

} // namespace

std::string ClockText(std::chrono::sys_seconds time) {
    const auto sinceMidnight = time - std::chrono::floor<std::chrono::days>(time);
    const auto minutes =
        static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count());
    const auto twoDigits = [](int n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    return twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60) + "Z";
}

std::string AlertLineText(const ActiveAlert& alert, const EsEngine::CloudView& cloud,
                          std::chrono::sys_seconds now) {
    const auto age = std::chrono::duration_cast<std::chrono::minutes>(now - alert.Since).count();
    return BandName(alert.BandMHz) + " via " + cloud.Figures.Locator + ": beam " +
           Degrees(cloud.View.Azimuth) + ", elevation " + Degrees(cloud.View.Elevation) + ", " +
           OwnMufText(cloud.View) + " \u2013 " + TierName(alert.Tier) + ", " +
           std::to_string(std::max<long long>(0, age)) + " min";
}

std::string AlertNotificationTitle(const AlertEvent& alert) {
    const std::string band = BandName(alert.BandMHz);
    return (alert.State == AlertEventState::Confirmed ? band + " is open for you"
                                                      : band + " may open for you") +
           ": beam " + Degrees(alert.View.Azimuth);
}

std::string AlertNotificationBody(const AlertEvent& alert) {
    std::string body = "Cloud over " + alert.Cloud.Locator + ", " + OwnMufText(alert.View) + ", elevation " +
                       OneDecimal(alert.View.Elevation) + "\u00B0";
    if (!alert.View.FarLocator.empty()) body += ", far point " + alert.View.FarLocator;
    body += "; " + std::to_string(alert.Cloud.Spotters) +
            (alert.Cloud.Spotters == 1 ? " spotter" : " spotters") + " (" +
            (alert.State == AlertEventState::Confirmed ? "confirmed" : "early") + ")";
    return body;
}

std::vector<ShownAlert> ShownAlerts(const std::vector<ActiveAlert>& alerts,
                                    const std::vector<EsEngine::CloudView>& clouds) {
    std::vector<ShownAlert> shown;
    for (const ActiveAlert& alert : alerts) {
        const auto cloud = std::find_if(clouds.begin(), clouds.end(), [&](const EsEngine::CloudView& c) {
            return c.Figures.Id == alert.CloudId;
        });
        if (cloud != clouds.end()) shown.push_back({alert, *cloud});
    }
    std::stable_sort(shown.begin(), shown.end(), [](const ShownAlert& a, const ShownAlert& b) {
        if (a.Alert.BandMHz != b.Alert.BandMHz) return a.Alert.BandMHz > b.Alert.BandMHz;
        if (a.Alert.Tier != b.Alert.Tier) return a.Alert.Tier == AlertTier::Confirmed;
        return a.Alert.Since > b.Alert.Since;
    });
    return shown;
}

std::vector<std::string> CloudColumnTitles() {
    return {"Square",   "foEs MHz",  "Trend MHz/min", "Your MUF MHz", "Opens for you",
            "Beam",     "Elevation", "Far point",     "Distance",     "Paths",
            "Spotters", "Bands",     "First seen",    "Last seen"};
}

std::vector<CloudRow> CloudRows(std::vector<EsEngine::CloudView> clouds) {
    std::stable_sort(clouds.begin(), clouds.end(),
                     [](const EsEngine::CloudView& a, const EsEngine::CloudView& b) {
                         return a.View.OwnMufMHz > b.View.OwnMufMHz;
                     });
    std::vector<CloudRow> rows;
    for (const EsEngine::CloudView& cloud : clouds) {
        const CloudFigures& f = cloud.Figures;
        const OwnView& v = cloud.View;
        const std::string trend = (f.TrendMHzPerMinute > 0 ? "+" : "") + OneDecimal(f.TrendMHzPerMinute);
        rows.push_back(
            {f.Id,
             {f.Locator, OneDecimal(f.FoEsMHz), trend, v.OwnMufMHz > 0 ? Whole(v.OwnMufMHz) : "\u2013",
              BandsText(v.BandsReached), Degrees(v.Azimuth), OneDecimal(v.Elevation) + "\u00B0", v.FarLocator,
              Whole(v.DistanceKm) + " km", std::to_string(f.Paths), std::to_string(f.Spotters),
              BandsText(f.BandsMHz), ClockText(f.FirstSeen), ClockText(f.LastSeen)}});
    }
    return rows;
}

} // namespace velkaro
