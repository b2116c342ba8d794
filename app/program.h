#pragma once

// The road of a spot from the socket to the screen:
//  1. TelnetSession reads a slice of bytes from its QTcpSocket (sources/telnet_session.cpp),
//     records it for the debug file and takes the telnet commands out of it
//     (sources/telnet_negotiation.cpp); the text goes to the console (chunkReceived).
//  2. Its TelnetChunkProcessor assembles lines across chunks (sources/line_assembler.cpp),
//     answers the login request with the call sign, recognises the prompt, tells the node's
//     other text apart (sources/node_text.cpp) and cuts spot lines by the node's bytes.
//  3. Each "DX de " line with a frequency above 0 leaves the session as spotLineReceived;
//     the answers to history commands (a reconnect's gap fill, sh/fdx) leave it oldest first,
//     without the spots shown already and each with the time it was made
//     (sources/history_answers.cpp). TelnetKeeper
//     reconnects the session after a loss (sources/telnet_keeper.cpp).
//  4. Program::ShowLiveSpot stamps it with its arrival time (an answer's spot with the time
//     it was made) and hands it to the
//     LiveSpotProcessor (display/live_spot_processor.cpp), which queues it while another is
//     being handled.
//  5. LiveSpotLine (display/spot_lines.cpp) cuts it to the live layout and runs the
//     SpotAnalyser (analysis/): fields, locators, mode tag, Es path, MUF, FOT, far point.
//  6. RenderSpotPieces (display/render.cpp) turns the analysed spot into coloured pieces and
//     TabRoute picks its tabs; together with the record they make a LogLine.
//  7. SpotLog::AddNewest (display/spot_log.cpp) holds the line once and puts it on top of
//     every tab it is routed to, trimming each tab to its newest lines.
//  8. Each tab's SpotLogView (ui/spot_log_view.cpp) is told of the change, keeps the
//     reader's place and paints the lines in view when control returns to the event loop.
//  9. Program::SpotReceived hands the spot to the Es engine and, unless it was replayed from
//     a file, to the SpotRecorder (sources/spot_recorder.cpp), which appends it behind its
//     arrival time to the file of the day.
// A replayed file (SpotFileReplay) and the PSKreporter reports (PskReporterClient turns each
// report that is not merged into a cluster line, PskReporterKeeper reconnects it) join at
// step 4; the web source (WebClusterPage reads the feed's answer, in whichever of its formats,
// into lines of the web cluster page with their times, and WebRefreshCycle) is analysed line
// by line at step 5 and replaces the log in one step.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QTimer>

#include "analysis/arrival_time.h"
#include "analysis/spot_analyser.h"
#include "app/status_line.h"
#include "config/command_line.h"
#include "config/settings.h"
#include "config/source_mode.h"
#include "display/live_spot_processor.h"
#include "display/spot_log.h"
#include "display/web_refresh.h"
#include "info/update_checker.h"
#include "info/update_page.h"
#include "info/url_opener.h"
#include "map/log_paths.h"
#include "propagation/es_engine.h"
#include "sources/cluster_list.h"
#include "sources/connection_clock.h"
#include "sources/feed_presets.h"
#include "sources/page_fetcher.h"
#include "sources/pskreporter_client.h"
#include "sources/pskreporter_keeper.h"
#include "sources/spot_file_replay.h"
#include "sources/spot_recorder.h"
#include "sources/telnet_keeper.h"
#include "sources/telnet_session.h"
#include "sources/web_cluster_page.h"
#include "ui/alert_sound.h"
#include "ui/desktop_notifier.h"
#include "ui/main_window.h"
#include "ui/message_presenter.h"
#include "ui/setup_dialog.h"
#include "ui/telnet_console.h"

namespace velkaro {

inline constexpr char DebugFileName[] = "Telnet_Debug_Datei.txt";

// The replay's file dialog; the chosen file, or an empty text when none was chosen.
struct FileDialogRequest {
    QString Title;
    QString Filter; // Qt's form: "description (patterns);;..."
    QString Folder;
};
using FileChooser = std::function<QString(const FileDialogRequest&)>;

// What the program runs with: main() gives the built-in values, tests their own.
struct ProgramEnvironment {
    std::filesystem::path Folder;      // holds the settings, the cluster list and the debug file
    std::filesystem::path SpotsFolder; // the spot recordings
    SettingsDefaults Defaults;
    PresetNodes Presets;
    std::string DefaultFeedUrl;          // the web source when the settings name none
    std::vector<FeedPreset> FeedPresets; // what the setup dialog offers
    std::string OptionText;              // the source option of the command line
    velkaro::UpdatePage UpdatePage;      // no address: no update check
};

// What the program asks of its surroundings.
struct ProgramHooks {
    MessagePresenter* Presenter = nullptr;
    FileChooser ChooseFile;
    std::function<void()> EndProgram;                   // the process is to end
    std::function<void(QWidget& mainWindow)> OpenAbout; // none: the About command does nothing
    UrlOpener* Urls = nullptr; // opens the download page; none: the system's default programs
    std::function<std::chrono::sys_seconds()> Now;  // the UTC time; none: the system clock
    std::optional<QDBusConnection> NotificationBus; // none: the user's session bus
    std::function<void()> PlayAlertSound;           // none: the program's own sound
    // The time the connections' waits are measured in; its UTC defaults to Now.
    ConnectionClock Connections;
};

// Responsible for the program as a whole: start-up, the switch between the spot sources,
// the setup dialog's Save, the console's buttons and the end. It owns the spot log, the
// windows and the sources and wires the ones to the others: the sources report what
// happens, the windows show it and report what the user does.
class Program {
public:
    Program(ProgramEnvironment environment, ProgramHooks hooks);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up: settings (with the first-run prompts), command line, window, source. The
    // console's Connect runs it again.
    void Start();
    // EXIT, and the main window closed in any other way.
    void End();
    // Stores the position and tab, closes the windows and ends the program; only once.
    void SavePositionAndExit();
    void OpenSetupDialog();
    void OpenAbout();
    void OpenConsole();
    // Stops the source running now, arranges the window for the mode and starts its source.
    void SwitchTo(SourceMode mode);

    bool Ended() const { return ended_; }
    SourceMode Mode() const { return mode_; }
    const Settings& CurrentSettings() const { return settings_; }

    MainWindow& Window() { return window_; }
    SetupDialog& Setup() { return setup_; }
    TelnetConsole& Console() { return console_; }
    const SpotLog& Log() const { return log_; }
    const LiveSpotProcessor& LiveSpots() const { return live_; }
    const TelnetSession& Telnet() const { return telnet_; }
    const TelnetKeeper& Keeper() const { return keeper_; }
    const SpotFileReplay& Replay() const { return replay_; }
    const SpotRecorder& Recorder() const { return recorder_; }
    const WebRefreshCycle& WebCycle() const { return web_; }
    const DesktopNotifier& Notifier() const { return notifier_; }
    const PskReporterClient& PskReporter() const { return pskClient_; }
    const PskReporterKeeper& PskReporterConnection() const { return pskKeeper_; }
    // The one-second tick that counts down to the web page's refresh.
    bool RefreshTimerRunning() const { return refreshTimer_.isActive(); }

private:
    enum class Loaded { Read, Created, Ended };
    // The PSKreporter settings as Save writes them; empty: not written.
    struct PskReporterChoice {
        std::string Use;
        std::string Host;
        std::string Port;
        std::string Bands;
    };

    void ConnectSignals();
    std::chrono::sys_seconds Now() const;
    void ShowLiveSpot(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt = std::nullopt);
    void SpotReceived(const LogLine& line);
    void ShowTelnetSpot(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt);
    std::chrono::sys_seconds ReplayArrival(const std::string& line,
                                           const std::optional<std::chrono::sys_seconds>& recorded);
    void ShowTelnetStatus();
    void ShowWebStage(WebRefreshStage stage, const std::string& failure);
    void ShowWebStatus(const StatusLook& look);
    std::string FeedUrl() const;
    std::chrono::seconds WebRefreshInterval() const;
    void ShowConnectionFailure(const QString& reason);

    // The settings load with its messages; a cancelled call-sign prompt ends the program.
    Loaded LoadSettings();
    Loaded CreateSettingsFile();
    void ShowSettingsInDialog();
    void ReportWriteFailure(const std::optional<WriteFailure>& failure, bool atExit = false);
    void EndAfterCancelledCall();
    void ApplyCommandLine();
    void StopSources();
    TelnetSettings Node() const;

    void PrepareSetupDialog(bool show);
    void LoadClusterList();
    void MarkCurrentCluster(bool marked);
    void ClusterRowClicked(int row);
    // Add, Change and Remove: the list file changed, written back and read again.
    void EditClusterList(const std::function<bool(ClusterListEditor&)>& change, bool checkFields);
    std::vector<TelnetSettings> NodesToConnect() const;
    void SetupSave();
    void StatusClicked();

    QString ChooseReplayFile();
    void ReplaySpotFile();
    void LoadDebugFile();
    void ShowReplayProgress(qint64 done, qint64 total);
    // Finished reading, or stopped because the file could not be read.
    void ReplayEnded(bool finished);
    void ConsoleConnect();
    void SaveDebugFile();

    void ConnectEs();
    void ShowEsSettingsInDialog();
    void WriteSetting(const SettingKey& key, const std::string& value);
    void ResetEngine();
    // tell: the user hears of its alerts (not while the engine takes the tabs' spots anew).
    void FeedEngine(const LogLine& line, bool tell);
    void EsClockTick();
    void TellEsEvents(const std::vector<EsEvent>& events);
    void ShowEsState();
    void ShowCloudOnMap(int cloudId);
    void ConnectPskReporter();
    // The broker and bands of the settings, the defaults where they name none.
    PskReporterFeed PskReporterFeedOf() const;
    void StartPskReporter();
    void ShowPskReporterStatus();
    void ShowPskReporterFailure(const QString& reason);
    void ShowPskReporterSettings();
    // The setup group's choice, checked; nothing, after a message, when it cannot be saved.
    std::optional<PskReporterChoice> CheckedPskReporterChoice();

    void ConnectRecording();
    // The recording switch and the replay's pace as the settings have them.
    void ShowRecordingSettings();
    void RecordSpot(const LogLine& line);
    void ChooseReplaySpeed(ReplaySpeed speed);

    void ConnectMap();
    // The log or the own station changed: the map is drawn anew when it is in view.
    void MapChanged();
    void RedrawMap();

    ProgramEnvironment environment_;
    MessagePresenter& presenter_;
    FileChooser chooseFile_;
    std::function<void()> endProgram_;
    std::function<void(QWidget&)> openAbout_;
    std::function<std::chrono::sys_seconds()> now_;
    DesktopUrlOpener systemUrls_;
    UrlOpener& urls_;

    Settings settings_;
    SettingsStore store_;
    SpotAnalyser analyser_;
    // The log before the windows that show it: it goes after them.
    SpotLog log_;
    LiveSpotProcessor live_;
    SpotRecorder recorder_;

    MainWindow window_;
    SetupDialog setup_;
    TelnetConsole console_;

    TelnetSession telnet_;
    TelnetKeeper keeper_;
    std::optional<std::chrono::sys_seconds> lastTelnetSpot_;
    StatusLook shownTelnetStatus_;
    SpotFileReplay replay_;
    PageFetcher fetcher_;
    WebClusterPage webPage_;
    WebRefreshCycle web_;
    QTimer refreshTimer_;
    PskReporterClient pskClient_;
    PskReporterKeeper pskKeeper_;
    UpdateChecker updates_;
    std::optional<EsEngine> engine_;
    QTimer esClock_;
    QTimer esView_;
    DesktopNotifier notifier_;
    AlertSound sound_;
    std::function<void()> playAlertSound_;
    std::optional<int> mapCloud_; // the cloud to select on the map once it is drawn
    LogPaths mapPaths_;
    QTimer mapTimer_;
    bool mapStale_ = true;

    SourceMode mode_ = SourceMode::Telnet;
    std::string replayFileName_; // the file being replayed, for the status line
    // The arrival times of replayed lines without one of their own: their HHMMZ on the day
    // the replay started, as velkaro-analyse reads them.
    ArrivalClock replayClock_{std::chrono::sys_days{}};
    QString chosenReplayFile_;           // chosen before the switch to the replay, which then takes it
    std::optional<SourceMode> arranged_; // the mode the window and the sources are set up for
    bool firstRun_ = false;
    std::string callAtDialogOpen_;
    std::size_t currentClusterIndex_ = 0; // 0: no entry has matched yet
    bool ended_ = false;
    // A write failed: what is in memory has not reached the file, and a read would lose it.
    bool unsavedSettings_ = false;
    bool writeFailureShown_ = false;
    bool keepSettingsFile_ = false; // the first run was cancelled over an old file
};

} // namespace velkaro
