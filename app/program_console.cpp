#include "app/program.h"

#include "app/status_line.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include <QFileInfo>
#include <QPushButton>

#include "analysis/fields.h"
#include "display/line_preparation.h"

// The telnet console's buttons and the file replay.
namespace velkaro {

namespace {

const QString ReplayDialogTitle = QStringLiteral("Select the File...");
const QString ReplayDialogFilter = QStringLiteral("Spot files (*.txt *.log);;All files (*)");

} // namespace

QString Program::ChooseReplayFile() {
    if (!chooseFile_) return {};
    return chooseFile_(
        {ReplayDialogTitle, ReplayDialogFilter, QString::fromStdString(environment_.Folder.string())});
}

void Program::ReplaySpotFile() {
    const QString path =
        chosenReplayFile_.isEmpty() ? ChooseReplayFile() : std::exchange(chosenReplayFile_, {});
    if (path.isEmpty()) return; // no file chosen
    console_.LoadDebugFileButton().setEnabled(false);
    replayFileName_ = QFileInfo(path).fileName().toStdString();
    replayClock_ = ArrivalClock(std::chrono::floor<std::chrono::days>(Now()));
    const StatusLook look = ReplayStatus(replayFileName_, 0, 1, 0);
    window_.ShowStatus(look.Text, look.Background);
    replay_.ReplaySpotFile(path);
}

std::chrono::sys_seconds Program::ReplayArrival(const std::string& line,
                                                const std::optional<std::chrono::sys_seconds>& recorded) {
    // Only a spot line has a time field of its own.
    const std::string prepared = !recorded && IsTelnetSpotLine(line) ? PrepareLiveLine(line) : std::string();
    return replayClock_.ArrivalOf(recorded, CutField(prepared, ColumnOf(TelnetColumns, Field::SpotTime)));
}

void Program::ShowReplayProgress(qint64 done, qint64 total) {
    window_.ShowReplayProgress(done, total);
    const std::optional<std::chrono::sys_seconds> reached = replay_.ReplayTime();
    const StatusLook look = reached ? PacedReplayStatus(replayFileName_, SpeedFactor(replay_.Speed()),
                                                        *reached, replay_.SpotsReplayed())
                                    : ReplayStatus(replayFileName_, done, total, replay_.SpotsReplayed());
    window_.ShowStatus(look.Text, look.Background);
}

// The file first: a cancelled choice leaves the running source as it was.
void Program::LoadDebugFile() {
    chosenReplayFile_ = ChooseReplayFile();
    if (chosenReplayFile_.isEmpty()) return;
    SwitchTo(SourceMode::File);
}

void Program::ReplayEnded(bool finished) {
    window_.HideReplayProgress();
    console_.LoadDebugFileButton().setEnabled(true);
    const StatusLook look = finished ? ReplayFinishedStatus(replayFileName_, replay_.SpotsReplayed())
                                     : ReplayFailedStatus(replayFileName_);
    window_.ShowStatus(look.Text, look.Background);
}

void Program::ConsoleConnect() {
    if (mode_ != SourceMode::Web) mode_ = SourceMode::Telnet;
    Start();
}

void Program::SaveDebugFile() {
    const std::filesystem::path file = environment_.Folder / DebugFileName;
    std::string bytes;
    for (const std::string& chunk : telnet_.ChunkLog().Entries())
        bytes += chunk + "\r\n";
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "write error";
        presenter_.ShowMessage(
            Message{"The debug file '" + file.string() + "' could not be written (" + reason + ").",
                    "Attention!", MessageIcon::Exclamation, MessageButtons::Ok});
    }
}

} // namespace velkaro
