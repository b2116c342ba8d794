#include "app/program.h"

#include <QCheckBox>

#include "config/settings_keys.h"
#include "sources/cluster_spot_line.h"

// The recording of the spots received, and the pace recorded files are replayed at.
namespace velkaro {

void Program::ConnectRecording() {
    RecordingGroup& group = setup_.Recording();
    group.ShowFolder(QString::fromStdString(recorder_.Folder().string()));
    QObject::connect(&group, &RecordingGroup::recordSpotsChanged, &group, [this, &group] {
        settings_.SpotRecording = group.RecordSpots() ? "on" : "off";
        recorder_.SetOn(group.RecordSpots());
        WriteSetting(SettingKeys::SpotRecording, settings_.SpotRecording);
    });
    QObject::connect(&window_, &MainWindow::replaySpeedChosen, &window_,
                     [this](ReplaySpeed speed) { ChooseReplaySpeed(speed); });
    QObject::connect(&window_, &MainWindow::replayFileRequested, &window_, [this] { LoadDebugFile(); });
}

void Program::ShowRecordingSettings() {
    const bool on = StoredSwitchOn(settings_.SpotRecording);
    recorder_.SetOn(on);
    setup_.Recording().SetRecordSpots(on);
    const ReplaySpeed speed = ParseReplaySpeed(settings_.ReplaySpeed).value_or(ReplaySpeed::AtOnce);
    replay_.SetSpeed(speed);
    window_.ShowReplaySpeed(speed);
}

void Program::ChooseReplaySpeed(ReplaySpeed speed) {
    replay_.SetSpeed(speed);
    settings_.ReplaySpeed = ReplaySpeedText(speed);
    WriteSetting(SettingKeys::ReplaySpeed, settings_.ReplaySpeed);
}

void Program::RecordSpot(const LogLine& line) {
    // A replayed file is a recording already.
    if (mode_ == SourceMode::File || !recorder_.On()) return;
    // A web spot is recorded as the cluster line it stands for, so that the file replays through
    // the file source, which reads cluster lines, into the same spot; of a comment longer than the
    // telnet layout's, the first 30 characters (with the locators) are kept.
    const std::optional<std::string> received = line.Kind == LineKind::WebSpot
                                                    ? ClusterLineOfWebLine(line.Received())
                                                    : std::optional<std::string>(line.Received());
    if (!received) return;
    const std::optional<std::string> failure = recorder_.Record(*received, line.ArrivalUtc);
    if (!failure) return;
    // Told after the spot has been handled: the box runs the event loop.
    QMetaObject::invokeMethod(
        &window_,
        [this, text = *failure] {
            presenter_.ShowMessage({text, "Attention!", MessageIcon::Exclamation, MessageButtons::Ok});
        },
        Qt::QueuedConnection);
}

} // namespace velkaro
