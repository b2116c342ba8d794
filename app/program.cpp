/*
 * Ties the windows, settings and spot sources together and runs the program from start to exit.
 * The constructor connects signals to methods; FormLoad then loads the settings, settles the
 * source mode and starts the matching source, and Connect runs it again for a new connection.
 * sourceMode_ steers layout, timer and source throughout. unsavedSettings_ records that memory is
 * ahead of the settings file, and ended_ turns later start and end requests into no-ops once the
 * exit has begun.
 */
#include "app/program.h"

#include <filesystem>
#include <system_error>

#include <QUrl>

#include "analysis/text.h"
#include "config/built_in_values.h"
#include "sources/telnet_status.h"
#include "ui/widget_look.h"

namespace velkaro {

// Many members receive references to others, and C++ initialises them in the order the class
// declares them, not in the order of this list, so moving a declaration can break the wiring.
// hooks.Presenter must not be null; a null Urls falls back to systemUrls_, and with a null About
// no About window opens.
Program::Program(ProgramEnvironment environment, ProgramHooks hooks)
    : environment_(std::move(environment)), presenter_(*hooks.Presenter),
      chooseFile_(std::move(hooks.ChooseFile)), endProgram_(std::move(hooks.EndProgram)), about_(hooks.About),
      urls_(hooks.Urls ? *hooks.Urls : systemUrls_), setup_(&window_),
      store_(environment_.Folder / SettingsFileName, environment_.Defaults, presenter_),
      analyser_(TelnetColumns, "", this), live_(window_.Panes(), analyser_, window_.ActivityLabel()),
      chunks_(live_, window_.Panes(), window_.StatusLabel(), window_.ActivityLabel(), console_),
      telnet_(chunks_, window_.StatusLabel(), console_, presenter_), replay_(chunks_, presenter_),
      fetcher_(window_.ActivityLabel(), presenter_),
      webPage_(fetcher_, QUrl(QString::fromStdString(environment_.WebClusterUrl)), window_.Panes(),
               window_.ActivityLabel()),
      web_(window_.Panes(), analyser_, window_.ActivityLabel(), presenter_, webPage_, timer_, eventLoop_),
      updates_(environment_.UpdatePage, window_.ActivityLabel(), presenter_, urls_, *this) {
    QObject::connect(&window_, &MainWindow::setupRequested, &window_, [this] { OpenSetupDialog(); });
    QObject::connect(&window_, &MainWindow::aboutRequested, &window_, [this] { AboutClick(); });
    QObject::connect(&window_, &MainWindow::endRequested, &window_, [this] { CommandEndClick(); });
    QObject::connect(&window_, &MainWindow::statusClicked, &window_,
                     [this] { web_.StatusLabelClicked(sourceMode_, telnet_.TelnetConnected(), *this); });
    QObject::connect(&timer_, &RefreshTimer::ticked, &window_, [this] { web_.TimerTick(); });

    QObject::connect(&setup_, &SetupDialog::saveClicked, &setup_, [this] { SetupSave(); });
    QObject::connect(&setup_, &QDialog::rejected, &setup_, [this] { SetupExit(); });
    QObject::connect(&setup_, &SetupDialog::clusterRowClicked, &setup_,
                     [this](int row) { ClusterRowClicked(row); });
    QObject::connect(&setup_, &SetupDialog::autoUpdateClicked, &setup_,
                     [this](bool checked) { updates_.AutoUpdateClicked(checked); });
    QObject::connect(&setup_, &SetupDialog::checkForUpdatesClicked, &setup_,
                     [this] { updates_.CheckForUpdatesClicked(); });

    QObject::connect(&console_, &TelnetConsole::sendClicked, &console_,
                     [this] { telnet_.SendLine(console_.CommandText()); });
    QObject::connect(&console_, &TelnetConsole::writeDebugFileClicked, &console_,
                     [this] { ConsoleWriteDebugFile(); });
    QObject::connect(&console_, &TelnetConsole::loadDebugFileClicked, &console_,
                     [this] { ConsoleLoadDebugFile(); });
    QObject::connect(&console_, &TelnetConsole::connectClicked, &console_, [this] { Connect(); });

    QObject::connect(&replay_, &SpotFileReplay::replayProgress, &window_,
                     [this](qint64 done, qint64 total) { window_.ShowReplayProgress(done, total); });
    QObject::connect(&replay_, &SpotFileReplay::replayFinished, &window_, [this] { ReplayFinished(); });
}

Program::~Program() {
    // Nothing may reach the windows while the sources go.
    StopSources();
}

void Program::FormLoad() {
    if (ended_) return;
    window_.setWindowTitle(QStringLiteral("VELKARO V") +
                           QString::fromStdString(environment_.Defaults.ProgramVersion) +
                           QStringLiteral("      MUF Calculator by QX9ZZV"));
    telnet_.ChunkLog().CutBack();
    chunks_.SpotHistory().CutBack();
    // A later pass keeps the mode already set; only an empty one becomes telnet.
    if (sourceMode_.empty()) sourceMode_ = TelnetMode;
    web_.SetRefreshTickCount(0);
    webPage_.ForgetLastWebPage();
    UseDefaultTelnetNodeIfNone(settings_, environment_.Defaults);

    // The window appears before the settings are loaded, so its place is read from the store and
    // not from settings_.
    RestoreAndShowMainWindow();
    const Loaded loaded = LoadSettings();
    if (loaded == Loaded::Ended) return;
    if (loaded == Loaded::Created) {
        firstRun_ = true;
        // The dialog is made ready with the new settings; it opens at the end of start-up.
        PrepareSetupDialog(false);
        if (ended_) return;
    }

    // The own call doubles as a switch: "!nocall!" in any case selects web mode, "!file!" file
    // mode, and a normal call leaves the mode alone.
    const std::string call = AsciiUpper(settings_.OwnCall);
    if (call == "!NOCALL!")
        sourceMode_ = WebMode;
    else if (call == "!FILE!")
        sourceMode_ = FileMode;
    ShowOwnStation();
    const StoredPlacement placement = StoredPlacementOf(settings_);
    window_.SetSelectedTab(placement.Tab);
    setup_.SetSaveEnabled(false);
    webPage_.SetWebNothingNew(true);
    window_.PlaceAt(placement.TopLeft);
    CentreOn(setup_, window_);

    // Comes after the call was looked at, so that the command line wins, and before the column
    // table, console fields and source, which use the final mode, host and port.
    ApplyCommandLine();
    if (ended_) return;
    analyser_.SelectColumnTable(sourceMode_);
    if (IsDeveloperMachine(environment_.ComputerName, environment_.DeveloperMachines) &&
        AsciiUpper(sourceMode_) == TelnetMode) {
        console_.SetConnectionFields(settings_.Telnet_Host, settings_.Telnet_Port, settings_.OwnCall);
        console_.PrepareMinimised();
        console_.show();
    }
    SetUpMainWindow();
    StartSource();
}

void Program::Connect() {
    if (AsciiUpper(sourceMode_) == WebMode) {
        timer_.SetEnabled(true);
        web_.RefreshWebSpots();
    } else {
        // Outside web mode a connect means telnet, so a running replay is dropped first. FormLoad
        // can still change the mode through the own call or the command line.
        replay_.StopReplay();
        sourceMode_ = TelnetMode;
    }
    FormLoad();
}

Program::Loaded Program::LoadSettings() {
    if (unsavedSettings_) {
        // The file does not hold what is in memory; reading it would lose that.
        ShowSettingsInDialog();
        return Loaded::Read;
    }
    const LoadOutcome outcome = store_.LoadSettings(settings_);
    if (outcome.EndProgram) {
        EndAfterCancelledCall();
        return Loaded::Ended;
    }
    if (outcome.Failure) {
        // From here on memory is the only full copy: later loads skip the file, and the exit tries
        // to write everything.
        unsavedSettings_ = true;
        ReportWriteFailure(outcome.Failure);
    }
    ShowSettingsInDialog();
    return outcome.FirstRun ? Loaded::Created : Loaded::Read;
}

void Program::ShowSettingsInDialog() {
    setup_.SetCallText(settings_.OwnCall);
    setup_.SetLocatorText(settings_.OwnLocator);
    if (const auto checked = UpdateCheckBoxState(settings_.UpdateCheck))
        setup_.SetAutoUpdateChecked(*checked);
    // The analyser starts with an empty locator and keeps its own copy, so each load that does not
    // end the program has to pass the value on.
    analyser_.SetOwnLocator(settings_.OwnLocator);
}

void Program::ShowOwnStation() {
    window_.OwnCallLabel().SetCaption("CALL " + settings_.OwnCall);
    window_.OwnCallLabel().SetVisible(true);
    window_.OwnLocatorLabel().SetCaption("LOC " + settings_.OwnLocator);
    window_.OwnLocatorLabel().SetVisible(true);
}

void Program::ReportWriteFailure(const std::optional<WriteFailure>& failure, bool atExit) {
    if (!failure) return;
    // On the way out the user has been told already if the file could not be written before.
    if (atExit && writeFailureShown_) return;
    writeFailureShown_ = true;
    presenter_.ShowMessage(WriteFailureMessage(*failure));
}

void Program::EndAfterCancelledCall() {
    // A file there is one the answers were to replace (outdated, or not readable as settings):
    // it stays exactly as it was, rather than being rewritten with a position in it.
    std::error_code error;
    // The error_code overload does not throw; if the test fails, the file counts as absent. The
    // flag has to be set before SavePositionAndExit, which reads it.
    keepSettingsFile_ = std::filesystem::exists(store_.File(), error);
    StopSources();
    SavePositionAndExit();
}

void Program::ApplyCommandLine() {
    // Only values the option sets are taken over. Host and port go into settings_ itself, so
    // WriteAllSettings would receive them too.
    const CommandLineChoice choice = ApplyCommandLineOption(environment_.OptionText, environment_.Presets);
    if (choice.SourceMode) sourceMode_ = *choice.SourceMode;
    if (choice.TelnetHost) settings_.Telnet_Host = *choice.TelnetHost;
    if (choice.TelnetPort) settings_.Telnet_Port = *choice.TelnetPort;
    if (choice.Unknown) presenter_.ShowMessage(*choice.Unknown);
}

void Program::RestoreAndShowMainWindow() {
    window_.ResetStatusLine();
    const StoredPlacement placement = store_.ReadStoredPlacement();
    window_.PlaceAt(placement.TopLeft);
    CentreOn(setup_, window_);
    // false lays out the window without fetching web spots, as the final mode is not settled yet.
    ApplySourceModeLayout(false, placement.Tab);
    window_.ShowNormalAndRaise();
}

void Program::SetUpMainWindow() {
    window_.ResetStatusLine();
    ApplySourceModeLayout(true, StoredPlacementOf(settings_).Tab);
    // The dialog opens by itself in telnet mode only. Clearing firstRun_ below keeps a later
    // Connect from opening it again, unless the settings are created anew.
    if (AsciiUpper(sourceMode_) == TelnetMode && firstRun_) {
        CentreOn(setup_, window_);
        setup_.show();
        setup_.raise();
        setup_.activateWindow();
    }
    firstRun_ = false;
}

void Program::ApplySourceModeLayout(bool setUp, int tab) {
    const std::string mode = AsciiUpper(sourceMode_);
    TabPanes& panes = window_.Panes();
    if (mode == WebMode) {
        SetPaneFontSize(panes, WebFontSize);
        ClearAllPanes(panes);
        window_.StatusLabel().SetCaption(ListenCaption());
        window_.StatusLabel().SetBackground(StatusYellow);
        window_.StatusLabel().SetVisible(true);
        if (setUp) {
            timer_.SetEnabled(true);
            web_.RefreshWebSpots();
        }
        return;
    }
    if (mode != TelnetMode && mode != FileMode) return;
    SetPaneFontSize(panes, TelnetFontSize);
    timer_.SetEnabled(false);
    window_.ActivityLabel().SetVisible(false);
    window_.SetSelectedTab(tab);
    if (mode == FileMode) {
        web_.SetAutoRefreshOff();
        webPage_.SetWebNothingNew(false);
    }
}

void Program::StartSource() {
    // Web mode needs only the timer here, because ApplySourceModeLayout has already asked for the
    // first refresh. An unknown mode starts nothing.
    const std::string mode = AsciiUpper(sourceMode_);
    if (mode == TelnetMode)
        telnet_.ConnectTelnetCluster(CurrentTelnetSettings());
    else if (mode == WebMode)
        timer_.SetEnabled(true);
    else if (mode == FileMode)
        ReplaySpotFile();
}

void Program::StopSources() {
    // The timer goes first, so that no tick asks for a web refresh while the sources are being
    // closed.
    timer_.SetEnabled(false);
    web_.Stop();
    telnet_.CloseTelnet();
    replay_.StopReplay();
}

TelnetSettings Program::CurrentTelnetSettings() const {
    return TelnetSettings{settings_.Telnet_Call, settings_.Telnet_Host, settings_.Telnet_Port,
                          settings_.OwnCall};
}

std::string Program::ListenCaption() const {
    // The scheme and host of the page (and its port, where it has one).
    const QUrl url(QString::fromStdString(environment_.WebClusterUrl));
    return "Listen to " +
           url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
               .toString()
               .toStdString();
}

void Program::CommandEndClick() {
    if (ended_) return;
    StopSources();
    SavePositionAndExit();
}

void Program::SavePositionAndExit() {
    if (ended_) return;
    // Set before anything else, so that a second end request, for instance while the windows
    // close, returns at once.
    ended_ = true;
    StopSources();
    const WindowPosition position = window_.Position();
    if (unsavedSettings_) {
        // The last chance for what never reached the file.
        const SetupDialogValues values{settings_.OwnCall, settings_.OwnLocator,
                                       UpdateCheckBoxState(settings_.UpdateCheck).value_or(true)};
        // A missing or unclear update switch is passed as on. The final true marks the exit, which
        // keeps a failure already reported from being shown twice.
        ReportWriteFailure(store_.WriteAllSettings(settings_, values, position), true);
    } else if (!keepSettingsFile_) {
        ReportWriteFailure(store_.SavePosition(position), true);
    }
    setup_.hide();
    console_.hide();
    window_.AllowClose();
    window_.close();
    // The hook may be empty; it runs last, after the position is handled and the windows are
    // closed.
    if (endProgram_) endProgram_();
}

// The analyser calls this through the listener passed in the constructor. The locator itself is
// ignored; the message names the settings file.
void Program::OwnLocatorInvalid(std::string_view) {
    presenter_.ShowMessage(Message{"Own Locator in " + std::string(SettingsFileName) + " is wrong !",
                                   std::nullopt, MessageIcon::None, MessageButtons::Ok});
}

void Program::WriteUpdateSwitch(std::string_view value) {
    settings_.UpdateCheck = std::string(value);
    const std::optional<WriteFailure> failure = store_.WriteValue("AutoUpdateCheck", "UpdateCheck", value);
    // A file already known to be unwritable has been reported once.
    if (failure && !unsavedSettings_) ReportWriteFailure(failure);
    // Set after the test above, as the other way round the first failure would go unreported. From
    // now on the exit writes all settings, this switch included.
    if (failure) unsavedSettings_ = true;
}

void Program::AboutClick() {
    // No web refresh may start while the About window is being opened; only web mode turns the
    // timer back on.
    timer_.SetEnabled(false);
    if (about_) about_->OpenAboutWindow(window_);
    if (AsciiUpper(sourceMode_) == WebMode) timer_.SetEnabled(true);
}

} // namespace velkaro
