#include "app/program.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include <QPushButton>

// The telnet console's buttons and the file replay.
namespace velkaro {

namespace {

const QString ReplayDialogTitle = QStringLiteral("Select the File...");
// The recorded-file filter ("E-skip files (*.txt, *.txt)|*.txt;*.txt|all files (*.*)|*.*")
// as Qt writes it: Qt takes the patterns from the parentheses.
const QString ReplayDialogFilter = QStringLiteral("E-skip files (*.txt, *.txt);;all files (*.*)");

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
    replay_.ReplaySpotFile(path);
}

// The file first: a cancelled choice leaves the running source as it was.
void Program::LoadDebugFile() {
    chosenReplayFile_ = ChooseReplayFile();
    if (chosenReplayFile_.isEmpty()) return;
    SwitchTo(SourceMode::File);
}

void Program::ReplayEnded() {
    window_.HideReplayProgress();
    console_.LoadDebugFileButton().setEnabled(true);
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
