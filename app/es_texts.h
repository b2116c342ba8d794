#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "propagation/es_engine.h"

// What the window says of the Es engine's alerts and clouds.
namespace velkaro {

// One line of the alert bar: "2 m via JN65: beam 140°, elevation 3°, your MUF 151 MHz –
// confirmed, 4 min".
std::string AlertLineText(const ActiveAlert& alert, const EsEngine::CloudView& cloud,
                          std::chrono::sys_seconds now);

// The desktop notification of an alert raised or confirmed.
std::string AlertNotificationTitle(const AlertEvent& alert);
std::string AlertNotificationBody(const AlertEvent& alert);

// The alerts with their clouds, the highest band first, confirmed before early, then the newest.
struct ShownAlert {
    ActiveAlert Alert;
    EsEngine::CloudView Cloud;
};
std::vector<ShownAlert> ShownAlerts(const std::vector<ActiveAlert>& alerts,
                                    const std::vector<EsEngine::CloudView>& clouds);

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
