#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "analysis/arrival_time.h"
#include "propagation/es_engine.h"
#include "spot_builder.h"

namespace velkaro {
namespace {

using testing::At;
using testing::EndsAround;
using testing::SkipDistanceKm;
using testing::SpotBetween;

const std::string Own = "JO40AA";
const LatLon OwnAt = LocatorToLatLon(Own).Centre;

std::vector<const AlertEvent*> AlertsOf(const std::vector<EsEvent>& events, int bandMHz) {
    std::vector<const AlertEvent*> alerts;
    for (const EsEvent& event : events)
        if (const auto* alert = std::get_if<AlertEvent>(&event); alert && alert->BandMHz == bandMHz)
            alerts.push_back(alert);
    return alerts;
}

std::vector<const CloudEvent*> CloudsOf(const std::vector<EsEvent>& events) {
    std::vector<const CloudEvent*> clouds;
    for (const EsEvent& event : events)
        if (const auto* cloud = std::get_if<CloudEvent>(&event)) clouds.push_back(cloud);
    return clouds;
}

void Append(std::vector<EsEvent>& to, std::vector<EsEvent> events) {
    to.insert(to.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

// Every field of an event, to compare runs.
std::string Describe(const EsEvent& event) {
    char text[512];
    if (const auto* c = std::get_if<CloudEvent>(&event)) {
        std::snprintf(
            text, sizeof text, "cloud %s %d %s %.6f %.6f %.6f %.6f %.6f %d %d %zu",
            FormatArrivalTime(c->Time).c_str(), c->Cloud.Id, std::string(StateName(c->State)).c_str(),
            c->Cloud.Centre.Latitude, c->Cloud.Centre.Longitude, c->Cloud.RadiusKm, c->Cloud.FoEsMHz,
            c->Cloud.TrendMHzPerMinute, c->Cloud.Paths, c->Cloud.Spotters, c->Cloud.BandsMHz.size());
    } else {
        const auto& a = std::get<AlertEvent>(event);
        std::snprintf(text, sizeof text, "alert %s %d %s %d %.6f %.6f %.6f %.6f %s",
                      FormatArrivalTime(a.Time).c_str(), a.Cloud.Id, std::string(StateName(a.State)).c_str(),
                      a.BandMHz, a.View.Azimuth, a.View.Elevation, a.View.OwnHopKm, a.View.OwnMufMHz,
                      a.View.FarLocator.c_str());
    }
    return text;
}

// A cloud of known centre, and contacts through it: station pairs whose midpoints fall within a
// few tens of km of the centre, on a band the layer reflects at their distance.
class KnownCloud {
public:
    explicit KnownCloud(LatLon centre) : centre_(centre) {}

    // A contact on mhz whose path proves exactly boundMHz: its length is the skip distance there.
    EngineSpot ProvingBound(double mhz, double boundMHz, std::chrono::sys_seconds time) {
        return Through(mhz, SkipDistanceKm(mhz, boundMHz), time);
    }

    EngineSpot Through(double mhz, double lengthKm, std::chrono::sys_seconds time,
                       const std::string& mode = "ES") {
        const int n = count_++;
        const int station = stations_++; // calls unique across clouds, so no spot repeats another
        const LatLon midpoint = DestinationPoint(centre_, 67.0 * n, 15.0 + 11 * (n % 5));
        const auto ends = EndsAround(midpoint, 37.0 * n + 10, lengthKm);
        return SpotBetween("SP" + std::to_string(station) + "AA", "DX" + std::to_string(station) + "BB", mhz,
                           ends.First, ends.Second, time, mode);
    }

    LatLon Centre() const { return centre_; }

private:
    LatLon centre_;
    int count_ = 0;
    static inline int stations_ = 0;
};

EsEngine EngineFor(std::vector<int> bands = {50, 70, 144}) {
    EsEngineSettings settings;
    settings.OwnLocator = Own;
    settings.AlertBandsMHz = std::move(bands);
    return EsEngine(settings);
}

TEST(EsEngine, AKnownCloudIsFoundOnceSixPathsAreIn) {
    const double foEs = 20;
    KnownCloud cloud({45.0, 10.0});
    EsEngine engine = EngineFor();
    // Lengths from just beyond the skip distance of each band to long hops, as an opening gives them.
    const struct {
        double MHz;
        double SkipTimes;
    } paths[] = {{50.313, 1.6}, {50.150, 2.4}, {70.154, 1.25}, {50.313, 1.08}, {70.200, 1.7}, {50.120, 3.0}};
    for (int i = 0; i < 6; ++i) {
        const double length =
            std::min(SkipDistanceKm(paths[i].MHz, foEs) * paths[i].SkipTimes, MaxOneHopKm());
        engine.Feed(cloud.Through(paths[i].MHz, length, At(i)));
        const auto clouds = engine.Clouds();
        ASSERT_EQ(clouds.size(), 1u) << "after " << i + 1 << " paths";
        EXPECT_LE(clouds[0].Figures.FoEsMHz, foEs * 1.1) << "after " << i + 1 << " paths";
    }
    const CloudFigures figures = engine.Clouds()[0].Figures;
    EXPECT_LT(DistanceKm(figures.Centre, cloud.Centre()), 100);
    EXPECT_NEAR(figures.FoEsMHz, foEs, 0.1 * foEs);
    EXPECT_LT(figures.RadiusKm, 120);
    EXPECT_EQ(figures.Paths, 6);
    EXPECT_EQ(figures.Spotters, 6);
    EXPECT_EQ(figures.BandsMHz, (std::vector<int>{50, 70}));
    EXPECT_EQ(figures.Locator, GridLocator(figures.Centre).substr(0, 4));
    EXPECT_EQ(figures.FirstSeen, At(0));
    EXPECT_EQ(figures.LastSeen, At(5));
}

TEST(EsEngine, OneStray2mPathDoesNotLiftACloud) {
    KnownCloud cloud({45.0, 10.0});
    EsEngine engine = EngineFor();
    for (int i = 0; i < 4; ++i)
        engine.Feed(cloud.ProvingBound(50.313, 14 + i, At(0, i)));
    const double before = engine.Clouds()[0].Figures.FoEsMHz;
    const auto untagged = [&](double mhz, double boundMHz) {
        return cloud.Through(mhz, SkipDistanceKm(mhz, boundMHz), At(0, 3), "");
    };
    engine.Feed(untagged(144.300, 30));
    EXPECT_DOUBLE_EQ(engine.Clouds()[0].Figures.FoEsMHz, before);
    EXPECT_EQ(engine.Clouds()[0].Figures.Paths, 5);
    // A second one does.
    engine.Feed(untagged(144.174, 29));
    EXPECT_GT(engine.Clouds()[0].Figures.FoEsMHz, 28);
    // So does a single one whose spotter heard Es.
    EsEngine tagged = EngineFor();
    KnownCloud third({45.0, 10.0});
    for (int i = 0; i < 4; ++i)
        tagged.Feed(third.ProvingBound(50.313, 14 + i, At(0, i)));
    tagged.Feed(third.ProvingBound(144.300, 30, At(0, 3)));
    EXPECT_GT(tagged.Clouds()[0].Figures.FoEsMHz, 28);
    // A 2 m path that would prove an implausible layer counts for nothing.
    EsEngine other = EngineFor();
    KnownCloud second({45.0, 10.0});
    for (int i = 0; i < 4; ++i)
        other.Feed(second.ProvingBound(50.313, 14 + i, At(0, i)));
    const double plain = other.Clouds()[0].Figures.FoEsMHz;
    other.Feed(second.ProvingBound(144.300, 45, At(0, 3)));
    other.Feed(second.ProvingBound(144.174, 44, At(0, 3)));
    EXPECT_DOUBLE_EQ(other.Clouds()[0].Figures.FoEsMHz, plain);
}

// The 2 m bound on top counts only when its spot says ES or a second 2 m path agrees with it.
// Under four 6 m bounds of 14 to 17 MHz; each estimate is the highest counted bound plus the mean
// gap of the four highest, never beyond a plausible layer.
TEST(FoEsEstimate, ATop2mBoundCountsOnlyWhenItsSpotSaysEsOrAnother2mPathAgrees) {
    const auto now = At(0, 5);
    const struct {
        std::vector<double> TwoMetres;
        bool FirstSaysEs;
        double FoEsMHz;
    } cases[] = {
        {{}, false, 17 + 3.0 / 3},
        {{30}, false, 17 + 3.0 / 3},            // alone: a stray spot
        {{30}, true, 30 + 15.0 / 3},            // alone, but its spotter heard Es
        {{30, 29.4}, false, 30 + 14.0 / 3},     // a second 2 m path agrees
        {{30, 29.0}, false, 30 + 14.0 / 3},     // just within the agreement
        {{30, 27}, false, 17 + 3.0 / 3},        // the second proves less: each may be a stray
        {{30, 27, 26.5}, false, 27 + 11.0 / 3}, // the top a stray, the next two agree
        {{30, 31, 37}, false, 31 + 15.0 / 3},   // an implausible one takes no part
        {{40, 39.5}, false, 17 + 3.0 / 3},      // agreeing, but both implausible
        {{40}, true, 17 + 3.0 / 3},             // implausible, whatever its spot says
        {{34}, true, MaxPlausibleFoEsMHz},      // the gap would lift it beyond a plausible layer
    };
    for (const auto& c : cases) {
        std::vector<Path> paths;
        const auto add = [&](int band, double bound, const char* mode) {
            Path path;
            path.BandMHz = band;
            path.FoEsBoundMHz = bound;
            path.Mode = mode;
            path.LastSeen = now;
            paths.push_back(path);
        };
        for (const double bound : {14.0, 15.0, 16.0, 17.0})
            add(50, bound, "ES");
        for (std::size_t i = 0; i < c.TwoMetres.size(); ++i)
            add(144, c.TwoMetres[i], i == 0 && c.FirstSaysEs ? "ES" : "");
        std::vector<const Path*> pointers;
        for (const Path& path : paths)
            pointers.push_back(&path);
        EXPECT_NEAR(EstimateFoEsMHz(pointers, now, 0), c.FoEsMHz, 1e-9)
            << c.TwoMetres.size() << " 2 m paths, the first " << (c.TwoMetres.empty() ? 0 : c.TwoMetres[0])
            << (c.FirstSaysEs ? " saying ES" : "");
    }
}

TEST(Prediction, CarriesTheEstimateForwardByItsRiseButNotBeyondAPlausibleLayer) {
    const double horizon = std::chrono::duration<double, std::ratio<60>>(PredictionHorizon).count();
    const struct {
        double FoEsMHz;
        double TrendMHzPerMinute;
        double PredictedMHz;
    } cases[] = {
        {20, 0.5, 20 + 0.5 * horizon},
        {20, 0, 20},
        {20, -0.8, 20},                 // a falling layer is not predicted lower than it is now
        {30, 1.5, MaxPlausibleFoEsMHz}, // a steep rise stops at what a layer plausibly reaches
    };
    for (const auto& c : cases) {
        CloudFigures cloud;
        cloud.FoEsMHz = c.FoEsMHz;
        cloud.TrendMHzPerMinute = c.TrendMHzPerMinute;
        EXPECT_DOUBLE_EQ(PredictedFoEsMHz(cloud), c.PredictedMHz) << c.FoEsMHz << " " << c.TrendMHzPerMinute;
    }
}

// An alert is kept on the weaker evidence and ends AlertHold after that last held, whichever
// tier it is in; an early alert kept short of its prediction is not raised again.
TEST(AlertBoard, KeepsAnAlertOnWeakerEvidenceAndEndsItAHoldAfterThatFails) {
    AlertEvidence predicted, reaches, stillPredicted, stillReaches, nothing;
    predicted.Predicted = predicted.StillPredicted = true;
    reaches.Reaches = reaches.StillReaches = true;
    stillPredicted.StillPredicted = true;
    stillReaches.StillReaches = true;
    const struct {
        std::vector<AlertEvidence> Steps; // one a minute from minute 0
        AlertTier Tier;
        int FailsAtMinute;
    } cases[] = {
        {{predicted, stillPredicted, stillPredicted, nothing}, AlertTier::Early, 3},
        {{predicted, nothing, stillPredicted, nothing}, AlertTier::Early, 3},
        {{predicted, reaches, stillReaches, stillPredicted}, AlertTier::Confirmed, 3},
        {{reaches, nothing}, AlertTier::Confirmed, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        AlertBoard board;
        for (std::size_t minute = 0; minute < c.Steps.size(); ++minute)
            board.Evaluate(7, 144, c.Steps[minute], At(static_cast<int>(minute)));
        ASSERT_EQ(board.All().size(), 1u) << i;
        EXPECT_EQ(board.All().begin()->second.Tier, c.Tier) << i;
        EXPECT_EQ(board.NextEnd(), At(c.FailsAtMinute) + AlertHold) << i;
        EXPECT_TRUE(board.EndDue(At(c.FailsAtMinute) + AlertHold - std::chrono::seconds(1)).empty()) << i;
        EXPECT_EQ(board.EndDue(At(c.FailsAtMinute) + AlertHold).size(), 1u) << i;
        EXPECT_TRUE(board.All().empty()) << i;
    }
}

// The centre leans towards the paths that prove the most of their band: two midpoints 2° apart on
// the equator, at 10° and 12° east, weighed by the square of each bound's share of its band's highest.
TEST(CloudCentre, LeansTowardsThePathsThatProveTheMostOfTheirBand) {
    const struct {
        std::vector<std::tuple<double, int, double>> Paths; // longitude, band, bound
        double Longitude;
    } cases[] = {
        {{{10, 50, 20}, {12, 50, 20}}, 11},                   // equal: halfway
        {{{10, 50, 20}, {12, 50, 10}}, 10 + 2 * 0.25 / 1.25}, // half the bound, a quarter the weight
        {{{10, 50, 20}, {12, 28, 10}}, 11},                   // each the highest on its band
        {{{10, 50, 20}, {12, 50, 10}, {12, 28, 5}}, 10 + 2 * 1.25 / 2.25},
    };
    for (const auto& c : cases) {
        std::vector<Path> paths;
        for (const auto& [longitude, band, bound] : c.Paths) {
            Path path;
            path.Id = static_cast<int>(paths.size()) + 1;
            path.Midpoint = {0, longitude};
            path.BandMHz = band;
            path.FoEsBoundMHz = bound;
            paths.push_back(path);
        }
        std::vector<const Path*> pointers;
        for (const Path& path : paths)
            pointers.push_back(&path);
        const CloudFigures cloud = DescribeCloud(1, pointers, At(0));
        EXPECT_NEAR(cloud.Centre.Latitude, 0, 1e-9);
        EXPECT_NEAR(cloud.Centre.Longitude, c.Longitude, 0.01) << c.Paths.size() << " paths";
    }
}

// A cloud's figure counts the bounds of the window in full, while its trend falls once no path
// proves as much again.
TEST(EsEngine, OldBoundsKeepTheEstimateButLowerTheTrend) {
    KnownCloud cloud({45.0, 10.0});
    EsEngine engine = EngineFor();
    for (int i = 0; i < 4; ++i)
        engine.Feed(cloud.ProvingBound(50.313, 14 + i, At(0, 10 * i)));
    const double proven = engine.Clouds()[0].Figures.FoEsMHz;
    EXPECT_NEAR(proven, 17 + 3.0 / 3, 0.01);
    for (int minute = 1; minute <= 14; ++minute) // weak paths only, which prove far less
        engine.Feed(cloud.ProvingBound(50.313, 12, At(minute)));
    const CloudFigures figures = engine.Clouds()[0].Figures;
    EXPECT_EQ(figures.Paths, 18);
    EXPECT_DOUBLE_EQ(figures.FoEsMHz, proven);
    EXPECT_LT(figures.TrendMHzPerMinute, -0.05);
    EXPECT_GT(figures.TrendMHzPerMinute, -0.2);
}

TEST(EsEngine, AnUntagged2mPathNeedsACloudThatMakesItPlausible) {
    KnownCloud cloud({45.0, 10.0});
    EsEngine engine = EngineFor();
    // Alone, nothing.
    engine.Feed(cloud.Through(144.174, 1800, At(0), "??"));
    EXPECT_TRUE(engine.Clouds().empty());
    ASSERT_EQ(engine.Paths().size(), 1u);
    EXPECT_EQ(engine.Paths()[0].Kind, PathKind::NeedsCorroboration);
    // A weak 6 m cloud next to it does not make it Es.
    engine.Feed(cloud.ProvingBound(50.313, 10, At(1)));
    engine.Feed(cloud.ProvingBound(50.313, 10.5, At(2)));
    ASSERT_EQ(engine.Clouds().size(), 1u);
    EXPECT_EQ(engine.Clouds()[0].Figures.Paths, 2);
    // A strong one does, and the waiting path joins.
    engine.Feed(cloud.ProvingBound(70.154, 22, At(3)));
    ASSERT_EQ(engine.Clouds().size(), 1u);
    EXPECT_EQ(engine.Clouds()[0].Figures.Paths, 4);
    EXPECT_EQ(engine.Paths()[0].Kind, PathKind::EsCandidate);
}

TEST(EsEngine, TheOtherEndSpottingACountsOnceAndAddsASpotter) {
    EsEngine engine = EngineFor();
    const auto ends = EndsAround({45.0, 10.0}, 30, 1500);
    engine.Feed(SpotBetween("DL1AA", "EA7BB", 50.313, ends.First, ends.Second, At(0)));
    engine.Feed(SpotBetween("EA7BB", "DL1AA", 50.313, ends.Second, ends.First, At(3)));
    ASSERT_EQ(engine.Clouds().size(), 1u);
    EXPECT_EQ(engine.Clouds()[0].Figures.Paths, 1);
    EXPECT_EQ(engine.Clouds()[0].Figures.Spotters, 2);
}

TEST(EsEngine, CloudsMergeWhenLinkedAndSplitWhenTheLinkRunsOut) {
    EsEngine engine = EngineFor({50});
    KnownCloud west({45.0, 8.0}), east(DestinationPoint({45.0, 8.0}, 90, 420));
    std::vector<EsEvent> events;
    Append(events, engine.Feed(west.ProvingBound(50.313, 12, At(0))));
    Append(events, engine.Feed(east.ProvingBound(50.313, 12, At(1))));
    Append(events, engine.Feed(east.ProvingBound(50.150, 11, At(2))));
    ASSERT_EQ(engine.Clouds().size(), 2u);
    // A midpoint halfway links them: the larger keeps its id, the other goes.
    KnownCloud between(DestinationPoint({45.0, 8.0}, 90, 210));
    Append(events, engine.Feed(between.Through(50.313, 1600, At(5))));
    ASSERT_EQ(engine.Clouds().size(), 1u);
    EXPECT_EQ(engine.Clouds()[0].Figures.Id, 2);
    EXPECT_EQ(engine.Clouds()[0].Figures.Paths, 4);
    const auto clouds = CloudsOf(events);
    const auto gone = std::find_if(clouds.begin(), clouds.end(),
                                   [](const CloudEvent* c) { return c->State == CloudEventState::Gone; });
    ASSERT_NE(gone, clouds.end());
    EXPECT_EQ((*gone)->Cloud.Id, 1);
    EXPECT_EQ((*gone)->Time, At(5));
    EXPECT_EQ(std::count_if(clouds.begin(), clouds.end(),
                            [](const CloudEvent* c) { return c->State == CloudEventState::New; }),
              2);

    // Renewing both ends but not the link: when the link runs out, the west part is a new cloud.
    Append(events, engine.Feed(west.ProvingBound(50.313, 13, At(12))));
    Append(events, engine.Feed(east.ProvingBound(50.313, 13, At(12))));
    events.clear();
    Append(events, engine.AdvanceTo(At(20, 30)));
    ASSERT_EQ(engine.Clouds().size(), 2u);
    const auto after = CloudsOf(events);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back()->State, CloudEventState::New);
    EXPECT_EQ(after.back()->Cloud.Paths, 1);
}

// A cloud about 1,000 km from the own station rises through 6 m, then 4 m brings it to a
// foEs that takes the own hop above 144 MHz, then no more spots come.
class RisingCloud : public ::testing::Test {
protected:
    KnownCloud cloud{DestinationPoint(OwnAt, 150, 1000)};

    std::vector<EngineSpot> Spots() {
        std::vector<EngineSpot> spots;
        for (int minute = 0; minute <= 8; minute += 2)
            spots.push_back(cloud.ProvingBound(50.313, 14 + minute, At(minute)));
        for (const double bound : {25.0, 27.0, 28.5})
            spots.push_back(cloud.ProvingBound(70.154, bound, At(10 + static_cast<int>(bound - 25) * 2)));
        return spots;
    }
};

TEST_F(RisingCloud, AlertsEarlyThenConfirmsThenEndsOnce) {
    EsEngine engine = EngineFor({144});
    std::vector<EsEvent> events;
    for (const EngineSpot& spot : Spots())
        Append(events, engine.Feed(spot));
    const auto rising = AlertsOf(events, 144);
    ASSERT_EQ(rising.size(), 2u);
    EXPECT_EQ(rising[0]->State, AlertEventState::Early);
    EXPECT_LT(rising[0]->Time, At(10)); // while only 6 m was spotted
    EXPECT_LT(rising[0]->View.OwnMufMHz, 144);
    EXPECT_EQ(rising[1]->State, AlertEventState::Confirmed);
    EXPECT_GE(rising[1]->View.OwnMufMHz, 144);
    EXPECT_NEAR(rising[1]->View.Azimuth, 150, 3);
    EXPECT_NEAR(rising[1]->View.OwnHopKm, 2000, 150);
    EXPECT_GT(rising[1]->View.Elevation, 0);
    EXPECT_EQ(engine.Alerts().size(), 1u);
    EXPECT_EQ(engine.Alerts()[0].Tier, AlertTier::Confirmed);

    // The layer fades and the paths run out: one end, after the hold, while the cloud may still be there.
    std::vector<EsEvent> later;
    for (int minute = 15; minute <= 60; ++minute)
        Append(later, engine.AdvanceTo(At(minute)));
    const auto ending = AlertsOf(later, 144);
    ASSERT_EQ(ending.size(), 1u);
    EXPECT_EQ(ending[0]->State, AlertEventState::End);
    EXPECT_EQ(ending[0]->Cloud.Id, rising[1]->Cloud.Id);
    EXPECT_GE(ending[0]->Time, At(14) + AlertHold);
    EXPECT_TRUE(engine.Alerts().empty());
    EXPECT_TRUE(engine.Clouds().empty());
    EXPECT_EQ(CloudsOf(later).back()->State, CloudEventState::Gone);
}

TEST_F(RisingCloud, ALiveClockAndTheEndOfTheInputEndTheSame) {
    EsEngine byClock = EngineFor({144}), byEnd = EngineFor({144});
    std::vector<EsEvent> clock, end;
    for (const EngineSpot& spot : Spots()) {
        Append(clock, byClock.Feed(spot));
        Append(end, byEnd.Feed(spot));
    }
    for (int second = 14 * 60; second <= 90 * 60; second += 7)
        Append(clock, byClock.AdvanceTo(At(0, second)));
    Append(end, byEnd.Finish());
    ASSERT_EQ(clock.size(), end.size());
    for (std::size_t i = 0; i < clock.size(); ++i)
        EXPECT_EQ(Describe(clock[i]), Describe(end[i])) << i;
}

TEST_F(RisingCloud, NoAlertOnABandTheOwnHopCannotReach) {
    EsEngine engine = EngineFor({144});
    for (int minute = 0; minute <= 8; minute += 2)
        engine.Feed(cloud.ProvingBound(50.313, 11, At(minute)));
    std::vector<EsEvent> events;
    Append(events, engine.Finish());
    EXPECT_TRUE(AlertsOf(events, 144).empty());
    EXPECT_FALSE(CloudsOf(events).empty());
}

TEST(EsEngine, ASpotNamingTheOwnSquareAlertsAtOnce) {
    const auto far = DestinationPoint(OwnAt, 200, 1600);
    const LatLon ownSquare = LocatorToLatLon("JO40KM").Centre;
    {
        EsEngine engine = EngineFor({144});
        const auto events = engine.Feed(SpotBetween("DL2XY", "EA7ZZ", 144.300, ownSquare, far, At(0)));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(std::get<CloudEvent>(events[0]).State, CloudEventState::New);
        const auto& alert = std::get<AlertEvent>(events[1]);
        EXPECT_EQ(alert.State, AlertEventState::Confirmed);
        EXPECT_EQ(alert.Time, At(0));
        EXPECT_EQ(alert.Cloud.Spotters, 1);
    }
    {
        // The same contact a few squares away: one path from one spotter confirms nothing.
        EsEngine engine = EngineFor({144});
        const LatLon elsewhere = DestinationPoint(ownSquare, 90, 300);
        const auto events = engine.Feed(SpotBetween("OK1XY", "EA7ZZ", 144.300, elsewhere, far, At(0)));
        EXPECT_TRUE(AlertsOf(events, 144).empty());
    }
    {
        // Not on a band the user alerts on.
        EsEngine engine = EngineFor({144});
        const auto events = engine.Feed(SpotBetween("DL2XY", "EA7ZZ", 50.313, ownSquare, far, At(0)));
        EXPECT_TRUE(AlertsOf(events, 50).empty());
    }
}

// The engine fed the lines of a file cut after any spot says exactly what it said at that point
// with the whole file; what the end of the input adds comes after the last spot.
TEST(EsEngine, EventsNeverDependOnSpotsStillToCome) {
    std::vector<EngineSpot> spots;
    KnownCloud rising(DestinationPoint(OwnAt, 150, 1000)), other({56.0, 15.0});
    for (int minute = 0; minute < 14; ++minute) {
        spots.push_back(rising.ProvingBound(minute < 9 ? 50.313 : 70.154, 14 + minute, At(minute, 10)));
        if (minute % 3 == 0) spots.push_back(other.ProvingBound(50.313, 11, At(minute, 40)));
    }
    const auto ends = EndsAround({45.0, 10.0}, 10, 1400);
    spots.push_back(SpotBetween("EA7BB", "DL1AA", 50.313, ends.Second, ends.First, At(14)));
    spots.push_back(SpotBetween("DL1AA", "EA7BB", 50.110, ends.First, ends.Second, At(16)));
    spots.push_back(rising.Through(144.174, 1900, At(17), "??"));
    spots.push_back(other.ProvingBound(50.313, 12, At(45))); // after everything else ran out

    EsEngine whole = EngineFor();
    std::vector<std::vector<std::string>> afterSpot;
    std::vector<std::string> all;
    for (const EngineSpot& spot : spots) {
        for (const EsEvent& event : whole.Feed(spot))
            all.push_back(Describe(event));
        afterSpot.push_back(all);
    }
    ASSERT_GT(all.size(), 10u);
    for (std::size_t cut = 1; cut <= spots.size(); ++cut) {
        EsEngine part = EngineFor();
        std::vector<std::string> said;
        for (std::size_t i = 0; i < cut; ++i)
            for (const EsEvent& event : part.Feed(spots[i]))
                said.push_back(Describe(event));
        EXPECT_EQ(said, afterSpot[cut - 1]) << "cut after spot " << cut;
        for (const EsEvent& event : part.Finish()) {
            const auto time = std::visit([](const auto& e) { return e.Time; }, event);
            EXPECT_GT(time, spots[cut - 1].ArrivalTime) << "cut after spot " << cut;
        }
    }
}

TEST(EsEngine, HoldsOnlyTheWindow) {
    EsEngine engine = EngineFor();
    std::size_t most = 0;
    for (int i = 0; i < 3000; ++i) {
        const LatLon midpoint{40.0 + (i * 7) % 20, -5.0 + (i * 13) % 40};
        const auto ends = EndsAround(midpoint, (i * 31) % 180, 1000 + (i * 17) % 1200);
        engine.Feed(SpotBetween("SP" + std::to_string(i), "DX" + std::to_string(i), 50.313, ends.First,
                                ends.Second, At(0, i * 20)));
        most = std::max(most, engine.Paths().size());
    }
    EXPECT_LE(most, 15u * 3 + 1); // three spots a minute, 15 minutes
    EXPECT_LE(engine.Clouds().size(), most);
}

TEST(EsEngine, RefusesAnInvalidOwnLocator) {
    EsEngineSettings settings;
    settings.OwnLocator = "JS58KH";
    EXPECT_THROW(EsEngine{settings}, std::invalid_argument);
    settings.OwnLocator = "JO40";
    EXPECT_NO_THROW(EsEngine{settings});
    settings.Window = std::chrono::minutes(0);
    EXPECT_THROW(EsEngine{settings}, std::invalid_argument);
}

} // namespace
} // namespace velkaro
