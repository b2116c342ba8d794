#include "app/program.h"

#include <algorithm>

#include "map/engine_clouds.h"

// The map tab: the paths of the spots in the log and the Es engine's clouds, drawn anew at
// most once a second while the tab is in view, and at once when it comes into view.
namespace velkaro {

namespace {

constexpr int AllSpotsTab = 0;
constexpr auto MapRedrawInterval = std::chrono::seconds(1);

} // namespace

void Program::ConnectMap() {
    mapTimer_.setSingleShot(true);
    mapTimer_.setInterval(MapRedrawInterval);
    QObject::connect(&mapTimer_, &QTimer::timeout, &window_, [this] { RedrawMap(); });
    QObject::connect(&window_, &MainWindow::mapShown, &window_, [this] {
        if (mapStale_) RedrawMap();
    });
    log_.AddListener([this](const SpotLog::Change& change) {
        // Line numbers start afresh with new content.
        if (change.Replaced) mapPaths_.Forget();
        if (change.Replaced || change.Added[AllSpotsTab] > 0 || change.Trimmed[AllSpotsTab] > 0) MapChanged();
    });
}

void Program::MapChanged() {
    mapStale_ = true;
    if (window_.MapShown() && !mapTimer_.isActive()) mapTimer_.start();
}

void Program::RedrawMap() {
    MapScene scene = SceneAround(settings_.OwnLocator);
    scene.Paths = mapPaths_.PathsOf(log_, AllSpotsTab, settings_.OwnLocator);
    if (engine_) {
        // A replay ages the clouds by the spots' own times, a live source by the clock.
        const auto now = mode_ == SourceMode::File ? engine_->Now() : Now();
        scene.Clouds = MapCloudsOf(*engine_, scene.Paths, now);
        scene.AlertingCloud = AlertingCloudOf(*engine_, scene.Clouds);
        scene.FadeMinutes = std::chrono::duration<double, std::ratio<60>>(engine_->Settings().Window).count();
    }
    MapView& map = window_.Map();
    map.SetScene(std::move(scene));
    if (mapCloud_) {
        const std::vector<MapCloud>& clouds = map.Scene().Clouds;
        const auto cloud =
            std::find_if(clouds.begin(), clouds.end(), [&](const MapCloud& c) { return c.Id == *mapCloud_; });
        if (cloud != clouds.end())
            map.Select({MapItemKind::Cloud, static_cast<std::size_t>(cloud - clouds.begin())});
        mapCloud_.reset();
    }
    mapStale_ = false;
}

} // namespace velkaro
