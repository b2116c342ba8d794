#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "analysis/geometry.h"
#include "propagation/alert.h"
#include "propagation/cloud_tracker.h"
#include "propagation/engine_spot.h"
#include "propagation/es_event.h"
#include "propagation/own_view.h"
#include "propagation/path_window.h"

namespace velkaro {

inline const std::vector<int> DefaultAlertBandsMHz{50, 70, 144};
inline constexpr std::chrono::minutes DefaultEsWindow{15};

struct EsEngineSettings {
    std::string OwnLocator; // four or six characters
    std::chrono::minutes Window = DefaultEsWindow;
    std::vector<int> AlertBandsMHz = DefaultAlertBandsMHz;
};

// Responsible for turning a stream of spots into clouds and alerts for the own station.
// Time moves only with the input: a spot moves it to its arrival time, AdvanceTo to a clock's
// time, and whatever runs out on the way (a path leaving the window, an alert's hold) happens at
// its own moment first. Nothing depends on a spot that has not arrived yet, so a file cut
// anywhere yields a prefix of the events of the whole file. The cost of a spot depends on the
// paths in the window, never on how many spots came before.
class EsEngine {
public:
    // Throws std::invalid_argument for an invalid own locator or a window of no length.
    explicit EsEngine(EsEngineSettings settings);

    // A spot arriving later than the engine's time counts as arriving then; one from the past
    // counts as arriving now.
    std::vector<EsEvent> Feed(const EngineSpot& spot);
    std::vector<EsEvent> AdvanceTo(std::chrono::sys_seconds now);
    // The end of the input: lets every path run out, so every cloud goes and every alert ends.
    std::vector<EsEvent> Finish();

    struct CloudView {
        CloudFigures Figures;
        OwnView View;
    };
    // The clouds now, by id.
    std::vector<CloudView> Clouds() const;
    // The alerts now, by cloud and band.
    std::vector<ActiveAlert> Alerts() const;
    // The paths of the window: Es candidates, 2 m paths awaiting corroboration, double hops and
    // the rest, in the order they came.
    std::vector<Path> Paths() const;
    std::vector<Path> PathsOf(int cloudId) const;

    std::chrono::sys_seconds Now() const { return now_; }
    const EsEngineSettings& Settings() const { return settings_; }

private:
    void Place(Path& path, std::vector<int>& touched, std::vector<EsEvent>& events);
    bool JoinCorroborated(const CloudTracker::Cloud& cloud, std::vector<int>& touched,
                          std::vector<EsEvent>& events);
    int ChooseSurvivor(const std::vector<int>& clouds) const;
    void Absorb(int survivor, int absorbed, std::vector<EsEvent>& events);
    // ownSquarePath: the id of a path that names the own square on an alert band, or 0.
    void Refresh(const std::vector<int>& clouds, int ownSquarePath, std::vector<EsEvent>& events);
    void Recompute(CloudTracker::Cloud& cloud, std::vector<EsEvent>& events);
    void EvaluateAlerts(const CloudTracker::Cloud& cloud, int ownSquarePath, std::vector<EsEvent>& events);
    void Gone(int cloudId, std::vector<EsEvent>& events);
    void EmitAlert(AlertEventState state, int bandMHz, const CloudFigures& cloud,
                   std::vector<EsEvent>& events) const;
    std::vector<const Path*> MembersOf(const CloudTracker::Cloud& cloud) const;
    bool NamesOwnSquare(const Path& path) const;
    bool IsAlertBand(int bandMHz) const;

    EsEngineSettings settings_;
    LatLon own_;
    std::string ownSquare_;
    PathWindow window_;
    CloudTracker clouds_;
    AlertBoard alerts_;
    std::chrono::sys_seconds now_{};
};

} // namespace velkaro
