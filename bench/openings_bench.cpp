#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/arrival_time.h"
#include "cli/events_mode.h"
#include "opening_generator.h"
#include "propagation/earth.h"
#include "propagation/es_engine.h"

// openings_bench [SCENARIOS [SEED]]: runs the Es engine, as velkaro-analyse --events feeds it,
// over synthetic openings (4 hours each, default 600) and measures its 2 m alerts and its clouds
// against the ground truth. Exits with 1 when a target is missed.
namespace velkaro {
namespace {

using namespace std::chrono;

constexpr int AlertBand = 144;
// Openings shorter than this leave no time to turn the beam and call; they count for the false
// alerts (an alert during one is no false alert) but not for lead and detection.
constexpr minutes MinOpening{3};
constexpr minutes LeadNeeded{5};
constexpr double LeadPointingKm = 200;
constexpr double PointingKm = 300;
constexpr minutes FalseAlertMargin{10};
constexpr double MatchKm = 400;
constexpr int AccuracyMinPaths = 6;

struct AlertSpan {
    int CloudId = 0;
    sys_seconds Start{};
    sys_seconds End{};
    std::optional<sys_seconds> ConfirmedAt;
    LatLon Centre{}; // the cloud's centre when it was raised
};

struct Totals {
    int Scenarios = 0;
    double Hours = 0;
    double OpeningHours = 0;
    int Clouds = 0;
    int Openings = 0;
    int ShortOpenings = 0;
    int Led = 0;
    int LedBeforeOpening = 0; // also 5 min before the own station's opening began
    int Detected = 0;
    int Unspotted = 0; // openings without a single 2 m spot through their cloud before they ended
    int DetectedSpotted = 0;
    int Alerts = 0;
    int FalseAlerts = 0;
    int AccuracyClouds = 0;
    int Accurate = 0;
    int CentreOff = 0;
    int FoEsOff = 0;
    std::vector<double> LeadMinutes;
};

double Minutes(sys_seconds from, sys_seconds to) {
    return duration<double, std::ratio<60>>(to - from).count();
}

// Where an engine cloud stood at a moment: its last cloud event up to then.
class EngineCloudPositions {
public:
    void Note(const CloudEvent& event) {
        positions_[event.Cloud.Id].push_back({event.Time, event.Cloud.Centre});
    }
    std::optional<LatLon> At(int cloudId, sys_seconds time) const {
        const auto it = positions_.find(cloudId);
        if (it == positions_.end()) return std::nullopt;
        std::optional<LatLon> centre;
        for (const auto& [when, where] : it->second)
            if (when <= time) centre = where;
        return centre;
    }

private:
    std::map<int, std::vector<std::pair<sys_seconds, LatLon>>> positions_;
};

std::vector<EsEvent> RunEngine(const OpeningScenario& scenario) {
    RecordedSpotReader reader(scenario.OwnLocator, false, floor<days>(scenario.Start));
    EsEngine engine({scenario.OwnLocator, minutes(15), {50, 70, 144}});
    std::vector<EsEvent> events;
    for (const std::string& line : scenario.Lines)
        if (const auto read = reader.Read(line); read.Spot)
            for (EsEvent& event : engine.Feed(*read.Spot))
                events.push_back(std::move(event));
    for (EsEvent& event : engine.Finish())
        events.push_back(std::move(event));
    return events;
}

std::vector<AlertSpan> AlertSpans(const std::vector<EsEvent>& events) {
    std::vector<AlertSpan> spans;
    std::map<int, std::size_t> open;
    for (const EsEvent& event : events) {
        const auto* alert = std::get_if<AlertEvent>(&event);
        if (!alert || alert->BandMHz != AlertBand) continue;
        const int id = alert->Cloud.Id;
        if (alert->State == AlertEventState::End) {
            spans[open.at(id)].End = alert->Time;
            open.erase(id);
            continue;
        }
        if (!open.contains(id)) {
            open[id] = spans.size();
            spans.push_back({id, alert->Time, alert->Time, std::nullopt, alert->Cloud.Centre});
        }
        if (alert->State == AlertEventState::Confirmed) spans[open.at(id)].ConfirmedAt = alert->Time;
    }
    return spans;
}

const SyntheticCloud& CloudOf(const OpeningScenario& scenario, int id) {
    return scenario.Clouds[static_cast<std::size_t>(id - 1)];
}

bool Points(const EngineCloudPositions& positions, int engineCloud, const SyntheticCloud& cloud,
            sys_seconds time, double withinKm) {
    const std::optional<LatLon> centre = positions.At(engineCloud, time);
    return centre && DistanceKm(*centre, cloud.CentreAt(time)) <= withinKm;
}

void MeasureOpenings(const OpeningScenario& scenario, const std::vector<AlertSpan>& spans,
                     const EngineCloudPositions& positions, Totals& totals) {
    std::map<int, sys_seconds> previousEnd; // per cloud
    for (const OwnOpening& opening : scenario.Openings) {
        if (opening.BandMHz != AlertBand) continue;
        totals.OpeningHours += (Minutes(opening.Start, opening.End) + 1) / 60;
        const sys_seconds after =
            previousEnd.contains(opening.CloudId) ? previousEnd[opening.CloudId] : sys_seconds{};
        previousEnd[opening.CloudId] = opening.End;
        if (opening.End - opening.Start + minutes(1) < MinOpening) {
            ++totals.ShortOpenings;
            continue;
        }
        ++totals.Openings;
        const SyntheticCloud& cloud = CloudOf(scenario, opening.CloudId);

        // The first 2 m spot through this cloud since its last opening, if it came while the opening
        // lasted; else the opening itself.
        sys_seconds firstSpot = opening.Start;
        bool spotted = false;
        for (const CloudSpot& spot : scenario.CloudSpots)
            if (spot.CloudId == opening.CloudId && spot.BandMHz == AlertBand && spot.Arrival > after) {
                spotted = spot.Arrival <= opening.End + minutes(1);
                if (spotted) firstSpot = spot.Arrival;
                break;
            }
        totals.Unspotted += !spotted;
        std::optional<double> lead;
        bool beforeOpening = false;
        bool detected = false;
        for (const AlertSpan& span : spans) {
            const auto alertedAt = [&](sys_seconds needed) {
                return span.Start <= needed && span.End > needed &&
                       Points(positions, span.CloudId, cloud, needed, LeadPointingKm);
            };
            if (alertedAt(firstSpot - LeadNeeded))
                lead = std::max(lead.value_or(0), Minutes(span.Start, firstSpot));
            beforeOpening = beforeOpening || alertedAt(std::min(firstSpot, opening.Start) - LeadNeeded);
            if (span.ConfirmedAt && *span.ConfirmedAt <= opening.End + minutes(1) &&
                span.End >= opening.Start &&
                Points(positions, span.CloudId, cloud, std::max(*span.ConfirmedAt, opening.Start),
                       PointingKm))
                detected = true;
        }
        if (lead) {
            ++totals.Led;
            totals.LeadMinutes.push_back(*lead);
        }
        totals.LedBeforeOpening += beforeOpening;
        totals.Detected += detected;
        totals.DetectedSpotted += detected && spotted;
    }
}

void MeasureFalseAlerts(const OpeningScenario& scenario, const std::vector<AlertSpan>& spans,
                        Totals& totals) {
    for (const AlertSpan& span : spans) {
        ++totals.Alerts;
        const bool duringOpening =
            std::any_of(scenario.Openings.begin(), scenario.Openings.end(), [&](const auto& o) {
                return o.BandMHz == AlertBand && span.Start <= o.End + FalseAlertMargin &&
                       span.End >= o.Start - FalseAlertMargin;
            });
        const bool nearCloud =
            std::any_of(scenario.Clouds.begin(), scenario.Clouds.end(), [&](const auto& cloud) {
                return span.Start >= cloud.Begin && span.Start <= cloud.End &&
                       DistanceKm(span.Centre, cloud.CentreAt(span.Start)) <= PointingKm;
            });
        totals.FalseAlerts += !duringOpening || !nearCloud;
    }
}

// For each true cloud, the engine cloud that stood for it at its last cloud event before the
// true cloud's peak (the one with most paths if several did).
void MeasureAccuracy(const OpeningScenario& scenario, const std::vector<EsEvent>& events, Totals& totals) {
    for (const SyntheticCloud& cloud : scenario.Clouds) {
        std::map<int, const CloudEvent*> lastBeforePeak;
        for (const EsEvent& event : events) {
            const auto* c = std::get_if<CloudEvent>(&event);
            if (!c || c->State == CloudEventState::Gone || c->Time < cloud.Begin || c->Time > cloud.Peak)
                continue;
            const SyntheticCloud* nearest = nullptr;
            double nearestKm = MatchKm;
            for (const SyntheticCloud& other : scenario.Clouds)
                if (c->Time >= other.Begin && c->Time <= other.End &&
                    DistanceKm(c->Cloud.Centre, other.CentreAt(c->Time)) <= nearestKm) {
                    nearest = &other;
                    nearestKm = DistanceKm(c->Cloud.Centre, other.CentreAt(c->Time));
                }
            if (nearest == &cloud) lastBeforePeak[c->Cloud.Id] = c;
        }
        const CloudEvent* chosen = nullptr;
        for (const auto& [id, event] : lastBeforePeak)
            if (!chosen || event->Cloud.Paths > chosen->Cloud.Paths) chosen = event;
        if (!chosen || chosen->Cloud.Paths < AccuracyMinPaths) continue;
        ++totals.AccuracyClouds;
        const double trueFoEs = cloud.FoEsAt(chosen->Time);
        const bool centreOk = DistanceKm(chosen->Cloud.Centre, cloud.CentreAt(chosen->Time)) <= 100;
        const bool foEsOk = std::abs(chosen->Cloud.FoEsMHz - trueFoEs) <= 0.1 * trueFoEs;
        totals.CentreOff += !centreOk;
        totals.FoEsOff += !foEsOk;
        totals.Accurate += centreOk && foEsOk;
    }
}

double Percent(int part, int whole) {
    return whole == 0 ? 0 : 100.0 * part / whole;
}

void MeasureScenario(int index, std::uint32_t seed, Totals& totals) {
    OpeningSettings settings;
    settings.Start = sys_days(year(2026) / 6 / 1) + hours(8) + days(index);
    const OpeningScenario scenario = GenerateOpenings(settings, seed + static_cast<std::uint32_t>(index));
    const std::vector<EsEvent> events = RunEngine(scenario);
    EngineCloudPositions positions;
    for (const EsEvent& event : events)
        if (const auto* cloud = std::get_if<CloudEvent>(&event)) positions.Note(*cloud);
    const std::vector<AlertSpan> spans = AlertSpans(events);
    ++totals.Scenarios;
    totals.Hours += Minutes(scenario.Start, scenario.End) / 60;
    totals.Clouds += static_cast<int>(scenario.Clouds.size());
    MeasureOpenings(scenario, spans, positions, totals);
    MeasureFalseAlerts(scenario, spans, totals);
    MeasureAccuracy(scenario, events, totals);
}

void Add(Totals& to, const Totals& from) {
    to.Scenarios += from.Scenarios;
    to.Hours += from.Hours;
    to.OpeningHours += from.OpeningHours;
    to.Clouds += from.Clouds;
    to.Openings += from.Openings;
    to.ShortOpenings += from.ShortOpenings;
    to.Led += from.Led;
    to.LedBeforeOpening += from.LedBeforeOpening;
    to.Detected += from.Detected;
    to.Unspotted += from.Unspotted;
    to.DetectedSpotted += from.DetectedSpotted;
    to.Alerts += from.Alerts;
    to.FalseAlerts += from.FalseAlerts;
    to.AccuracyClouds += from.AccuracyClouds;
    to.Accurate += from.Accurate;
    to.CentreOff += from.CentreOff;
    to.FoEsOff += from.FoEsOff;
    to.LeadMinutes.insert(to.LeadMinutes.end(), from.LeadMinutes.begin(), from.LeadMinutes.end());
}

// Scenarios are independent: a few threads share them out, each adding up its own, so the
// figures do not depend on how many ran.
constexpr unsigned MaxThreads = 6;

int Run(int scenarios, std::uint32_t seed) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads);
    std::vector<Totals> parts(threads);
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int i = static_cast<int>(t); i < scenarios; i += static_cast<int>(threads))
                    MeasureScenario(i, seed, parts[t]);
            });
    }
    Totals totals;
    for (const Totals& part : parts)
        Add(totals, part);

    const double lead = Percent(totals.Led, totals.Openings);
    const double detection = Percent(totals.Detected, totals.Openings);
    const double outsideHours = totals.Hours - totals.OpeningHours;
    const double falsePer10h = outsideHours > 0 ? 10 * totals.FalseAlerts / outsideHours : 0;
    const double accuracy = Percent(totals.Accurate, totals.AccuracyClouds);
    std::sort(totals.LeadMinutes.begin(), totals.LeadMinutes.end());
    const double medianLead =
        totals.LeadMinutes.empty() ? 0 : totals.LeadMinutes[totals.LeadMinutes.size() / 2];
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    const bool leadMet = lead >= 70, detectionMet = detection >= 90, falseMet = falsePer10h <= 1,
               accuracyMet = accuracy >= 80;

    std::printf("Es engine on synthetic openings: %d scenarios of 4 h (%.0f h), %d clouds, seed %u\n",
                totals.Scenarios, totals.Hours, totals.Clouds, seed);
    std::printf("own 2 m openings: %d of at least %lld min, %d shorter\n", totals.Openings,
                static_cast<long long>(MinOpening.count()), totals.ShortOpenings);
    std::printf("lead          %5.1f %%  %d of %d openings alerted >= 5 min before the first 2 m spot, "
                "median %.0f min"
                " (target >= 70 %%: %s)\n",
                lead, totals.Led, totals.Openings, medianLead, verdict(leadMet));
    std::printf("              %5.1f %%  also >= 5 min before the own station's opening began\n",
                Percent(totals.LedBeforeOpening, totals.Openings));
    std::printf("detection     %5.1f %%  %d of %d openings confirmed while open (target >= 90 %%: %s)\n",
                detection, totals.Detected, totals.Openings, verdict(detectionMet));
    std::printf(
        "              %5.1f %%  of the %d openings that gave at least one 2 m spot through their cloud\n",
        Percent(totals.DetectedSpotted, totals.Openings - totals.Unspotted),
        totals.Openings - totals.Unspotted);
    std::printf(
        "false alerts  %5.2f    per 10 h outside openings: %d of %d 2 m alerts in %.0f h (target <= 1: %s)\n",
        falsePer10h, totals.FalseAlerts, totals.Alerts, outsideHours, verdict(falseMet));
    std::printf("accuracy      %5.1f %%  %d of %d clouds of >= 6 paths; centre off %d, foEs off %d"
                " (target >= 80 %%: %s)\n",
                accuracy, totals.Accurate, totals.AccuracyClouds, totals.CentreOff, totals.FoEsOff,
                verdict(accuracyMet));
    return leadMet && detectionMet && falseMet && accuracyMet ? 0 : 1;
}

} // namespace
} // namespace velkaro

int main(int argc, char** argv) {
    const int scenarios = argc > 1 ? std::atoi(argv[1]) : 600;
    const long seed = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (scenarios <= 0) {
        std::fprintf(stderr, "openings_bench: SCENARIOS must be a positive number\n");
        return 2;
    }
    return velkaro::Run(scenarios, static_cast<std::uint32_t>(seed));
}
