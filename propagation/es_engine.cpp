#include "propagation/es_engine.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "analysis/locator.h"
#include "propagation/es_candidate.h"

namespace velkaro {

std::string_view StateName(CloudEventState state) {
    switch (state) {
    case CloudEventState::New:
        return "new";
    case CloudEventState::Update:
        return "update";
    case CloudEventState::Gone:
        return "gone";
    }
    return "";
}

std::string_view StateName(AlertEventState state) {
    switch (state) {
    case AlertEventState::Early:
        return "early";
    case AlertEventState::Confirmed:
        return "confirmed";
    case AlertEventState::End:
        return "end";
    }
    return "";
}

namespace {

constexpr int NoPath = 0;

void AddOnce(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

} // namespace

EsEngine::EsEngine(EsEngineSettings settings)
    : settings_(std::move(settings)),
      window_(std::chrono::duration_cast<std::chrono::seconds>(settings_.Window)) {
    if (IsLocatorInvalid(settings_.OwnLocator))
        throw std::invalid_argument("invalid own locator '" + settings_.OwnLocator + "'");
    if (settings_.Window <= std::chrono::minutes::zero())
        throw std::invalid_argument("the window must have a length");
    const std::string locator =
        settings_.OwnLocator.size() == 4 ? settings_.OwnLocator + "??" : settings_.OwnLocator;
    own_ = LocatorToLatLon(locator).Centre;
    ownSquare_ = settings_.OwnLocator.substr(0, 4);
}

std::vector<EsEvent> EsEngine::Feed(const EngineSpot& spot) {
    std::vector<EsEvent> events = AdvanceTo(spot.ArrivalTime);
    std::optional<Path> made = MakePath(spot);
    if (!made) return events;
    made->FirstSeen = made->LastSeen = now_;
    Path& path = *window_.Add(std::move(*made)).Entry;
    if (path.Kind != PathKind::EsCandidate) path.Kind = ClassifyPath(path);

    std::vector<int> touched;
    if (path.CloudId != 0)
        touched.push_back(path.CloudId); // a repeat of a path that is in a cloud already
    else if (path.Kind == PathKind::EsCandidate)
        Place(path, touched, events);
    else if (path.Kind == PathKind::NeedsCorroboration)
        for (const int id : clouds_.CloudsNear(ToUnitVector(path.Midpoint)))
            AddOnce(touched, id); // Refresh decides whether the cloud corroborates it
    const bool ownSquare = IsAlertBand(path.BandMHz) && NamesOwnSquare(path);
    Refresh(touched, ownSquare ? path.Id : NoPath, events);
    return events;
}

std::vector<EsEvent> EsEngine::AdvanceTo(std::chrono::sys_seconds now) {
    std::vector<EsEvent> events;
    for (;;) {
        std::optional<std::chrono::sys_seconds> next = window_.NextExpiry();
        if (const auto end = alerts_.NextEnd(); end && (!next || *end < *next)) next = end;
        if (!next || *next > now) break;
        now_ = std::max(now_, *next);
        std::map<int, std::vector<int>> expiredByCloud;
        for (const Path& path : window_.ExpireUpTo(now_))
            if (path.CloudId != 0) expiredByCloud[path.CloudId].push_back(path.Id);
        std::vector<int> touched;
        for (const auto& [cloudId, pathIds] : expiredByCloud) {
            touched.push_back(cloudId);
            for (const int piece : clouds_.Remove(cloudId, pathIds)) {
                for (const CloudTracker::Member& member : clouds_.Find(piece)->Members)
                    window_.Find(member.PathId)->CloudId = piece;
                touched.push_back(piece);
            }
        }
        Refresh(touched, NoPath, events);
        for (const ActiveAlert& alert : alerts_.EndDue(now_))
            EmitAlert(AlertEventState::End, alert.BandMHz, clouds_.Find(alert.CloudId)->Figures, events);
    }
    now_ = std::max(now_, now);
    return events;
}

std::vector<EsEvent> EsEngine::Finish() {
    std::chrono::sys_seconds last = now_;
    for (const auto& [id, path] : window_.All())
        last = std::max(last, path.LastSeen + settings_.Window);
    return AdvanceTo(last);
}

void EsEngine::Place(Path& path, std::vector<int>& touched, std::vector<EsEvent>& events) {
    path.Kind = PathKind::EsCandidate; // a corroborated 2 m path counts like any other
    const UnitVector position = ToUnitVector(path.Midpoint);
    const std::vector<int> near = clouds_.CloudsNear(position);
    if (near.empty()) {
        path.CloudId = clouds_.Create(path.Id, position);
    } else {
        const int survivor = ChooseSurvivor(near);
        for (const int other : near)
            if (other != survivor) Absorb(survivor, other, events);
        clouds_.Join(survivor, path.Id, position);
        path.CloudId = survivor;
    }
    AddOnce(touched, path.CloudId);
}

// An untagged 2 m path waiting for corroboration joins a cloud next to it once that cloud, by its
// other paths, shows enough of the foEs the path would prove (CorroborationShare): meteor
// scatter and tropo on 2 m happen next to weak clouds too. Joins one such path, if any.
bool EsEngine::JoinCorroborated(const CloudTracker::Cloud& cloud, std::vector<int>& touched,
                                std::vector<EsEvent>& events) {
    const double linkCosine = CosineOfDistance(LinkKm);
    for (auto& [id, path] : window_.All()) {
        if (path.Kind != PathKind::NeedsCorroboration ||
            path.FoEsBoundMHz * CorroborationShare > cloud.Figures.FoEsMHz)
            continue;
        const UnitVector position = ToUnitVector(path.Midpoint);
        if (std::any_of(cloud.Members.begin(), cloud.Members.end(), [&](const CloudTracker::Member& m) {
                return Dot(m.Midpoint, position) >= linkCosine;
            })) {
            Place(path, touched, events); // may link further clouds in, this one among them
            return true;
        }
    }
    return false;
}

// Of clouds that a new midpoint links together, the one that keeps its id: one with an alert
// (so the user's alert goes on), else the largest, else the oldest.
int EsEngine::ChooseSurvivor(const std::vector<int>& clouds) const {
    const auto rank = [&](int id) {
        const ActiveAlert* best = nullptr;
        for (const auto& [key, alert] : alerts_.All())
            if (key.first == id && (!best || alert.Tier == AlertTier::Confirmed)) best = &alert;
        const int tier = !best ? 0 : best->Tier == AlertTier::Early ? 1 : 2;
        return std::make_tuple(tier, clouds_.Find(id)->Members.size(), -id);
    };
    return *std::max_element(clouds.begin(), clouds.end(), [&](int a, int b) { return rank(a) < rank(b); });
}

void EsEngine::Absorb(int survivor, int absorbed, std::vector<EsEvent>& events) {
    const CloudTracker::Cloud& gone = *clouds_.Find(absorbed);
    for (const ActiveAlert& alert : alerts_.EndAllOf(absorbed))
        EmitAlert(AlertEventState::End, alert.BandMHz, gone.Figures, events);
    if (gone.Announced) events.push_back(CloudEvent{now_, CloudEventState::Gone, gone.Figures});
    for (const CloudTracker::Member& member : gone.Members)
        window_.Find(member.PathId)->CloudId = survivor;
    clouds_.Absorb(survivor, absorbed);
}

void EsEngine::Refresh(const std::vector<int>& clouds, int ownSquarePath, std::vector<EsEvent>& events) {
    std::vector<int> ordered = clouds;
    std::sort(ordered.begin(), ordered.end());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const int id = ordered[i];
        CloudTracker::Cloud* cloud = clouds_.Find(id);
        if (!cloud) continue; // absorbed on the way
        if (cloud->Members.empty()) {
            Gone(id, events);
            continue;
        }
        Recompute(*cloud, events);
        std::vector<int> joinedInto;
        while (clouds_.Find(id) && JoinCorroborated(*clouds_.Find(id), joinedInto, events))
            if (clouds_.Find(id)) Recompute(*clouds_.Find(id), events);
        for (const int other : joinedInto) // where a joining path linked this cloud into another
            if (other != id && std::find(ordered.begin() + static_cast<std::ptrdiff_t>(i) + 1, ordered.end(),
                                         other) == ordered.end())
                ordered.push_back(other);
        if (const CloudTracker::Cloud* refreshed = clouds_.Find(id))
            EvaluateAlerts(*refreshed, ownSquarePath, events);
    }
}

void EsEngine::Recompute(CloudTracker::Cloud& cloud, std::vector<EsEvent>& events) {
    const std::vector<const Path*> members = MembersOf(cloud);
    CloudFigures figures = DescribeCloud(cloud.Id, members, now_);
    const double faded = EstimateFoEsMHz(members, now_, FoEsFadeMHzPerMinute);
    if (!cloud.History.empty() && cloud.History.back().Time == now_)
        cloud.History.back().FoEsMHz = faded;
    else
        cloud.History.push_back({now_, faded});
    while (cloud.History.front().Time < now_ - TrendSpan)
        cloud.History.pop_front();
    figures.TrendMHzPerMinute = TrendMHzPerMinute(cloud.History, now_);
    cloud.Figures = figures;
    if (!cloud.Announced) {
        events.push_back(CloudEvent{now_, CloudEventState::New, figures});
        cloud.Announced = figures;
    } else if (NeedsUpdate(*cloud.Announced, figures)) {
        events.push_back(CloudEvent{now_, CloudEventState::Update, figures});
        cloud.Announced = figures;
    }
}

void EsEngine::EvaluateAlerts(const CloudTracker::Cloud& cloud, int ownSquarePath,
                              std::vector<EsEvent>& events) {
    const CloudFigures& figures = cloud.Figures;
    const OwnView now = ViewFromOwnStation(own_, figures, figures.FoEsMHz, settings_.AlertBandsMHz);
    const OwnView predicted =
        ViewFromOwnStation(own_, figures, PredictedFoEsMHz(figures), settings_.AlertBandsMHz);
    const bool predicts = figures.Paths >= MinEarlyPaths && figures.Spotters >= MinEarlySpotters &&
                          figures.TrendMHzPerMinute >= MinRisingTrendMHzPerMinute;
    const Path* ownSquare = window_.Find(ownSquarePath);
    if (ownSquare && ownSquare->CloudId != cloud.Id) ownSquare = nullptr;
    for (const int band : settings_.AlertBandsMHz) {
        AlertEvidence evidence;
        evidence.Reaches = now.OwnMufMHz >= band && figures.Spotters >= MinConfirmedSpotters &&
                           figures.Paths >= MinConfirmedPaths;
        evidence.Predicted = predicts && predicted.OwnMufMHz >= band;
        const double kept = band * (1 - AlertHysteresis);
        evidence.StillReaches = now.OwnMufMHz >= kept;
        evidence.StillPredicted = predicted.OwnMufMHz >= band * (1 - EarlyHysteresis);
        evidence.OwnSquare = ownSquare && ownSquare->BandMHz == band;
        switch (alerts_.Evaluate(cloud.Id, band, evidence, now_)) {
        case AlertBoard::Change::Early:
            EmitAlert(AlertEventState::Early, band, figures, events);
            break;
        case AlertBoard::Change::Confirmed:
            EmitAlert(AlertEventState::Confirmed, band, figures, events);
            break;
        case AlertBoard::Change::None:
            break;
        }
    }
}

void EsEngine::Gone(int cloudId, std::vector<EsEvent>& events) {
    const CloudTracker::Cloud& cloud = *clouds_.Find(cloudId);
    for (const ActiveAlert& alert : alerts_.EndAllOf(cloudId))
        EmitAlert(AlertEventState::End, alert.BandMHz, cloud.Figures, events);
    if (cloud.Announced) events.push_back(CloudEvent{now_, CloudEventState::Gone, cloud.Figures});
    clouds_.Erase(cloudId);
}

void EsEngine::EmitAlert(AlertEventState state, int bandMHz, const CloudFigures& cloud,
                         std::vector<EsEvent>& events) const {
    events.push_back(AlertEvent{now_, state, bandMHz, cloud,
                                ViewFromOwnStation(own_, cloud, cloud.FoEsMHz, settings_.AlertBandsMHz)});
}

std::vector<const Path*> EsEngine::MembersOf(const CloudTracker::Cloud& cloud) const {
    std::vector<const Path*> paths;
    paths.reserve(cloud.Members.size());
    for (const CloudTracker::Member& member : cloud.Members)
        paths.push_back(window_.Find(member.PathId));
    return paths;
}

bool EsEngine::NamesOwnSquare(const Path& path) const {
    return path.Locator1.substr(0, 4) == ownSquare_ || path.Locator2.substr(0, 4) == ownSquare_;
}

bool EsEngine::IsAlertBand(int bandMHz) const {
    return std::find(settings_.AlertBandsMHz.begin(), settings_.AlertBandsMHz.end(), bandMHz) !=
           settings_.AlertBandsMHz.end();
}

std::vector<EsEngine::CloudView> EsEngine::Clouds() const {
    std::vector<CloudView> clouds;
    for (const auto& [id, cloud] : clouds_.All())
        if (cloud.Announced)
            clouds.push_back({cloud.Figures, ViewFromOwnStation(own_, cloud.Figures, cloud.Figures.FoEsMHz,
                                                                settings_.AlertBandsMHz)});
    return clouds;
}

std::vector<ActiveAlert> EsEngine::Alerts() const {
    std::vector<ActiveAlert> alerts;
    for (const auto& [key, alert] : alerts_.All())
        alerts.push_back(alert);
    return alerts;
}

std::vector<Path> EsEngine::Paths() const {
    std::vector<Path> paths;
    for (const auto& [id, path] : window_.All())
        paths.push_back(path);
    return paths;
}

std::vector<Path> EsEngine::PathsOf(int cloudId) const {
    std::vector<Path> paths;
    if (const CloudTracker::Cloud* cloud = clouds_.Find(cloudId))
        for (const Path* path : MembersOf(*cloud))
            paths.push_back(*path);
    return paths;
}

} // namespace velkaro
