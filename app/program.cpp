#include "app/program.h"

#include <filesystem>
#include <system_error>

#include <QUrl>

#include "analysis/text.h"
#include "app/station_prompts.h"
#include "app/status_line.h"
#include "app/telnet_choices.h"
#include "display/column_heading.h"
#include "display/spot_lines.h"
#include "sources/feed_polling.h"
#include "ui/widget_look.h"

namespace velkaro {

namespace {

ConnectionClock WithUtc(ConnectionClock clock, std::function<std::chrono::sys_seconds()> utc) {
    if (!clock.Utc) clock.Utc = std::move(utc);
    return clock;
}

} // namespace

Program::Program(ProgramEnvironment environment, ProgramHooks hooks)
    : environment_(std::move(environment)), presenter_(*hooks.Presenter),
      chooseFile_(std::move(hooks.ChooseFile)), endProgram_(std::move(hooks.EndProgram)),
      openAbout_(std::move(hooks.OpenAbout)), now_(std::move(hooks.Now)),
      urls_(hooks.Urls ? *hooks.Urls : systemUrls_),
      store_(environment_.Folder / SettingsFileName, environment_.Defaults),
      analyser_(TelnetColumns, "",
                [this](std::string_view) {
                    presenter_.ShowMessage(
                        Message{"Own Locator in " + std::string(SettingsFileName) + " is wrong !",
                                std::nullopt, MessageIcon::None, MessageButtons::Ok});
                }),
      live_(log_, analyser_), recorder_(environment_.SpotsFolder), window_(log_), setup_(&window_),
      telnet_(WithUtc(hooks.Connections, [this] { return Now(); })),
      keeper_(telnet_, WithUtc(hooks.Connections, [this] { return Now(); })), replay_({}, hooks.Connections),
      webPage_(fetcher_, QUrl(QString::fromStdString(environment_.DefaultFeedUrl)), [this] { return Now(); }),
      web_(
          log_, analyser_,
          [this](std::function<void(WebPage)> done) { webPage_.FetchSpotLines(std::move(done)); },
          [this] { webPage_.Cancel(); }),
      pskKeeper_(pskClient_, WithUtc(hooks.Connections, [this] { return Now(); })),
      updates_(environment_.UpdatePage, presenter_, urls_,
               [this](std::string_view value) {
                   settings_.UpdateCheck = std::string(value);
                   const std::optional<WriteFailure> failure =
                       store_.WriteValue(SettingKeys::UpdateCheck, value);
                   // A file already known to be unwritable has been reported once.
                   if (failure && !unsavedSettings_) ReportWriteFailure(failure);
                   if (failure) unsavedSettings_ = true;
               }),
      notifier_(hooks.NotificationBus ? *hooks.NotificationBus : QDBusConnection::sessionBus()),
      playAlertSound_(std::move(hooks.PlayAlertSound)) {
    refreshTimer_.setInterval(std::chrono::seconds(1));
    setup_.FeedGroup().SetPresets(environment_.FeedPresets);
    ConnectSignals();
    ConnectPskReporter();
    ConnectMap();
    ConnectEs();
    ConnectRecording();
}

Program::~Program() {
    // Nothing may reach the windows while the sources go.
    StopSources();
}

void Program::ConnectSignals() {
    QObject::connect(&window_, &MainWindow::setupRequested, &window_, [this] { OpenSetupDialog(); });
    QObject::connect(&window_, &MainWindow::consoleRequested, &window_, [this] { OpenConsole(); });
    QObject::connect(&window_, &MainWindow::aboutRequested, &window_, [this] { OpenAbout(); });
    QObject::connect(&window_, &MainWindow::endRequested, &window_, [this] { End(); });
    QObject::connect(&window_, &MainWindow::statusClicked, &window_, [this] { StatusClicked(); });

    QObject::connect(&setup_, &SetupDialog::saveClicked, &setup_, [this] { SetupSave(); });
    QObject::connect(&setup_, &QDialog::rejected, &setup_, [this] { setup_.SetSaveEnabled(false); });
    QObject::connect(&setup_, &SetupDialog::clusterRowClicked, &setup_,
                     [this](int row) { ClusterRowClicked(row); });
    QObject::connect(&setup_, &SetupDialog::addNodeClicked, &setup_, [this] {
        EditClusterList(
            [this](ClusterListEditor& list) {
                const ClusterListEntry node = setup_.NodeFields();
                return list.Add(node.Name, node.Host, node.Port);
            },
            true);
    });
    QObject::connect(&setup_, &SetupDialog::changeNodeClicked, &setup_, [this] {
        EditClusterList(
            [this](ClusterListEditor& list) {
                const ClusterListEntry node = setup_.NodeFields();
                return list.Edit(static_cast<std::size_t>(setup_.SelectedListRow()), node.Name, node.Host,
                                 node.Port);
            },
            true);
    });
    QObject::connect(&setup_, &SetupDialog::removeNodeClicked, &setup_, [this] {
        EditClusterList(
            [this](ClusterListEditor& list) {
                return list.Remove(static_cast<std::size_t>(setup_.SelectedListRow()));
            },
            false);
    });
    QObject::connect(&setup_, &SetupDialog::autoUpdateClicked, &setup_,
                     [this](bool checked) { updates_.AutoUpdateClicked(checked); });
    QObject::connect(&setup_, &SetupDialog::checkForUpdatesClicked, &setup_,
                     [this] { updates_.CheckForUpdatesClicked(); });

    QObject::connect(&console_, &TelnetConsole::sendClicked, &console_,
                     [this] { telnet_.SendLine(console_.CommandText()); });
    QObject::connect(&console_, &TelnetConsole::saveDebugFileClicked, &console_, [this] { SaveDebugFile(); });
    QObject::connect(&console_, &TelnetConsole::loadDebugFileClicked, &console_, [this] { LoadDebugFile(); });
    QObject::connect(&console_, &TelnetConsole::connectClicked, &console_, [this] { ConsoleConnect(); });

    QObject::connect(&telnet_, &TelnetSession::stateChanged, &console_, [this](TelnetState, const QString&) {
        console_.ShowConnected(telnet_.TelnetConnected());
    });
    QObject::connect(&keeper_, &TelnetKeeper::statusChanged, &window_,
                     [this](const TelnetStatus&) { ShowTelnetStatus(); });
    QObject::connect(&keeper_, &TelnetKeeper::connectionFailed, &window_,
                     [this](const QString& reason) { ShowConnectionFailure(reason); });
    QObject::connect(&telnet_, &TelnetSession::chunkReceived, &console_, [this](const QByteArray& bytes) {
        console_.AppendReceivedText(
            DecodeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    });
    QObject::connect(&telnet_, &TelnetSession::spotLineReceived, &window_,
                     [this](const std::string& line, std::optional<std::chrono::sys_seconds> madeAt) {
                         ShowTelnetSpot(line, madeAt);
                     });
    QObject::connect(&telnet_, &TelnetSession::promptReceived, &window_, [this](const std::string& prompt) {
        // A prompt of no known kind (the login shown by the first spot) has no banner.
        if (!prompt.empty()) log_.AddNewest(BannerLines(prompt));
    });
    // Announcements have a line of their own; the rest of the node's text is in the console.
    QObject::connect(&telnet_, &TelnetSession::nodeLineReceived, &window_,
                     [this](NodeLineKind kind, const std::string& line) {
                         if (kind == NodeLineKind::Announcement && mode_ == SourceMode::Telnet)
                             window_.ShowAnnouncement(line);
                     });

    // A recorded line arrives at the time it was recorded at, for the Es engine as for the tabs.
    QObject::connect(&replay_, &SpotFileReplay::spotLineReplayed, &window_,
                     [this](const std::string& line, const std::optional<std::chrono::sys_seconds>& arrival) {
                         live_.ProcessLiveSpot(line, ReplayArrival(line, arrival));
                     });
    QObject::connect(&replay_, &SpotFileReplay::replayProgress, &window_,
                     [this](qint64 done, qint64 total) { ShowReplayProgress(done, total); });
    QObject::connect(&replay_, &SpotFileReplay::replayFinished, &window_, [this] { ReplayEnded(true); });
    QObject::connect(&replay_, &SpotFileReplay::replayFailed, &window_, [this](const QString& message) {
        ReplayEnded(false);
        presenter_.ShowMessage(
            {message.toStdString(), "Attention!", MessageIcon::Exclamation, MessageButtons::Ok});
    });

    live_.OnCountsChanged = [this] { console_.SetSpotCounts(live_.SpotCount(), live_.SkippedCount()); };
    live_.OnSpotShown = [this](const LogLine& line) { SpotReceived(line); };
    web_.OnNewSpot = [this](const LogLine& line) { SpotReceived(line); };

    QObject::connect(&refreshTimer_, &QTimer::timeout, &window_, [this] { web_.TimerTick(); });
    QObject::connect(&fetcher_, &PageFetcher::stageChanged, &window_, [this](FetchStage stage) {
        if (stage == FetchStage::TryingToConnect) window_.ShowActivity("trying to connect");
        if (stage == FetchStage::Requesting) window_.ShowActivity("requesting");
    });
    web_.OnStage = [this](WebRefreshStage stage, const std::string& failure) {
        ShowWebStage(stage, failure);
    };
}

std::chrono::sys_seconds Program::Now() const {
    if (now_) return now_();
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void Program::ShowLiveSpot(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt) {
    live_.ProcessLiveSpot(line, madeAt.value_or(Now()));
}

// Every spot of every source comes here once, as it is shown.
void Program::SpotReceived(const LogLine& line) {
    FeedEngine(line, true);
    RecordSpot(line);
}

void Program::ShowTelnetSpot(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt) {
    lastTelnetSpot_ = Now();
    ShowLiveSpot(line, madeAt);
    if (keeper_.Status().Now == TelnetStatus::Phase::LoggedIn) ShowTelnetStatus();
}

void Program::ShowTelnetStatus() {
    // The status line belongs to the source of the mode; a node closed on the way to
    // another source has nothing more to say there.
    if (mode_ != SourceMode::Telnet) return;
    const TelnetStatus& status = keeper_.Status();
    const StatusLook look = TelnetStatusLook(status, lastTelnetSpot_);
    // A flood of spots changes the text once a minute at most; the label is set only then.
    if (look == shownTelnetStatus_ && window_.StatusWidget().isVisible()) return;
    shownTelnetStatus_ = look;
    window_.ShowStatus(look.Text, look.Background);
    const bool waiting = status.Now == TelnetStatus::Phase::Waiting;
    window_.SetStatusHint(waiting ? ReconnectNowHint : telnet_.TelnetConnected() ? "" : CheckSetupHint);
}

void Program::ShowConnectionFailure(const QString& reason) {
    const bool retrying = keeper_.Status().Now == TelnetStatus::Phase::Waiting;
    presenter_.ShowMessage({ConnectionFailureText(keeper_.Status().Node, reason.toStdString(), retrying),
                            ConnectionFailureTitle, MessageIcon::Information, MessageButtons::Ok});
}

void Program::ShowWebStage(WebRefreshStage stage, const std::string& failure) {
    // Each answer tells the feed, and so the pace it may be asked at.
    if (stage != WebRefreshStage::Downloading && stage != WebRefreshStage::Calculating) {
        web_.SetRefreshInterval(WebRefreshInterval());
        const std::optional<FeedFormat> shown = webPage_.ShownFormat();
        web_.SetMinimumGap(shown ? MinimumRequestGap(*shown) : std::chrono::seconds(0));
    }
    const std::string url = FeedUrl();
    switch (stage) {
    case WebRefreshStage::Downloading:
        window_.ShowActivity("DOWNLOADING");
        return;
    case WebRefreshStage::Calculating:
        window_.ShowActivity("CALCULATING");
        return;
    case WebRefreshStage::Drawn:
    case WebRefreshStage::Unchanged:
        window_.HideActivity();
        ShowWebStatus(ListenStatus(url));
        return;
    case WebRefreshStage::ServerDown:
        window_.ShowActivity("OFFLINE !");
        return;
    case WebRefreshStage::Failed:
        window_.ShowActivity("OFFLINE !");
        ShowWebStatus(WebFailureStatus(url, failure, web_.NextRefreshIn()));
        return;
    case WebRefreshStage::HttpError:
        window_.HideActivity();
        ShowWebStatus(WebRefusedStatus(url, failure, web_.NextRefreshIn()));
        return;
    case WebRefreshStage::NotASpotList:
        window_.HideActivity();
        ShowWebStatus(NotASpotListStatus(failure, web_.NextRefreshIn()));
        return;
    }
}

// While a feed's data is shown, the line it asks for stands in the status line.
void Program::ShowWebStatus(const StatusLook& look) {
    const std::optional<FeedFormat> shown = webPage_.ShownFormat();
    const StatusLook credited = WithCredit(look, shown ? FeedCredit(*shown) : std::string_view());
    window_.ShowStatus(credited.Text, credited.Background);
}

std::string Program::FeedUrl() const {
    return settings_.WebFeedUrl.empty() ? environment_.DefaultFeedUrl : settings_.WebFeedUrl;
}

// Until a feed has answered with a list, the strictest pace, the old page's.
std::chrono::seconds Program::WebRefreshInterval() const {
    return RefreshInterval(webPage_.ShownFormat().value_or(FeedFormat::WebPage),
                           StoredWebRefresh(settings_.WebRefreshSeconds).value_or(DefaultRefreshInterval));
}

void Program::Start() {
    if (ended_) return;
    window_.setWindowTitle(QStringLiteral("VELKARO V") +
                           QString::fromStdString(environment_.Defaults.ProgramVersion) +
                           QStringLiteral("      MUF Calculator by QX9ZZV"));
    telnet_.ChunkLog().CutBack();
    web_.SetRefreshTickCount(0);
    webPage_.ForgetLastWebPage();
    UseDefaultTelnetNodeIfNone(settings_, environment_.Defaults);

    // The window shows before the first-run prompts, so that they stand over it.
    const StoredPlacement stored = store_.ReadStoredPlacement();
    window_.PlaceAt(stored.TopLeft);
    window_.SetSelectedTab(stored.Tab);
    window_.ShowNormalAndRaise();
    const Loaded loaded = LoadSettings();
    if (loaded == Loaded::Ended) return;
    if (loaded == Loaded::Created) {
        firstRun_ = true;
        // The dialog is made ready with the new settings; it opens at the end of start-up.
        PrepareSetupDialog(false);
        if (ended_) return;
    }

    if (IsReservedCall(settings_.OwnCall)) mode_ = SourceModeForCall(settings_.OwnCall);
    mode_ = WithPskReporter(mode_, PskReporterOn(settings_.PskReporterUse));
    window_.ShowOwnStation(settings_.OwnCall, settings_.OwnLocator);
    const StoredPlacement placement = StoredPlacementOf(settings_);
    window_.SetSelectedTab(placement.Tab);
    setup_.SetSaveEnabled(false);
    window_.PlaceAt(placement.TopLeft);
    CentreOn(setup_, window_);

    ApplyCommandLine();
    if (ended_) return;
    SwitchTo(mode_);
    if (ended_) return;
    if (mode_ == SourceMode::Telnet && firstRun_) {
        CentreOn(setup_, window_);
        setup_.show();
        setup_.raise();
        setup_.activateWindow();
    }
    firstRun_ = false;
}

void Program::SwitchTo(SourceMode mode) {
    const std::optional<SourceMode> before = arranged_;
    mode_ = mode;
    StopSources();
    arranged_ = mode;
    const ColumnTable& columns = mode == SourceMode::Web ? WebColumns : TelnetColumns;
    analyser_.SetColumns(columns);
    window_.SetColumnHeading(ColumnHeading(columns));
    window_.HideStatus();
    window_.HideActivity();
    if (mode != SourceMode::Telnet) window_.HideAnnouncement();
    // Reconnecting to a node keeps what it sent before; any other switch starts afresh.
    if (!(before == SourceMode::Telnet && mode == SourceMode::Telnet)) {
        log_.Clear();
        telnet_.ForgetShownSpots();
    }
    // The clouds are those of the spots the tabs show, for the own station as it is now.
    ResetEngine();
    switch (mode) {
    case SourceMode::Web:
        window_.SetSpotPointSize(WebPointSize);
        webPage_.SetUrl(QUrl(QString::fromStdString(FeedUrl())));
        web_.SetRefreshInterval(WebRefreshInterval());
        ShowWebStatus(ListenStatus(FeedUrl()));
        refreshTimer_.start();
        web_.RefreshWebSpots();
        return;
    case SourceMode::Telnet:
        window_.SetSpotPointSize(TelnetPointSize);
        console_.SetConnectionFields(settings_.TelnetHost, settings_.TelnetPort, settings_.OwnCall);
        lastTelnetSpot_.reset();
        keeper_.Connect(NodesToConnect(), TelnetOptionsOf(settings_));
        return;
    case SourceMode::File:
        window_.SetSpotPointSize(TelnetPointSize);
        ReplaySpotFile();
        return;
    case SourceMode::PskReporter:
        window_.SetSpotPointSize(TelnetPointSize);
        StartPskReporter();
        return;
    }
}

void Program::StopSources() {
    refreshTimer_.stop();
    web_.Stop();
    keeper_.Stop();
    replay_.StopReplay();
    pskKeeper_.Stop();
}

TelnetSettings Program::Node() const {
    return NodeOf(settings_);
}

std::vector<TelnetSettings> Program::NodesToConnect() const {
    if (!FailoverOn(settings_)) return {Node()};
    const auto list = ReadClusterListFile(environment_.Folder / ClusterListFileName);
    return NodesToTry(Node(), list.value_or(std::vector<ClusterListEntry>{}), true);
}

Program::Loaded Program::LoadSettings() {
    if (unsavedSettings_) {
        // The file does not hold what is in memory; reading it would lose that.
        ShowSettingsInDialog();
        return Loaded::Read;
    }
    if (!store_.LoadSettings(settings_)) return CreateSettingsFile();
    ShowSettingsInDialog();
    return Loaded::Read;
}

// The first-run questions, then the new file. A cancelled call-sign prompt ends the program.
Program::Loaded Program::CreateSettingsFile() {
    const SettingsDefaults& defaults = environment_.Defaults;
    const auto call =
        AskOwnCall(settings_.OwnCall, defaults.DefaultCallAnswer, defaults.MakerCallCode, presenter_);
    if (!call) {
        settings_.OwnCall.clear();
        EndAfterCancelledCall();
        return Loaded::Ended;
    }
    const std::string locator = AskFirstRunLocator(defaults.DefaultLocator, presenter_);
    const std::optional<WriteFailure> failure = store_.CreateSettingsFile(settings_, *call, locator);
    if (failure) {
        unsavedSettings_ = true;
        ReportWriteFailure(failure);
    }
    ShowSettingsInDialog();
    return Loaded::Created;
}

void Program::ShowSettingsInDialog() {
    setup_.SetCallText(settings_.OwnCall);
    setup_.SetLocatorText(settings_.OwnLocator);
    if (const auto checked = UpdateCheckBoxState(settings_.UpdateCheck))
        setup_.SetAutoUpdateChecked(*checked);
    setup_.SetTelnetValues(TelnetDialogValuesOf(settings_));
    setup_.FeedGroup().SetUrl(FeedUrl());
    setup_.FeedGroup().SetRefreshSeconds(static_cast<int>(
        StoredWebRefresh(settings_.WebRefreshSeconds).value_or(DefaultRefreshInterval).count()));
    ShowPskReporterSettings();
    analyser_.SetOwnLocator(settings_.OwnLocator);
    ShowEsSettingsInDialog();
    ShowRecordingSettings();
}

void Program::ReportWriteFailure(const std::optional<WriteFailure>& failure, bool atExit) {
    if (!failure) return;
    // On the way out the user has been told already if the file could not be written before.
    if (atExit && writeFailureShown_) return;
    writeFailureShown_ = true;
    presenter_.ShowMessage(
        {WriteFailureText(*failure), std::nullopt, MessageIcon::Exclamation, MessageButtons::Ok});
}

void Program::EndAfterCancelledCall() {
    // A file there is one the answers were to replace (outdated, or not readable as settings):
    // it stays exactly as it was, rather than being rewritten with a position in it.
    std::error_code error;
    keepSettingsFile_ = std::filesystem::exists(store_.File(), error);
    SavePositionAndExit();
}

void Program::ApplyCommandLine() {
    const CommandLineChoice choice = ApplyCommandLineOption(environment_.OptionText, environment_.Presets);
    if (choice.SourceMode) mode_ = *choice.SourceMode;
    if (choice.TelnetHost) settings_.TelnetHost = *choice.TelnetHost;
    if (choice.TelnetPort) settings_.TelnetPort = *choice.TelnetPort;
    if (choice.Unknown)
        presenter_.ShowMessage({*choice.Unknown, std::nullopt, MessageIcon::None, MessageButtons::Ok});
}

void Program::End() {
    if (ended_) return;
    SavePositionAndExit();
}

void Program::SavePositionAndExit() {
    if (ended_) return;
    ended_ = true;
    StopSources();
    const WindowPosition position = window_.Position();
    if (unsavedSettings_) {
        // The last chance for what never reached the file.
        const SetupDialogValues values{settings_.OwnCall,
                                       settings_.OwnLocator,
                                       UpdateCheckBoxState(settings_.UpdateCheck).value_or(true),
                                       settings_.WebFeedUrl,
                                       settings_.WebRefreshSeconds,
                                       settings_.PskReporterUse,
                                       settings_.PskReporterHost,
                                       settings_.PskReporterPort,
                                       settings_.PskReporterBands};
        ReportWriteFailure(store_.WriteAllSettings(settings_, values, position), true);
    } else if (!keepSettingsFile_) {
        ReportWriteFailure(store_.SavePosition(position), true);
    }
    setup_.hide();
    console_.hide();
    window_.AllowClose();
    window_.close();
    if (endProgram_) endProgram_();
}

void Program::OpenAbout() {
    if (openAbout_) openAbout_(window_);
}

void Program::OpenConsole() {
    console_.setWindowState(console_.windowState() & ~Qt::WindowMinimized);
    console_.show();
    console_.raise();
    console_.activateWindow();
}

void Program::StatusClicked() {
    if (mode_ == SourceMode::Web) {
        web_.RefreshWebSpots();
        return;
    }
    if (mode_ == SourceMode::PskReporter) {
        pskKeeper_.ReconnectNow();
        return;
    }
    if (mode_ != SourceMode::Telnet) return;
    if (keeper_.Status().Now == TelnetStatus::Phase::Waiting)
        keeper_.ReconnectNow();
    else if (!telnet_.TelnetConnected())
        OpenSetupDialog();
}

} // namespace velkaro
