#include "app/program.h"

#include "app/station_prompts.h"
#include "app/telnet_choices.h"
#include "sources/cluster_list.h"
#include "sources/feed_polling.h"
#include "sources/web_cluster_page.h"
#include "ui/widget_look.h"

// The setup dialog: opening, the cluster list, Save with its switch between the sources.
namespace velkaro {

namespace {

const QColor MarkedColour(0, 0, 255);
const QColor UnmarkedColour(0, 0, 0);
constexpr int ListColumns = 3;
constexpr char FeedUrlRefused[] = "The address of the web spot feed is not correct !";

// A default the file does not name stays unnamed, so that it follows the program's default.
std::string ChosenSetting(const std::string& stored, const std::string& chosen,
                          const std::string& byDefault) {
    return stored.empty() && chosen == byDefault ? std::string() : chosen;
}

} // namespace

void Program::OpenSetupDialog() {
    PrepareSetupDialog(true);
}

void Program::PrepareSetupDialog(bool show) {
    callAtDialogOpen_ = settings_.OwnCall;
    // Edits left from an exit without saving give way to the stored settings.
    if (LoadSettings() == Loaded::Ended) return;
    CentreOn(setup_, window_);
    setup_.ShowNodeProblem("");
    if (mode_ == SourceMode::Telnet || mode_ == SourceMode::PskReporter) {
        setup_.SetClusterListVisible(true);
        LoadClusterList();
    } else if (mode_ == SourceMode::Web) {
        setup_.SetClusterListVisible(false);
    }
    MarkCurrentCluster(true);
    setup_.ShowPageOf(mode_);
    setup_.ShowUnchangedLook();
    if (show) {
        setup_.show();
        setup_.raise();
        setup_.activateWindow();
    }
}

void Program::LoadClusterList() {
    const auto entries = ReadClusterListFile(environment_.Folder / ClusterListFileName);
    if (!entries) return; // the list keeps what it shows
    setup_.FillClusterList(*entries);
    if (const auto index = MatchingClusterIndex(*entries, settings_.TelnetCall))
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
    settings_.TelnetCall = choice.NodeName;
    settings_.TelnetHost = choice.Host;
    settings_.TelnetPort = choice.Port;
    MarkCurrentCluster(false);
    setup_.ShowChangedLook();
}

void Program::EditClusterList(const std::function<bool(ClusterListEditor&)>& change, bool checkFields) {
    const ClusterListEntry fields = setup_.NodeFields();
    if (checkFields) {
        if (const auto problem = ClusterEntryProblem(fields.Name, fields.Host, fields.Port)) {
            setup_.ShowNodeProblem(*problem);
            return;
        }
    }
    const std::filesystem::path file = environment_.Folder / ClusterListFileName;
    std::optional<ClusterListEditor> list = ReadClusterListForEditing(file);
    if (!list) {
        setup_.ShowNodeProblem("The cluster list '" + file.string() + "' could not be read.");
        return;
    }
    if (!change(*list)) {
        setup_.ShowNodeProblem("Choose a node of the list first.");
        return;
    }
    if (!WriteClusterListFile(file, *list)) {
        setup_.ShowNodeProblem("The cluster list '" + file.string() + "' could not be written.");
        return;
    }
    setup_.ShowNodeProblem("");
    LoadClusterList();
    MarkCurrentCluster(true);
}

void Program::SetupSave() {
    // Everything is checked before the running source is touched: a refused entry leaves it
    // running as it was.
    const auto locator = CheckSetupLocator(setup_.LocatorText(), presenter_);
    if (!locator) {
        setup_.SetLocatorText("");
        return;
    }
    const std::string feedUrl = setup_.FeedGroup().Url();
    if (!IsWebFeedUrl(feedUrl)) {
        presenter_.ShowMessage(Message{FeedUrlRefused, "", MessageIcon::Exclamation, MessageButtons::Ok});
        return;
    }
    const std::optional<PskReporterChoice> pskReporter = CheckedPskReporterChoice();
    if (!pskReporter) return;
    const SettingsDefaults& defaults = environment_.Defaults;
    const auto call = CheckSetupCall(setup_.CallText(), callAtDialogOpen_, defaults.DefaultCallAnswer,
                                     defaults.MakerCallCode, presenter_);
    if (!call) {
        EndAfterCancelledCall();
        return;
    }
    settings_.OwnLocator = *locator;
    analyser_.SetOwnLocator(*locator);
    setup_.SetCallText(*call);

    const SourceMode mode = WithPskReporter(SourceModeForCall(*call), setup_.PskReporter().UseChecked());
    if (mode == SourceMode::File) {
        // "!FILE!" only chooses the replay: the user's call sign stays, in memory and in the
        // file, so that the next start logs in with it and not with someone else's.
        setup_.hide();
        SwitchTo(SourceMode::File);
        return;
    }
    settings_.OwnCall = *call;
    // Only what the user changed goes into the file; the rest keeps its default.
    const TelnetDialogValues before = TelnetDialogValuesOf(settings_);
    const TelnetDialogValues telnet = setup_.TelnetValues();
    if (telnet.Failover != before.Failover) settings_.TelnetFailover = telnet.Failover ? "on" : "off";
    if (telnet.GapFill != before.GapFill) settings_.TelnetGapFill = telnet.GapFill ? "on" : "off";
    if (telnet.Commands != before.Commands) settings_.TelnetCommands = telnet.Commands;
    if (telnet.KeepAliveMinutes != before.KeepAliveMinutes)
        settings_.TelnetKeepAliveMinutes = std::to_string(telnet.KeepAliveMinutes);
    const SetupDialogValues values{setup_.CallText(),
                                   setup_.LocatorText(),
                                   setup_.AutoUpdateChecked(),
                                   ChosenSetting(settings_.WebFeedUrl, feedUrl, environment_.DefaultFeedUrl),
                                   ChosenSetting(settings_.WebRefreshSeconds,
                                                 std::to_string(setup_.FeedGroup().RefreshSeconds()),
                                                 std::to_string(DefaultRefreshInterval.count())),
                                   pskReporter->Use,
                                   pskReporter->Host,
                                   pskReporter->Port,
                                   pskReporter->Bands};
    settings_.UpdateCheck = values.UpdateCheckChecked ? "on" : "off";
    const auto failure = store_.WriteAllSettings(settings_, values, window_.Position());
    unsavedSettings_ = failure.has_value();
    ReportWriteFailure(failure);
    if (LoadSettings() == Loaded::Ended) return;
    setup_.SetSaveEnabled(false);
    setup_.hide();
    window_.ShowOwnStation(settings_.OwnCall, settings_.OwnLocator);
    MapChanged();
    webPage_.ForgetLastWebPage();
    if (mode == SourceMode::Web || mode == SourceMode::PskReporter) {
        console_.hide();
    } else if (arranged_ != SourceMode::Telnet) {
        // Coming to a node from another source, its console is at hand, minimised.
        console_.setWindowState(console_.windowState() | Qt::WindowMinimized);
        console_.show();
    }
    SwitchTo(mode);
}

} // namespace velkaro
