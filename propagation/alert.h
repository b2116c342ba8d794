#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "propagation/cloud.h"
#include "propagation/foes_estimate.h"

namespace velkaro {

enum class AlertTier { Early, Confirmed };

// An alert stays while what raised it holds, and ends only after it has failed for this long:
// every flap would be another alert for the user. A longer hold (12 min) would ride out more of
// the gaps between an opening's bursts of spots, but keeps a confirmed alert and its beam on a
// cloud long after it has moved out of the own station's reach.
inline constexpr std::chrono::minutes AlertHold{8};

// The early tier: the per-path bounds come in low (most paths are longer than the skip distance)
// and late (a band is spotted only once it is open), so the highest bound alone would alert
// after the band opened. The engine instead carries its best estimate of foEs forward by the
// estimate's own trend over PredictionHorizon, and predicts the opening when the own MUF of that
// foEs reaches the band. It predicts only while the estimate rises by at least MinRisingTrend,
// and only for a cloud with several paths from at least two spotters behind it. The horizon reaches
// well past the five minutes the user needs to turn the beam and call, because the estimate
// trails the layer; a longer one alerts on clouds that stall below the band. The prediction never takes
// foEs beyond MaxPlausibleFoEsMHz: a steep trend from a few new paths is no layer that strong.
inline constexpr std::chrono::minutes PredictionHorizon{11};
inline constexpr double MinRisingTrendMHzPerMinute = 0.2;
inline constexpr int MinEarlyPaths = 3;
inline constexpr int MinEarlySpotters = 2;
double PredictedFoEsMHz(const CloudFigures& cloud);

// Confirmation needs at least two distinct spotters behind the cloud, and at least two paths: the
// two ends of one contact spotting each other confirm the contact, not the cloud.
inline constexpr int MinConfirmedSpotters = 2;
inline constexpr int MinConfirmedPaths = 2;

struct ActiveAlert {
    int CloudId = 0;
    int BandMHz = 0;
    AlertTier Tier = AlertTier::Early;
    std::chrono::sys_seconds Since{};
    std::optional<std::chrono::sys_seconds> UnsupportedSince; // when what raised it stopped holding
    std::optional<std::chrono::sys_seconds> OwnSquareAt;      // the latest spot naming the own square
};

// What one cloud offers the own station on one band at one moment. An alert is raised on the
// first two and kept on the next two, which ask less (AlertHysteresis, EarlyHysteresis), so that an estimate
// wavering around the band does not end and raise it again.
struct AlertEvidence {
    bool Reaches = false;      // the own MUF reaches the band and enough paths and spotters support the cloud
    bool Predicted = false;    // the early tier's prediction holds
    bool StillReaches = false; // the own MUF is not far below the band
    bool StillPredicted = false; // the predicted own MUF is not far below the band
    bool OwnSquare = false;      // a spot through this cloud names the own square on this band
};
inline constexpr double AlertHysteresis = 0.2; // of the band
// The prediction swings with the trend, which a single new path moves more than the estimate, so
// an early alert is kept on a predicted own MUF further below the band.
inline constexpr double EarlyHysteresis = 0.4; // of the band

// Responsible for the alerts per cloud and band: early, then confirmed, then ended. A confirmed
// alert ends AlertHold after the own MUF last came within AlertHysteresis of the band (or after
// the last own-square spot, if later); an early one AlertHold after its prediction last came
// within EarlyHysteresis. A confirmed alert never goes back to early.
class AlertBoard {
public:
    enum class Change { None, Early, Confirmed };
    Change Evaluate(int cloudId, int bandMHz, const AlertEvidence& evidence, std::chrono::sys_seconds now);

    std::optional<std::chrono::sys_seconds> NextEnd() const;
    // Removes and returns the alerts whose hold has run out at now.
    std::vector<ActiveAlert> EndDue(std::chrono::sys_seconds now);
    // Removes and returns the alerts of a cloud that is gone.
    std::vector<ActiveAlert> EndAllOf(int cloudId);

    // By cloud, then band.
    const std::map<std::pair<int, int>, ActiveAlert>& All() const { return alerts_; }

private:
    std::map<std::pair<int, int>, ActiveAlert> alerts_;
};

} // namespace velkaro
