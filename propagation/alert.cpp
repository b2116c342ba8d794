#include "propagation/alert.h"

#include <algorithm>

namespace velkaro {

namespace {

std::chrono::sys_seconds EndTime(const ActiveAlert& alert) {
    return std::max(*alert.UnsupportedSince, alert.OwnSquareAt.value_or(*alert.UnsupportedSince)) + AlertHold;
}

} // namespace

double PredictedFoEsMHz(const CloudFigures& cloud) {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(PredictionHorizon).count();
    return std::min(cloud.FoEsMHz + std::max(0.0, cloud.TrendMHzPerMinute) * minutes, MaxPlausibleFoEsMHz);
}

AlertBoard::Change AlertBoard::Evaluate(int cloudId, int bandMHz, const AlertEvidence& evidence,
                                        std::chrono::sys_seconds now) {
    const bool confirmed = evidence.Reaches || evidence.OwnSquare;
    const auto it = alerts_.find({cloudId, bandMHz});
    if (it == alerts_.end()) {
        if (!confirmed && !evidence.Predicted) return Change::None;
        ActiveAlert& alert = alerts_[{cloudId, bandMHz}];
        alert = {cloudId, bandMHz,      confirmed ? AlertTier::Confirmed : AlertTier::Early,
                 now,     std::nullopt, evidence.OwnSquare ? std::optional(now) : std::nullopt};
        return confirmed ? Change::Confirmed : Change::Early;
    }
    ActiveAlert& alert = it->second;
    if (evidence.OwnSquare) alert.OwnSquareAt = now;
    if (alert.Tier == AlertTier::Early && confirmed) {
        alert.Tier = AlertTier::Confirmed;
        alert.UnsupportedSince.reset();
        return Change::Confirmed;
    }
    const bool holds = evidence.OwnSquare ||
                       (alert.Tier == AlertTier::Confirmed ? evidence.StillReaches : evidence.StillPredicted);
    if (holds)
        alert.UnsupportedSince.reset();
    else if (!alert.UnsupportedSince)
        alert.UnsupportedSince = now;
    return Change::None;
}

std::optional<std::chrono::sys_seconds> AlertBoard::NextEnd() const {
    std::optional<std::chrono::sys_seconds> next;
    for (const auto& [key, alert] : alerts_)
        if (alert.UnsupportedSince && (!next || EndTime(alert) < *next)) next = EndTime(alert);
    return next;
}

std::vector<ActiveAlert> AlertBoard::EndDue(std::chrono::sys_seconds now) {
    std::vector<ActiveAlert> ended;
    for (auto it = alerts_.begin(); it != alerts_.end();) {
        if (it->second.UnsupportedSince && EndTime(it->second) <= now) {
            ended.push_back(it->second);
            it = alerts_.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

std::vector<ActiveAlert> AlertBoard::EndAllOf(int cloudId) {
    std::vector<ActiveAlert> ended;
    for (auto it = alerts_.begin(); it != alerts_.end();) {
        if (it->first.first == cloudId) {
            ended.push_back(it->second);
            it = alerts_.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

} // namespace velkaro
