#include "app/es_texts.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr sys_seconds Noon = sys_days{2026y / June / 14} + 12h;

EsEngine::CloudView Cloud(int id, const std::string& square, double ownMuf, double azimuth = 140.2) {
    EsEngine::CloudView cloud;
    cloud.Figures.Id = id;
    cloud.Figures.Locator = square;
    cloud.Figures.FoEsMHz = 24.06;
    cloud.Figures.TrendMHzPerMinute = 0.34;
    cloud.Figures.Paths = 5;
    cloud.Figures.Spotters = 4;
    cloud.Figures.BandsMHz = {50, 70};
    cloud.Figures.FirstSeen = Noon - 21min;
    cloud.Figures.LastSeen = Noon - 2min;
    cloud.View.DistanceKm = 914.6;
    cloud.View.Azimuth = azimuth;
    cloud.View.Elevation = 3.14;
    cloud.View.OwnHopKm = 1830;
    cloud.View.OwnMufMHz = ownMuf;
    cloud.View.FarLocator = "JN92";
    cloud.View.BandsReached = ownMuf >= 144 ? std::vector<int>{50, 70, 144} : std::vector<int>{50, 70};
    return cloud;
}

TEST(EsTexts, AnAlertLineSaysWhereToTurnAndHowLongItHasStood) {
    const ActiveAlert confirmed{7, 144, AlertTier::Confirmed, Noon - 4min, {}, {}};
    EXPECT_EQ(AlertLineText(confirmed, Cloud(7, "JN65", 151.2), Noon),
              "2 m via JN65: beam 140\u00B0, elevation 3\u00B0, your MUF 151 MHz \u2013 confirmed, 4 min");
    const ActiveAlert early{7, 50, AlertTier::Early, Noon, {}, {}};
    EXPECT_EQ(AlertLineText(early, Cloud(7, "JN65", 0), Noon),
              "6 m via JN65: beam 140\u00B0, elevation 3\u00B0, beyond one hop for you \u2013 early, 0 min");
}

TEST(EsTexts, TheNotificationNamesTheBandTheBeamAndTheCloud) {
    AlertEvent alert{Noon, AlertEventState::Confirmed, 144, Cloud(7, "JN65", 151.2).Figures,
                     Cloud(7, "JN65", 151.2).View};
    EXPECT_EQ(AlertNotificationTitle(alert), "2 m is open for you: beam 140\u00B0");
    EXPECT_EQ(
        AlertNotificationBody(alert),
        "Cloud over JN65, your MUF 151 MHz, elevation 3.1\u00B0, far point JN92; 4 spotters (confirmed)");
    alert.State = AlertEventState::Early;
    alert.BandMHz = 70;
    alert.Cloud.Spotters = 1;
    EXPECT_EQ(AlertNotificationTitle(alert), "4 m may open for you: beam 140\u00B0");
    EXPECT_TRUE(AlertNotificationBody(alert).ends_with("; 1 spotter (early)"))
        << AlertNotificationBody(alert);
}

// The highest band first, confirmed before early, then the newest; an alert whose cloud has
// gone is not shown.
TEST(EsTexts, AlertsAreShownMostUrgentFirst) {
    const std::vector<EsEngine::CloudView> clouds = {Cloud(1, "JN65", 151), Cloud(2, "IN80", 90)};
    const std::vector<ActiveAlert> alerts = {
        {1, 50, AlertTier::Confirmed, Noon - 9min, {}, {}},
        {2, 144, AlertTier::Early, Noon - 1min, {}, {}},
        {1, 144, AlertTier::Confirmed, Noon - 2min, {}, {}},
        {2, 50, AlertTier::Confirmed, Noon - 3min, {}, {}},
        {9, 144, AlertTier::Confirmed, Noon, {}, {}},
    };
    std::vector<std::pair<int, int>> order;
    for (const ShownAlert& shown : ShownAlerts(alerts, clouds))
        order.emplace_back(shown.Alert.BandMHz, shown.Alert.CloudId);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{144, 1}, {144, 2}, {50, 2}, {50, 1}}));
}

TEST(EsTexts, TheCloudsListPutsTheBestForTheOwnStationFirst) {
    const std::vector<CloudRow> rows =
        CloudRows({Cloud(1, "IN80", 0), Cloud(2, "JN65", 151.2), Cloud(3, "KN04", 88)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].CloudId, 2);
    EXPECT_EQ(rows[1].CloudId, 3);
    EXPECT_EQ(rows[2].CloudId, 1);
    const std::vector<std::string> titles = CloudColumnTitles();
    ASSERT_EQ(rows[0].Cells.size(), titles.size());
    const std::vector<std::string> expected = {"JN65",      "24.1",      "+0.3",   "151",    "6 m, 4 m, 2 m",
                                               "140\u00B0", "3.1\u00B0", "JN92",   "915 km", "5",
                                               "4",         "6 m, 4 m",  "11:39Z", "11:58Z"};
    EXPECT_EQ(rows[0].Cells, expected);
    EXPECT_EQ(rows[2].Cells[3], "\u2013"); // beyond one hop: no own MUF
}

} // namespace
} // namespace velkaro
