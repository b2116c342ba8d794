#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "analysis/spot_analyser.h"
#include "config/command_line.h"
#include "config/settings.h"
#include "display/live_spot_processor.h"
#include "display/setup_dialog_opener.h"
#include "display/web_refresh.h"
#include "info/update_checker.h"
#include "info/update_page.h"
#include "info/update_switch.h"
#include "info/url_opener.h"
#include "sources/page_fetcher.h"
#include "sources/qt_event_loop.h"
#include "sources/refresh_timer.h"
#include "sources/spot_file_replay.h"
#include "sources/telnet_chunk_processor.h"
#include "sources/telnet_session.h"
#include "sources/web_cluster_page.h"
#include "ui/about_window_opener.h"
#include "ui/main_window.h"
#include "ui/setup_dialog.h"
#include "ui/telnet_console.h"

namespace velkaro {

inline constexpr char WebMode[] = "WEBCLUSTER";
inline constexpr char TelnetMode[] = "TELNETCLUSTER";
inline constexpr char FileMode[] = "FILE";
inline constexpr char DebugFileName[] = "Telnet_Debug_Datei.txt";
inline constexpr int TelnetFontSize = 10; // the panes' points in the telnet and file modes

// The replay's file dialog; the chosen file, or an empty text when none was chosen.
struct FileDialogRequest {
    QString Title;
    QString Filter; // Qt's form: "description (patterns);;..."
    QString Folder;
};
using FileChooser = std::function<QString(const FileDialogRequest&)>;

// What the program runs with: main() gives the built-in values, tests their own.
struct ProgramEnvironment {
    std::filesystem::path Folder; // holds the settings, the cluster list and the debug file
    SettingsDefaults Defaults;
    PresetNodes Presets;
    std::string WebClusterUrl;
    std::string ComputerName;
    std::vector<std::string> DeveloperMachines;
    std::string OptionText;         // the source option of the command line
    velkaro::UpdatePage UpdatePage; // no address: no update check
};

// What the program asks of its surroundings.
struct ProgramHooks {
    MessagePresenter* Presenter = nullptr;
    FileChooser ChooseFile;
    std::function<void()> EndProgram; // the process is to end
    AboutWindowOpener* About = nullptr;
    UrlOpener* Urls = nullptr; // opens the download page; none: the system's default programs
};

// Responsible for the program as a whole: start-up, the switch between the spot sources,
// the setup dialog's Save, the console's buttons and the end. It owns the windows and the
// sources and wires the ones to the others; the windows only report what the user does.
class Program : public SetupDialogOpener, public AnalysisListener, public UpdateSwitchWriter {
public:
    Program(ProgramEnvironment environment, ProgramHooks hooks);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up: settings (with the first-run prompts), command line, window, source. The
    // console's Connect runs it again.
    void FormLoad();
    // EXIT, and the main window closed in any other way.
    void CommandEndClick();
    // Stores the position and tab, closes the windows and ends the program; only once.
    void SavePositionAndExit();
    // The Setup menu command.
    void OpenSetupDialog() override;
    void OwnLocatorInvalid(std::string_view ownLocator) override;
    // The update check box writes its state into the settings at once.
    void WriteUpdateSwitch(std::string_view value) override;

    bool Ended() const { return ended_; }
    const std::string& SourceMode() const { return sourceMode_; }
    const Settings& CurrentSettings() const { return settings_; }

    MainWindow& Window() { return window_; }
    SetupDialog& Setup() { return setup_; }
    TelnetConsole& Console() { return console_; }
    const TelnetSession& Telnet() const { return telnet_; }
    const SpotFileReplay& Replay() const { return replay_; }
    const WebRefreshCycle& WebCycle() const { return web_; }
    const RefreshTimer& Timer() const { return timer_; }

private:
    enum class Loaded { Read, Created, Ended };

    void Connect();
    // The settings load with its messages; a cancelled call-sign prompt ends the program.
    Loaded LoadSettings();
    void ShowSettingsInDialog();
    void ShowOwnStation();
    void ReportWriteFailure(const std::optional<WriteFailure>& failure, bool atExit = false);
    void EndAfterCancelledCall();
    void ApplyCommandLine();

    void RestoreAndShowMainWindow();
    void SetUpMainWindow();
    void ApplySourceModeLayout(bool setUp, int tab);
    void StartSource();
    void StopSources();
    TelnetSettings CurrentTelnetSettings() const;
    std::string ListenCaption() const;

    void PrepareSetupDialog(bool show);
    void LoadClusterList();
    void MarkCurrentCluster(bool marked);
    void ClusterRowClicked(int row);
    void SetupSave();
    void SaveFileBranch(const std::string& callInUse);
    void SetupExit();
    void AboutClick();

    void ReplaySpotFile();
    void ReplayFinished();
    void ConsoleLoadDebugFile();
    void ConsoleWriteDebugFile();

    ProgramEnvironment environment_;
    MessagePresenter& presenter_;
    FileChooser chooseFile_;
    std::function<void()> endProgram_;
    AboutWindowOpener* about_;
    DesktopUrlOpener systemUrls_;
    UrlOpener& urls_;

    // The windows first: the sources write into them until they go.
    MainWindow window_;
    SetupDialog setup_;
    TelnetConsole console_;

    Settings settings_;
    SettingsStore store_;
    SpotAnalyser analyser_;
    LiveSpotProcessor live_;
    TelnetChunkProcessor chunks_;
    TelnetSession telnet_;
    SpotFileReplay replay_;
    PageFetcher fetcher_;
    WebClusterPage webPage_;
    RefreshTimer timer_;
    QtEventLoop eventLoop_;
    WebRefreshCycle web_;
    UpdateChecker updates_;

    std::string sourceMode_;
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
