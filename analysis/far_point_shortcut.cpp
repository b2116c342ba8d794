#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/far_point.h"
#include "analysis/far_point_scan.h"
#include "analysis/longitude_samples.h"

// Why the shortcut gives the scan's answer.
//
// The scan keeps the first sample, in its order, of those that pass the bearing test and lie nearest
// to the target (and nearer than distance 0 is). So a subset of the samples, run through the same
// update in the same order, gives the same answer as long as every sample left out either certainly
// fails the bearing test or is certainly farther from the target than a sample kept that passes.
//
// Let c = cos(own latitude) × sin(azimuth), for westward azimuths with 360 − azimuth: the cosine of
// the highest latitude the great circle reaches. The circle crosses every meridian once, and along it
// the arc from own grows with longitude at cos²(latitude) / c ≥ c radians per radian. With u the plain
// longitude difference sample − own (negated for westward azimuths), taken the short way round by the
// latitude formula, a sample lies
//   for u in (0, 180) + 360n on the circle short of the antipode: bearing = azimuth, and the distance
//     grows with u by at least c × 0.01° from sample to sample;
//   for u in (180, 360) + 360n on the circle's mirror image about the own meridian (the short way
//     round it is west of own): bearing = 360 − azimuth;
//   that is, u - 360 × floor(u / 360) tells the class, whatever the sign of u.
// With c ≥ 0.002 the azimuth is at least 0.11° off the meridian, so 360 − azimuth misses it by more
// than 0.2°, the plain difference included. Samples whose u lies within 1e-5 / c radians
// of a multiple of 180 are within 1e-5 radians of arc of own or its antipode, where the bearing is
// ill-conditioned and CentralAngle clamps: those are all evaluated. Everywhere else the computed
// latitudes, distances and bearings are off by less than 1e-11 rad, 1e-6 km and 1e-5°, against steps of
// at least 0.002 km and bearings that miss by 0.2°, so the classes hold for the computed values too.
// InitialBearing moves a point at latitude exactly 0 by 1e-6°; with own at least 0.02° off the equator
// such a point is at least that far from own and the antipode, which bounds its bearing error by 0.003°.
//
// The window is 40° wide: it comes near at most one multiple of 180 and spans at most two classes. A
// class that fails the bearing test contributes nothing. In a class on the circle the two samples
// around the longitude where the distance reaches the target are evaluated: if the one on the near
// side passes and is not beyond the target, every sample further in is farther from the target, and
// likewise on the far side. When a check fails, or the samples cannot be laid out, the scan runs.
namespace velkaro {

namespace {

constexpr double MinVertexCosine = 0.002;
constexpr double MinArcFromEnds = 1e-5; // radians from own and from its antipode
constexpr double MinOwnLatitude = 0.02; // degrees off the equator
constexpr std::size_t MaxLooked = 64; // enough for the samples near own or the antipode, and four more

double Rad(double degrees) { return degrees * RadPerDeg; }

// Degrees of longitude, east of own, after which the eastward great circle is target km from own.
double CrossingOffset(double latitude, double eastAzimuth, double target) {
    const double arc = target / EarthRadiusKm;
    if (arc >= Pi)
        return 180;
    const double phi = Rad(latitude);
    const double az = Rad(eastAzimuth);
    const double sinEnd = std::sin(phi) * std::cos(arc) + std::cos(phi) * std::sin(arc) * std::cos(az);
    return std::atan2(std::sin(az) * std::sin(arc) * std::cos(phi), std::cos(arc) - std::sin(phi) * sinEnd) *
           DegPerRad;
}

class Shortcut {
public:
    Shortcut(LatLon own, const FarPointWindow& window)
        : own_(own), window_(window), samples_(window.Start(), window.Step(), window.End()) {}

    // False when the argument above does not cover the case.
    bool Run(double& longitude) {
        const double alpha = window_.Azimuth;
        const double latitude = std::fabs(own_.Latitude);
        if (!(alpha > 0 && alpha < 360) || !(latitude >= MinOwnLatitude && latitude < 90))
            return false;
        const int direction = alpha > 180 ? -1 : 1;
        eastAzimuth_ = direction > 0 ? alpha : 360 - alpha;
        const double vertexCosine = std::cos(Rad(own_.Latitude)) * std::sin(Rad(eastAzimuth_));
        if (!(vertexCosine >= MinVertexCosine) || !samples_.Complete() || samples_.Count() == 0)
            return false;
        // u = flip_ × key, and the key grows with the sample index.
        flip_ = direction * window_.Side;
        const double margin = MinArcFromEnds / vertexCosine * DegPerRad;
        const std::size_t count = samples_.Count();

        std::size_t nearBegin = count;
        std::size_t nearEnd = count;
        const double meridian = std::ceil((Key(0) - margin) / 180) * 180;
        if (meridian <= Key(count - 1) + margin) {
            nearBegin = FirstFrom(meridian - margin);
            nearEnd = FirstFrom(meridian + margin);
        }
        if (!LookAtClass(0, nearBegin))
            return false;
        for (std::size_t k = nearBegin; k < nearEnd; ++k)
            if (!Look(k))
                return false;
        if (!LookAtClass(nearEnd, count))
            return false;

        double best = window_.Guess;
        double bestDistance = 0;
        for (std::size_t i = 0; i < lookedCount_; ++i) {
            const Looked& sample = looked_[i];
            if (Closer(window_.Target, sample.Distance, bestDistance) && sample.OnAzimuth) {
                bestDistance = sample.Distance;
                best = sample.Longitude;
            }
        }
        longitude = best;
        return true;
    }

private:
    struct Looked {
        double Longitude;
        double Distance;
        bool OnAzimuth;
    };

    // The sample's longitude difference from own in the scan's direction: grows with the index.
    double Key(std::size_t k) const { return window_.Side * (samples_.At(k) - own_.Longitude); }

    // The first sample whose key is at least key, or the count.
    std::size_t FirstFrom(double key) const {
        const std::size_t count = samples_.Count();
        const double estimate = std::ceil((key - Key(0)) / 0.01);
        std::size_t k = !(estimate > 0)                          ? 0
                        : estimate >= static_cast<double>(count) ? count
                                                                 : static_cast<std::size_t>(estimate);
        while (k > 0 && Key(k - 1) >= key)
            --k;
        while (k < count && Key(k) < key)
            ++k;
        return k;
    }

    bool Look(std::size_t k) {
        if (lookedCount_ == MaxLooked)
            return false;
        const double lon = samples_.At(k);
        const FarPointSample sample = MeasureSample(own_, window_.Azimuth, lon);
        looked_[lookedCount_++] = {lon, sample.Distance, OnAzimuth(own_, sample.Point, window_.Azimuth)};
        return true;
    }

    // Samples begin..end-1, all in one class; false when the case is not covered.
    bool LookAtClass(std::size_t begin, std::size_t end) {
        if (begin >= end)
            return true;
        const double u = flip_ * Key(begin);
        const double turns = std::floor(u / 360) * 360;
        if (u - turns > 180)
            return true;

        const double target = window_.Target;
        const double crossingKey = flip_ * (turns + CrossingOffset(own_.Latitude, eastAzimuth_, target));
        const std::size_t k = std::clamp(FirstFrom(crossingKey), begin, end);
        const std::size_t low = k == begin ? begin : k - 1;
        const std::size_t high = k == end ? end - 1 : k;
        const std::size_t lowAt = lookedCount_;
        if (!Look(low) || (high != low && !Look(high)))
            return false;
        const Looked& lowSample = looked_[lowAt];
        const Looked& highSample = looked_[lookedCount_ - 1];
        // The distance grows with the index when flip_ is 1, shrinks when it is -1. A passing sample
        // on the same side of the target as the samples before it (after it) is nearer than they are.
        const bool growing = flip_ > 0;
        const auto shieldsEarlier = [&](const Looked& s) {
            return s.OnAzimuth && (growing ? s.Distance <= target : s.Distance >= target);
        };
        const auto shieldsLater = [&](const Looked& s) {
            return s.OnAzimuth && (growing ? s.Distance >= target : s.Distance <= target);
        };
        return (low == begin || shieldsEarlier(lowSample)) && (high == end - 1 || shieldsLater(highSample));
    }

    LatLon own_;
    FarPointWindow window_;
    LongitudeSamples samples_;
    double eastAzimuth_ = 0;
    int flip_ = 1;
    std::array<Looked, MaxLooked> looked_{};
    std::size_t lookedCount_ = 0;
};

} // namespace

FarPointChoice FarPointLongitude(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    const FarPointWindow window = MakeFarPointWindow(own, midLongitude, ownMidDistance, azimuth);
    const auto scan = [&] {
        return FarPointChoice{FarPointLongitudeLiteral(own, midLongitude, ownMidDistance, azimuth), true};
    };
    if (!std::isfinite(own.Latitude) || !std::isfinite(own.Longitude) || !std::isfinite(window.Guess) ||
        std::isnan(window.Target))
        return scan();
    // Every distance is above 0 km, so no sample is strictly nearer to such a target than 0 is.
    if (window.Target <= 0)
        return {window.Guess, false};
    Shortcut shortcut(own, window);
    double longitude = 0;
    if (!shortcut.Run(longitude))
        return scan();
    return {longitude, false};
}

} // namespace velkaro
