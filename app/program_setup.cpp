#include "app/program.h"

#include "analysis/text.h"
#include "config/own_station.h"
#include "sources/cluster_list.h"
#include "sources/telnet_status.h"
#include "ui/widget_look.h"

// The setup dialog: opening, the cluster list, Save with its switch between the sources.
namespace velkaro {

namespace {

const QColor MarkedColour(0, 0, 255);
const QColor UnmarkedColour(0, 0, 0);
constexpr int ListColumns = 3;

} // namespace

void Program::OpenSetupDialog() {
    PrepareSetupDialog(true);
}

void Program::PrepareSetupDialog(bool show) {
    callAtDialogOpen_ = settings_.OwnCall;
    timer_.SetEnabled(false);
    // Edits left from an exit without saving give way to the stored settings.
    if (LoadSettings() == Loaded::Ended) return;
    CentreOn(setup_, window_);
    const std::string mode = AsciiUpper(sourceMode_);
    if (mode == TelnetMode)
        LoadClusterList();
    else if (mode == WebMode)
        setup_.SetClusterListVisible(false);
    MarkCurrentCluster(true);
    setup_.ShowUnchangedLook();
    if (show) {
        setup_.show();
        setup_.raise();
        setup_.activateWindow();
    }
    if (mode == WebMode) timer_.SetEnabled(true);
}

void Program::LoadClusterList() {
    const auto entries = ReadClusterListFile(environment_.Folder / ClusterListFileName);
    if (!entries) return; // the list keeps what it shows
    setup_.FillClusterList(*entries);
    if (const auto index = MatchingClusterIndex(*entries, settings_.Telnet_Call))
        currentClusterIndex_ = *index;
}

void Program::MarkCurrentCluster(bool marked) {
    for (int column = 1; column <= ListColumns; ++column)
        setup_.MarkListRow(marked ? MarkedColour : UnmarkedColour, column,
                           static_cast<int>(currentClusterIndex_), marked);
}

void Program::ClusterRowClicked(int row) {
    const ClusterListEntry entry = setup_.ListRow(row);
    const ClusterChoice choice = ChooseCluster(entry.Name, entry.Host, entry.Port);
    settings_.Telnet_Call = choice.Telnet_Call;
    settings_.Telnet_Host = choice.Telnet_Host;
    settings_.Telnet_Port = choice.Telnet_Port;
    MarkCurrentCluster(false);
    setup_.ShowChangedLook();
}

void Program::SetupExit() {
    setup_.SetSaveEnabled(false);
}

void Program::SetupSave() {
    StopSources();
    const auto locator = CheckSetupLocator(setup_.LocatorText(), presenter_);
    if (!locator) {
        // The sources stay stopped until a Save succeeds.
        setup_.SetLocatorText("");
        return;
    }
    settings_.OwnLocator = *locator;
    analyser_.SetOwnLocator(*locator);
    // The call sign in use until now: the file replay keeps it.
    const std::string callInUse = settings_.OwnCall;
    const auto call =
        CheckSetupCall(setup_.CallText(), callAtDialogOpen_, environment_.Defaults.DefaultCallAnswer,
                       environment_.Defaults.MakerCallCode, presenter_);
    if (!call) {
        EndAfterCancelledCall();
        return;
    }
    settings_.OwnCall = *call;
    setup_.SetCallText(*call);

    const std::string previousMode = AsciiUpper(sourceMode_);
    const std::string upperCall = AsciiUpper(*call);
    if (upperCall == "!FILE!") {
        SaveFileBranch(callInUse);
        return;
    }
    sourceMode_ = upperCall == "!NOCALL!" ? WebMode : TelnetMode;

    const SetupDialogValues values{setup_.CallText(), setup_.LocatorText(), setup_.AutoUpdateChecked()};
    settings_.UpdateCheck = values.UpdateCheckChecked ? "on" : "off";
    const auto failure = store_.WriteAllSettings(settings_, values, window_.Position());
    unsavedSettings_ = failure.has_value();
    ReportWriteFailure(failure);
    if (LoadSettings() == Loaded::Ended) return;
    setup_.SetSaveEnabled(false);
    setup_.hide();
    ShowOwnStation();
    webPage_.SetWebNothingNew(false);
    webPage_.ForgetLastWebPage();

    TabPanes& panes = window_.Panes();
    if (sourceMode_ == WebMode) {
        console_.hide();
        analyser_.SelectColumnTable(WebMode);
        SetPaneFontSize(panes, WebFontSize);
        ClearAllPanes(panes);
        window_.StatusLabel().SetCaption(ListenCaption());
        window_.StatusLabel().SetBackground(StatusYellow);
        window_.StatusLabel().SetVisible(true);
        // The next tick, about a second from now, refreshes.
        web_.SetRefreshTickCount(RefreshTicks);
        timer_.SetEnabled(true);
        return;
    }
    analyser_.SelectColumnTable(TelnetMode);
    window_.StatusLabel().SetCaption(TryingToConnectCaption(CurrentTelnetSettings()));
    window_.StatusLabel().SetBackground(StatusWhite);
    timer_.SetEnabled(false);
    SetPaneFontSize(panes, TelnetFontSize);
    if (previousMode == WebMode || previousMode == FileMode) {
        console_.show();
        ClearAllPanes(panes);
    }
    telnet_.ConnectTelnetCluster(CurrentTelnetSettings());
}

void Program::SaveFileBranch(const std::string& callInUse) {
    sourceMode_ = FileMode;
    // "!FILE!" only chooses the replay: the user's call sign stays, in memory and in the file,
    // so that the next start logs in with it and not with someone else's.
    settings_.OwnCall = callInUse;
    setup_.hide();
    analyser_.SelectColumnTable(FileMode);
    SetPaneFontSize(window_.Panes(), TelnetFontSize);
    ClearAllPanes(window_.Panes());
    // No connection is kept in this mode: the status line would tell of one that is gone.
    window_.ResetStatusLine();
    ReplaySpotFile();
}

} // namespace velkaro
