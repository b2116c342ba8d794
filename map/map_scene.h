#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/geometry.h"

// What the map shows, as plain data: filled by whoever owns the spots and the clouds, drawn by
// MapPainter. Frequencies in MHz, distances in km, angles in degrees.
namespace velkaro {

// One spot's sporadic-E path, spotter to DX.
struct MapPath {
    std::string SpotterCall;
    std::string DXCall;
    std::string SpotterLocator; // the locators as used ("??" read as "LL")
    std::string DXLocator;
    LatLon Spotter;
    LatLon DX;
    LatLon Midpoint;
    std::string MidLocator;
    double FrequencyMHz = 0;
    std::string Time; // the spot's own time, e.g. "1246Z"
    double MufMHz = 0;
    double FotMHz = 0;      // 0: the reflection is below the own horizon
    bool DoubleHop = false; // too long for one hop: the two stations see no common reflection point
    std::string FarLocator; // where the own hop through the midpoint comes down
    std::string Comment;
    std::chrono::sys_seconds Arrival{}; // when the spot came in: the Es engine's time of it
};

// A sporadic-E cloud as the Es engine reports it, with what it means for the own station.
struct MapCloud {
    int Id = 0;
    LatLon Centre;
    std::string Locator; // the square under the centre
    double RadiusKm = 0;
    double FoEsMHz = 0;
    double MufMHz = 0;               // of the longest one-hop path over it; colours the disc
    std::optional<double> OwnMufMHz; // only when the own hop through it is one hop
    double AzimuthDeg = 0;           // own station to the centre
    double ElevationDeg = 0;
    std::string FarLocator;
    int Paths = 0;
    int Spotters = 0;
    std::vector<int> BandsMHz;
    std::string FirstSeen; // times as the engine gives them
    std::string LastSeen;
    double AgeMinutes = 0;                // since its last path; the disc fades with it
    std::vector<std::size_t> PathIndices; // the scene's paths that make up the cloud
};

enum class MapItemKind { None, Path, Cloud };

struct MapItem {
    MapItemKind Kind = MapItemKind::None;
    std::size_t Index = 0; // into MapScene::Paths or MapScene::Clouds

    bool operator==(const MapItem&) const = default;
};

struct MapScene {
    std::string OwnLocator;
    LatLon OwnStation{0, 0}; // the projection's centre
    std::vector<MapPath> Paths;
    std::vector<MapCloud> Clouds;
    MapItem Selected;
    std::optional<std::size_t> AlertingCloud;
    double FadeMinutes = 15; // a cloud this long without a new path is gone: fully faded
};

// Where the beam points: the selected cloud, else the alerting one, else the midpoint of the
// selected path. Nothing when none of these is there.
struct MapBeam {
    LatLon Target;
    std::string FarLocator;
};
std::optional<MapBeam> BeamOf(const MapScene& scene);

// The item's spots, oldest first: a path's own index, a cloud's paths; none for nothing.
std::vector<std::size_t> SpotsOf(const MapScene& scene, MapItem item);

} // namespace velkaro
