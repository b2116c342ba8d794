#include "opening_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

#include "analysis/arrival_time.h"
#include "propagation/earth.h"
#include "propagation/obliquity.h"

namespace velkaro {

namespace {

using namespace std::chrono;

// Where the stations are: around the national centres of the region's amateurs, weighted by
// their rough numbers (thousands of licences) and spread over the country.
struct StationCentre {
    LatLon Centre;
    double Thousands;
    double SpreadKm;
};
constexpr std::array<StationCentre, 30> StationMap = {{
    {{51.0, 10.0}, 64, 250}, {{52.5, -1.5}, 60, 200}, {{43.0, 12.0}, 28, 300}, {{40.0, -3.5}, 30, 300},
    {{47.0, 2.0}, 13, 300},  {{52.0, 19.0}, 12, 220}, {{52.2, 5.3}, 12, 80},   {{50.6, 4.6}, 5, 70},
    {{49.8, 15.3}, 5, 130},  {{48.7, 19.5}, 2, 120},  {{47.5, 14.5}, 6, 150},  {{46.8, 8.2}, 5, 90},
    {{59.0, 16.0}, 10, 300}, {{60.5, 9.5}, 6, 250},   {{61.5, 25.0}, 6, 250},  {{56.0, 10.0}, 7, 120},
    {{45.8, 25.0}, 4, 220},  {{42.7, 25.3}, 3, 150},  {{47.2, 19.4}, 5, 130},  {{45.5, 16.0}, 3, 110},
    {{46.1, 14.8}, 6, 60},   {{44.2, 20.8}, 4, 120},  {{38.5, 23.0}, 4, 200},  {{39.6, -8.2}, 5, 150},
    {{53.3, -7.8}, 2, 120},  {{49.0, 31.0}, 15, 350}, {{55.5, 37.0}, 25, 400}, {{39.0, 33.0}, 8, 350},
    {{32.0, 34.9}, 2, 80},   {{33.5, -6.5}, 1, 200},
}};

// Stations per unit area at a point, relative to the densest spot of the map.
double RelativeStationDensity(LatLon point) {
    static const auto centres = [] {
        std::array<UnitVector, StationMap.size()> vectors;
        for (std::size_t i = 0; i < StationMap.size(); ++i)
            vectors[i] = ToUnitVector(StationMap[i].Centre);
        return vectors;
    }();
    const auto absolute = [](LatLon at) {
        const UnitVector v = ToUnitVector(at);
        double density = 0;
        for (std::size_t i = 0; i < StationMap.size(); ++i) {
            const double chordSquared = 2 * (1 - Dot(v, centres[i])) * MeanEarthRadiusKm * MeanEarthRadiusKm;
            const double spread = StationMap[i].SpreadKm;
            density +=
                StationMap[i].Thousands / (spread * spread) * std::exp(-chordSquared / (2 * spread * spread));
        }
        return density;
    };
    static const double densest = [&] {
        double most = 0;
        for (const StationCentre& centre : StationMap)
            most = std::max(most, absolute(centre.Centre));
        return most;
    }();
    return absolute(point) / densest;
}

// The own station can use a reflection only when stations live where its hop comes down.
constexpr double WorkableDensity = 0.01;

double Minutes(sys_seconds from, sys_seconds to) {
    return duration<double, std::ratio<60>>(to - from).count();
}

// Rising or falling along half a cosine: 0 at x = 0, 1 at x = 1.
double HalfCosine(double x) {
    return (1 - std::cos(Pi * std::clamp(x, 0.0, 1.0))) / 2;
}

constexpr std::array<const char*, 16> Prefixes = {"DL", "G",  "F",  "EA", "I",  "SM", "OH", "9A",
                                                  "SP", "OK", "CT", "YO", "S5", "OE", "LZ", "EI"};

struct TimedLine {
    sys_seconds Arrival;
    std::string Text;
};

// Contacts attempted per minute and per 100,000 km² of the area under a cloud (for average
// activity), on each band: worked wherever the path is open there. 4 m exists only in some
// countries; 2 m has the most stations and everyone calls once it opens.
struct BandActivity {
    int BandMHz;
    double AttemptsPer100kKm2;
    double TaggedShare; // spots that say ES
};
constexpr std::array<BandActivity, 4> Activity = {
    {{28, 3, 0.4}, {50, 15, 0.55}, {70, 4, 0.55}, {144, 90, 0.5}}};

// The more a cloud opens the bands, the more stations come on and the more they spot: activity
// grows with the cloud's foEs, once at 10 MHz, three times at 30 MHz.
double ActivityFor(double foEsMHz) {
    return std::max(1.0, 1 + (foEsMHz - 10) / 10);
}

// Midpoints of contacts through a cloud lie within this many radii of its centre.
constexpr double ContactAreaRadii = 2;

class ScenarioBuilder {
public:
    ScenarioBuilder(const OpeningSettings& settings, std::uint32_t seed)
        : settings_(settings), random_(seed) {
        for (const StationCentre& centre : StationMap)
            totalThousands_ += centre.Thousands;
    }

    OpeningScenario Build() {
        scenario_.Start = settings_.Start;
        scenario_.End = settings_.Start + settings_.Length;
        PlaceOwnStation();
        MakeClouds();
        for (const SyntheticCloud& cloud : scenario_.Clouds) {
            CloudContacts(cloud);
            FindOpenings(cloud);
        }
        Noise();
        std::stable_sort(lines_.begin(), lines_.end(),
                         [](const TimedLine& a, const TimedLine& b) { return a.Arrival < b.Arrival; });
        for (TimedLine& line : lines_)
            if (line.Arrival >= scenario_.Start && line.Arrival < scenario_.End)
                scenario_.Lines.push_back(ArrivalPrefix(line.Arrival) + line.Text);
        std::stable_sort(scenario_.CloudSpots.begin(), scenario_.CloudSpots.end(),
                         [](const CloudSpot& a, const CloudSpot& b) { return a.Arrival < b.Arrival; });
        std::stable_sort(scenario_.Openings.begin(), scenario_.Openings.end(),
                         [](const OwnOpening& a, const OwnOpening& b) { return a.Start < b.Start; });
        return std::move(scenario_);
    }

private:
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    int Poisson(double mean) { return mean <= 0 ? 0 : std::poisson_distribution<int>(mean)(random_); }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    sys_seconds At(sys_seconds start, double seconds) {
        return start + std::chrono::seconds(std::lround(seconds));
    }

    LatLon RandomPoint(double south, double north, double west, double east) {
        return {Uniform(south, north), Uniform(west, east)};
    }

    void PlaceOwnStation() {
        scenario_.Own = RandomStation();
        scenario_.OwnLocator = GridLocator(scenario_.Own);
        scenario_.Own = LocatorToLatLon(scenario_.OwnLocator).Centre;
    }

    void MakeClouds() {
        const double hours = Minutes(scenario_.Start, scenario_.End) / 60;
        const int count = Poisson(settings_.CloudsPerHour * hours);
        for (int i = 0; i < count; ++i) {
            SyntheticCloud cloud;
            cloud.Id = i + 1;
            cloud.Origin = RandomPoint(34, 60, -8, 36);
            cloud.DriftAzimuth = Uniform(0, 360);
            cloud.DriftKmPerHour = Uniform(0, 150);
            cloud.RadiusKm = Uniform(100, 300);
            cloud.BaseFoEsMHz = 7;
            cloud.PeakFoEsMHz = Uniform(10, 34);
            cloud.Begin = At(scenario_.Start, Uniform(-30, 60 * hours - 30) * 60);
            cloud.Peak = At(cloud.Begin, Uniform(20, 60) * 60);
            cloud.End = At(cloud.Peak, Uniform(20, 60) * 60);
            cloud.WobbleMinutes = Uniform(6, 15);
            cloud.WobblePhase = Uniform(0, 2 * Pi);
            activity_.push_back(Uniform(0.5, 1.5));
            scenario_.Clouds.push_back(cloud);
        }
    }

    std::string Call() {
        std::string call = Prefixes[static_cast<std::size_t>(Pick(Prefixes.size()))];
        call += static_cast<char>('0' + Pick(10));
        for (int i = 0, n = 1 + Pick(3); i < n; ++i)
            call += static_cast<char>('A' + Pick(26));
        return call;
    }

    // Spotters give their squares as often as their sub-squares.
    std::string LocatorOf(LatLon point) {
        const std::string locator = GridLocator(point);
        return Chance(0.6) ? locator : locator.substr(0, 4);
    }

    // A typing slip: one character replaced by a neighbouring one, or two swapped.
    std::string Garble(std::string locator) {
        const std::size_t at = static_cast<std::size_t>(Pick(static_cast<int>(locator.size()) - 1));
        if (Chance(0.5))
            std::swap(locator[at], locator[at + 1]);
        else
            locator[at] = static_cast<char>(locator[at] + (Chance(0.5) ? 1 : -1));
        return locator;
    }

    // A comment in the ways spotters write it; the locators of the two ends, the spotter's first.
    std::string Comment(std::string spotterLocator, std::string dxLocator, double taggedShare,
                        const char* tag) {
        if (Chance(0.04)) {
            std::string& slipped = Chance(0.5) ? spotterLocator : dxLocator;
            slipped = Garble(slipped);
        }
        const bool tagged = Chance(taggedShare);
        static constexpr std::array<const char*, 4> Extras = {"", " tnx", " 559", " FT8 -12"};
        const std::string extra = Extras[static_cast<std::size_t>(Pick(Extras.size()))];
        const double form = Uniform(0, 1);
        if (form < 0.75) {
            static constexpr std::array<const char*, 3> Separators = {" ", "-", " / "};
            const std::string between =
                tagged ? (Chance(0.5) ? std::string("<") + tag + ">" : std::string(" ") + tag + " ")
                       : Separators[static_cast<std::size_t>(Pick(Separators.size()))];
            return spotterLocator + between + dxLocator + extra;
        }
        const std::string one = form < 0.9 ? " " + (Chance(0.5) ? dxLocator : spotterLocator) : "";
        return (tagged ? std::string(tag) + " " : std::string("")) + "FT8" + extra + one;
    }

    void AddSpot(sys_seconds arrival, const std::string& spotter, double frequencyMHz, const std::string& dx,
                 const std::string& comment) {
        const sys_days day = floor<days>(arrival);
        const hh_mm_ss clock{arrival - day};
        char line[160];
        std::snprintf(line, sizeof line, "DX de %-7.7s%11.1f  %-12.12s %-30.30s %02d%02dZ",
                      (spotter + ":").c_str(), frequencyMHz * 1000, dx.c_str(), comment.c_str(),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
        lines_.push_back({arrival, line});
    }

    double FrequencyOn(int band) {
        switch (band) {
        case 28:
            return Chance(0.6) ? 28.074 : Uniform(28.3, 28.6);
        case 50:
            return Chance(0.5) ? 50.313 : Uniform(50.09, 50.2);
        case 70:
            return Chance(0.5) ? 70.154 : Uniform(70.15, 70.25);
        default:
            return Chance(0.5) ? 144.174 : Uniform(144.28, 144.4);
        }
    }

    // One contact between two stations, spotted by one end, sometimes also by the other, and
    // sometimes again by the same spotter a few minutes later.
    void Contact(LatLon end1, LatLon end2, int band, double taggedShare, sys_seconds time, int cloudId) {
        const std::string call1 = Call(), call2 = Call();
        const std::string locator1 = LocatorOf(end1), locator2 = LocatorOf(end2);
        const double frequency = FrequencyOn(band);
        auto spot = [&](sys_seconds arrival, bool firstSpots, double mhz) {
            const std::string& spotter = firstSpots ? call1 : call2;
            const std::string& dx = firstSpots ? call2 : call1;
            AddSpot(arrival, spotter, mhz, dx,
                    Comment(firstSpots ? locator1 : locator2, firstSpots ? locator2 : locator1, taggedShare,
                            "ES"));
            if (cloudId != 0) scenario_.CloudSpots.push_back({arrival, cloudId, band});
        };
        const bool firstSpots = Chance(0.5);
        const sys_seconds arrival = At(time, Uniform(5, 90));
        spot(arrival, firstSpots, frequency);
        if (Chance(0.3)) spot(At(arrival, Uniform(20, 240)), !firstSpots, frequency);
        if (Chance(0.15)) spot(At(arrival, Uniform(60, 600)), firstSpots, FrequencyOn(band));
    }

    // A station somewhere on the map.
    LatLon RandomStation() {
        double pick = Uniform(0, totalThousands_);
        for (const StationCentre& centre : StationMap) {
            pick -= centre.Thousands;
            if (pick <= 0 || &centre == &StationMap.back())
                return DestinationPoint(centre.Centre, Uniform(0, 360),
                                        centre.SpreadKm * std::sqrt(-2 * std::log(Uniform(1e-9, 1))));
        }
        return StationMap.front().Centre;
    }

    // True as often as stations live at point, relative to the densest spot of the map.
    bool StationLivesAt(LatLon point) { return Uniform(0, 1) <= RelativeStationDensity(point); }

    // Two stations whose path has its midpoint at midpoint: one from the map, the other where
    // the mirror image of the first lies (which StationLivesAt decides).
    std::pair<LatLon, LatLon> MirroredPair(LatLon midpoint) {
        const LatLon first = RandomStation();
        return {first, DestinationPoint(midpoint, InitialBearing(midpoint, first) + 180,
                                        DistanceKm(midpoint, first))};
    }

    // Station pairs under the cloud, each worked when the cloud reflects its band there.
    void CloudContacts(const SyntheticCloud& cloud) {
        const double areaRadiusKm = ContactAreaRadii * cloud.RadiusKm;
        const double area = Pi * areaRadiusKm * areaRadiusKm / 1e5;
        const double activity = activity_[static_cast<std::size_t>(cloud.Id - 1)] * area;
        for (sys_seconds minute = cloud.Begin; minute < cloud.End; minute += std::chrono::minutes(1)) {
            const double now = activity * ActivityFor(cloud.FoEsAt(minute));
            for (const BandActivity& band : Activity) {
                for (int i = Poisson(band.AttemptsPer100kKm2 * now); i > 0; --i) {
                    const sys_seconds time = At(minute, Uniform(0, 60));
                    const LatLon midpoint = DestinationPoint(cloud.CentreAt(time), Uniform(0, 360),
                                                             areaRadiusKm * std::sqrt(Uniform(0, 1)));
                    const auto [end1, end2] = MirroredPair(midpoint);
                    const double length = DistanceKm(end1, end2);
                    if (length > MaxOneHopKm() ||
                        band.BandMHz > cloud.LocalFoEsAt(midpoint, time) * SecPhi(length) ||
                        !StationLivesAt(end2))
                        continue;
                    Contact(end1, end2, band.BandMHz, band.TaggedShare, time, cloud.Id);
                }
            }
        }
    }

    // Minute by minute, where the own station's MUF through the cloud reaches a band; gaps of up
    // to two minutes do not end an opening.
    void FindOpenings(const SyntheticCloud& cloud) {
        for (const int band : {50, 70, 144}) {
            std::optional<OwnOpening> open;
            for (sys_seconds minute = cloud.Begin; minute <= cloud.End; minute += std::chrono::minutes(1)) {
                if (TrueOwnMufMHz(cloud, scenario_.Own, minute) < band) continue;
                if (open && minute - open->End <= std::chrono::minutes(3)) {
                    open->End = minute;
                    continue;
                }
                if (open) scenario_.Openings.push_back(*open);
                open = OwnOpening{cloud.Id, band, minute, minute};
            }
            if (open) scenario_.Openings.push_back(*open);
        }
    }

    // A station between minKm and maxKm from a station of the map, where stations are.
    std::optional<std::pair<LatLon, LatLon>> PairApart(double minKm, double maxKm) {
        const LatLon first = RandomStation();
        for (int tries = 0; tries < 50; ++tries) {
            const LatLon second = DestinationPoint(first, Uniform(0, 360), Uniform(minKm, maxKm));
            if (StationLivesAt(second)) return std::pair{first, second};
        }
        return std::nullopt;
    }

    // A path that is no sporadic-E: the spot as the cluster shows it.
    void NoiseSpot(sys_seconds time, double frequency, double minKm, double maxKm, double taggedShare,
                   const char* tag) {
        if (const auto pair = PairApart(minKm, maxKm))
            AddSpot(At(time, Uniform(5, 90)), Call(), frequency, Call(),
                    Comment(LocatorOf(pair->first), LocatorOf(pair->second), taggedShare, tag));
    }

    void Noise() {
        for (sys_seconds minute = scenario_.Start; minute < scenario_.End;
             minute += std::chrono::minutes(1)) {
            // Tropo on 2 m and 70 cm, most of it untagged.
            for (int i = Poisson(0.7); i > 0; --i)
                NoiseSpot(minute, Chance(0.8) ? FrequencyOn(144) : 432.2, 30, 700, 0.3, "TR");
            // Meteor scatter, half of it untagged: lone 2 m paths of one-hop length.
            for (int i = Poisson(0.4); i > 0; --i)
                NoiseSpot(minute, Chance(0.5) ? 144.36 : 144.174, 600, 2100, 0.5, "MS");
            for (int i = Poisson(0.1); i > 0; --i)
                NoiseSpot(minute, 50.23, 600, 2100, 0.5, "MS");
            // Moon bounce, anywhere in the world.
            for (int i = Poisson(0.05); i > 0; --i)
                AddSpot(At(minute, Uniform(5, 90)), Call(), 144.12, Call(),
                        "EME " + LocatorOf(RandomPoint(-50, 65, -179, 179)) + " " + LocatorOf(scenario_.Own));
            // HF: DX without locators, and 10 m F2 paths across the world.
            for (int i = Poisson(0.8); i > 0; --i) {
                const double band =
                    std::array<double, 3>{14.0, 21.0, 28.0}[static_cast<std::size_t>(Pick(3))];
                const LatLon far = RandomPoint(-40, 60, -120, 150);
                const std::string comment = band == 28.0 && Chance(0.3)
                                                ? LocatorOf(RandomStation()) + " " + LocatorOf(far)
                                                : (Chance(0.5) ? "CW 599" : "FT8 -12 tnx");
                AddSpot(At(minute, Uniform(5, 90)), Call(), band + Uniform(0.01, 0.3), Call(), comment);
            }
            // 2 m spots with one locator.
            for (int i = Poisson(0.2); i > 0; --i)
                AddSpot(At(minute, Uniform(5, 90)), Call(), FrequencyOn(144), Call(),
                        "FT8 -15 " + LocatorOf(RandomStation()));
            // Lines that are no spots.
            for (int i = Poisson(0.3); i > 0; --i)
                lines_.push_back({At(minute, Uniform(0, 60)), Chance(0.5)
                                                                  ? "To ALL de " + Call() + ": 6m open?"
                                                                  : "TE1ST de Q1TST-2 dxspider >"});
            // Double hops from the clouds: 6 m paths longer than one hop.
            for (const SyntheticCloud& cloud : scenario_.Clouds)
                if (cloud.FoEsAt(minute) > 12)
                    for (int i = Poisson(0.1); i > 0; --i)
                        NoiseSpot(minute, FrequencyOn(50), 2450, 3800, 0.6, "ES");
        }
    }

    OpeningSettings settings_;
    std::mt19937 random_;
    double totalThousands_ = 0;
    OpeningScenario scenario_;
    std::vector<double> activity_; // per cloud
    std::vector<TimedLine> lines_;
};

} // namespace

LatLon SyntheticCloud::CentreAt(sys_seconds time) const {
    const double hours = std::max(0.0, Minutes(Begin, time) / 60);
    return DestinationPoint(Origin, DriftAzimuth, DriftKmPerHour * hours);
}

double SyntheticCloud::FoEsAt(sys_seconds time) const {
    if (time <= Begin || time >= End) return BaseFoEsMHz;
    const double rise = time <= Peak ? HalfCosine(Minutes(Begin, time) / Minutes(Begin, Peak))
                                     : HalfCosine(Minutes(time, End) / Minutes(Peak, End));
    const double wobble = 1 + 0.04 * std::sin(2 * Pi * Minutes(Begin, time) / WobbleMinutes + WobblePhase);
    return (BaseFoEsMHz + (PeakFoEsMHz - BaseFoEsMHz) * rise) * wobble;
}

double SyntheticCloud::LocalFoEsAt(LatLon point, sys_seconds time) const {
    const double x = DistanceKm(point, CentreAt(time)) / RadiusKm;
    return FoEsAt(time) / (1 + x * x * x * x);
}

double TrueOwnMufMHz(const SyntheticCloud& cloud, LatLon own, sys_seconds time) {
    const LatLon centre = cloud.CentreAt(time);
    const double distance = DistanceKm(own, centre);
    const double azimuth = InitialBearing(own, centre);
    double best = 0;
    for (double km = std::max(5.0, distance - 3 * cloud.RadiusKm);
         km <= std::min(distance + 3 * cloud.RadiusKm, MaxOneHopKm() / 2); km += 5) {
        const double muf = cloud.LocalFoEsAt(DestinationPoint(own, azimuth, km), time) * SecPhi(2 * km);
        if (muf > best && RelativeStationDensity(DestinationPoint(own, azimuth, 2 * km)) >= WorkableDensity)
            best = muf;
    }
    return best;
}

OpeningScenario GenerateOpenings(const OpeningSettings& settings, std::uint32_t seed) {
    return ScenarioBuilder(settings, seed).Build();
}

} // namespace velkaro
