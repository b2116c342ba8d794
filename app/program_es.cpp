#include "app/program.h"

#include <stdexcept>

#include <QCheckBox>

#include "app/es_texts.h"
#include "config/settings_keys.h"
#include "propagation/band.h"

// The Es engine in the window: every spot shown goes into it, and its alerts and clouds go to
// the alert bar, the desktop, the speaker, the clouds list and the map.
namespace velkaro {

namespace {

constexpr auto EsClockInterval = std::chrono::seconds(15);
// The bar and the list follow the engine at most this often: a busy opening changes the
// clouds with nearly every spot.
constexpr auto EsViewInterval = std::chrono::milliseconds(250);

// The stored alert bands: "none" for none, anything unreadable for the default.
std::vector<int> AlertBandsOf(const Settings& settings) {
    if (settings.EsAlertBands == "none") return {};
    return ParseAlertBands(settings.EsAlertBands).value_or(DefaultAlertBandsMHz);
}

} // namespace

void Program::ConnectEs() {
    window_.Clouds().SetColumnTitles(CloudColumnTitles());
    esClock_.setInterval(EsClockInterval);
    QObject::connect(&esClock_, &QTimer::timeout, &window_, [this] { EsClockTick(); });
    esClock_.start();
    esView_.setSingleShot(true);
    esView_.setInterval(EsViewInterval);
    QObject::connect(&esView_, &QTimer::timeout, &window_, [this] { ShowEsState(); });
    QObject::connect(&window_.Alerts(), &AlertBar::alertClicked, &window_,
                     [this](int cloudId) { ShowCloudOnMap(cloudId); });
    QObject::connect(&window_.Clouds(), &CloudsView::cloudActivated, &window_,
                     [this](int cloudId) { ShowCloudOnMap(cloudId); });

    EsAlertGroup& group = setup_.AlertGroup();
    QObject::connect(&group, &EsAlertGroup::alertBandsChanged, &group, [this, &group] {
        const std::vector<int> bands = group.AlertBands();
        WriteSetting(SettingKeys::EsAlertBands, bands.empty() ? "none" : AlertBandsText(bands));
        settings_.EsAlertBands = bands.empty() ? "none" : AlertBandsText(bands);
        ResetEngine();
    });
    QObject::connect(&group, &EsAlertGroup::windowChanged, &group, [this, &group] {
        settings_.EsWindowMinutes = std::to_string(group.WindowMinutes());
        WriteSetting(SettingKeys::EsWindowMinutes, settings_.EsWindowMinutes);
        ResetEngine();
    });
    QObject::connect(&group, &EsAlertGroup::notifyChanged, &group, [this, &group] {
        settings_.EsNotify = group.Notify() ? "on" : "off";
        WriteSetting(SettingKeys::EsNotify, settings_.EsNotify);
    });
    QObject::connect(&group, &EsAlertGroup::soundChanged, &group, [this, &group] {
        settings_.EsSound = group.Sound() ? "on" : "off";
        WriteSetting(SettingKeys::EsSound, settings_.EsSound);
    });
}

void Program::ShowEsSettingsInDialog() {
    EsAlertGroup& group = setup_.AlertGroup();
    group.SetAlertBands(AlertBandsOf(settings_));
    group.SetWindowMinutes(
        static_cast<int>(StoredEsWindow(settings_.EsWindowMinutes).value_or(DefaultEsWindow).count()));
    group.SetNotify(StoredSwitchOn(settings_.EsNotify));
    group.SetSound(StoredSwitchOn(settings_.EsSound));
}

void Program::WriteSetting(const SettingKey& key, const std::string& value) {
    const std::optional<WriteFailure> failure = store_.WriteValue(key, value);
    // A file already known to be unwritable has been reported once.
    if (failure && !unsavedSettings_) ReportWriteFailure(failure);
    if (failure) unsavedSettings_ = true;
}

// A new engine for the own station and the settings, which takes the spots the tabs hold, so
// that a change of the settings keeps the clouds they show.
void Program::ResetEngine() {
    engine_.reset();
    try {
        engine_.emplace(EsEngineSettings{settings_.OwnLocator,
                                         StoredEsWindow(settings_.EsWindowMinutes).value_or(DefaultEsWindow),
                                         AlertBandsOf(settings_)});
    } catch (const std::invalid_argument&) {
        // No valid own locator yet: no clouds for the own station either.
    }
    if (engine_) {
        for (std::size_t row = log_.LineCount(0); row-- > 0;)
            FeedEngine(log_.Line(0, row), false);
    }
    ShowEsState();
}

void Program::FeedEngine(const LogLine& line, bool tell) {
    if (!engine_ || (line.Kind != LineKind::LiveSpot && line.Kind != LineKind::WebSpot)) return;
    // A spot older than the window proves nothing about the clouds of now; the engine would
    // take it as arriving now.
    if (mode_ != SourceMode::File && line.ArrivalUtc < Now() - engine_->Settings().Window) return;
    const std::vector<EsEvent> events = engine_->Feed(MakeEngineSpot(line.Record(), line.ArrivalUtc));
    if (tell) TellEsEvents(events);
}

// A replay moves the engine by the spots' own times; a live source by the clock as well, so
// that clouds go and alerts end when no spot comes.
void Program::EsClockTick() {
    if (engine_ && mode_ != SourceMode::File) TellEsEvents(engine_->AdvanceTo(Now()));
    ShowEsState();
}

void Program::TellEsEvents(const std::vector<EsEvent>& events) {
    if (events.empty()) return;
    for (const EsEvent& event : events) {
        const auto* alert = std::get_if<AlertEvent>(&event);
        if (!alert || alert->State == AlertEventState::End) continue;
        if (StoredSwitchOn(settings_.EsNotify))
            notifier_.Notify(QString::fromStdString(AlertNotificationTitle(*alert)),
                             QString::fromStdString(AlertNotificationBody(*alert)));
        if (!StoredSwitchOn(settings_.EsSound)) continue;
        if (playAlertSound_)
            playAlertSound_();
        else
            sound_.Play();
    }
    if (!esView_.isActive()) esView_.start();
}

void Program::ShowEsState() {
    std::vector<AlertBarLine> lines;
    std::vector<CloudsView::Row> rows;
    if (engine_) {
        const std::vector<EsEngine::CloudView> clouds = engine_->Clouds();
        const auto now = mode_ == SourceMode::File ? engine_->Now() : Now();
        for (const CloudAlerts& cloud : AlertsByCloud(engine_->Alerts(), clouds))
            lines.push_back({cloud.Cloud.Figures.Id, AlertLineText(cloud, now), cloud.Confirmed()});
        for (CloudRow& row : CloudRows(clouds))
            rows.push_back({row.CloudId, std::move(row.Cells)});
    }
    window_.Alerts().ShowAlerts(lines);
    window_.Clouds().ShowClouds(rows);
    MapChanged();
}

void Program::ShowCloudOnMap(int cloudId) {
    mapCloud_ = cloudId;
    window_.Tabs().setCurrentIndex(MapTab);
    RedrawMap();
}

} // namespace velkaro
