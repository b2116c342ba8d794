/*
 * Feeds a recorded file to the replay and appends the telnet chunk log to a file in the program's
 * folder. ConsoleLoadDebugFile switches to file mode and silences the web refresh before it hands
 * over to ReplaySpotFile, which the setup dialog's Save also uses. The load button stays disabled
 * while a replay runs, and ReplayFinished enables it again.
 */
#include "app/program.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <QPushButton>

// The telnet console's buttons and the file replay.
namespace velkaro {

namespace {

const QString ReplayDialogTitle = QStringLiteral("Select the File...");
// The recorded-file filter ("E-skip files (*.txt, *.txt)|*.txt;*.txt|all files (*.*)|*.*")
// as Qt writes it: Qt takes the patterns from the parentheses.
const QString ReplayDialogFilter = QStringLiteral("E-skip files (*.txt, *.txt);;all files (*.*)");

} // namespace

void Program::ReplaySpotFile() {
    const QString path = chooseFile_ ? chooseFile_({ReplayDialogTitle, ReplayDialogFilter,
                                                    QString::fromStdString(environment_.Folder.string())})
                                     : QString();
    replay_.ReplaySpotFile(path);
    if (replay_.Running()) console_.LoadDebugFileButton().setEnabled(false);
}

void Program::ReplayFinished() {
    window_.HideReplayProgress();
    console_.LoadDebugFileButton().setEnabled(true);
}

void Program::ConsoleLoadDebugFile() {
    console_.LoadDebugFileButton().setEnabled(false);
    sourceMode_ = FileMode;
    timer_.SetEnabled(false);
    web_.Stop();
    window_.ActivityLabel().SetVisible(false);
    // Recorded lines are telnet lines, whatever the mode was.
    analyser_.SelectColumnTable(FileMode);
    ReplaySpotFile();
    // With no replay running there is no end to wait for, so the button is freed here.
    if (!replay_.Running()) console_.LoadDebugFileButton().setEnabled(true);
}

void Program::ConsoleWriteDebugFile() {
    const std::filesystem::path file = environment_.Folder / DebugFileName;
    std::string bytes;
    for (const std::string& chunk : telnet_.ChunkLog().Entries())
        bytes += chunk + "\r\n";
    // Cleared so that a stale value from an earlier call is not reported as the reason; if it
    // stays 0, the text is "write error".
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk still shows in the test below.
    out.close();
    if (!out) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "write error";
        presenter_.ShowMessage(
            Message{"The debug file '" + file.string() + "' could not be written (" + reason + ").",
                    "Attention!", MessageIcon::Exclamation, MessageButtons::Ok});
    }
}

} // namespace velkaro
