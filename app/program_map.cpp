#include "app/program.h"

// The map tab: the paths of the spots in the log, drawn anew at most once a second while the
// tab is in view, and at once when it comes into view.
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
    window_.Map().SetScene(std::move(scene));
    mapStale_ = false;
}

} // namespace velkaro
