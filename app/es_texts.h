#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "propagation/es_engine.h"

// What the window says of the Es engine's alerts and clouds.
namespace velkaro {

// The desktop notification of an alert raised or confirmed.
std::string AlertNotificationTitle(const AlertEvent& alert);
std::string AlertNotificationBody(const AlertEvent& alert);

// The alerts of one cloud, the highest band first.
struct CloudAlerts {
    EsEngine::CloudView Cloud;
    std::vector<ActiveAlert> Alerts;
    bool Confirmed() const;
};
// The clouds with alerts, the one with the highest band first, then one with a confirmed alert
// on it, then the newest; an alert whose cloud has gone is left out.
std::vector<CloudAlerts> AlertsByCloud(const std::vector<ActiveAlert>& alerts,
                                       const std::vector<EsEngine::CloudView>& clouds);
// One line of the alert bar: "JN65: 2 m early, 6 m and 4 m confirmed – beam 140°, elevation
// 3°, your MUF 151 MHz, 4 min" (since the oldest of its alerts).
std::string AlertLineText(const CloudAlerts& cloud, std::chrono::sys_seconds now);

// The clouds list: its column titles, and one row per cloud, the best for the own station
// (the highest own MUF) first.
std::vector<std::string> CloudColumnTitles();
struct CloudRow {
    int CloudId = 0;
    std::vector<std::string> Cells; // one per column title
};
std::vector<CloudRow> CloudRows(std::vector<EsEngine::CloudView> clouds);

// "12:46Z"
std::string ClockText(std::chrono::sys_seconds time);

} // namespace velkaro
