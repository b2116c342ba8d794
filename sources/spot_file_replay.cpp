/*
 * Reads a file in blocks, cuts it into lines and feeds them to the processor in slices, each
 * started by the single-shot timer slice_. ReplaySlice takes its lines from NextLine, which
 * refills buffer_ through ReadMore, and starts the timer again until nothing is left. An open
 * file_ is what counts as running. Close raises generation_, which tells a slice, after a call
 * that may have led back here, that its replay is over.
 */
#include "sources/spot_file_replay.h"

#include <string_view>

#include <QDir>

#include "sources/line_assembler.h"

namespace velkaro {

SpotFileReplay::SpotFileReplay(TelnetChunkProcessor& processor, MessagePresenter& presenter, QObject* parent)
    : QObject(parent), processor_(processor), presenter_(presenter) {
    slice_.setSingleShot(true);
    connect(&slice_, &QTimer::timeout, this, &SpotFileReplay::ReplaySlice);
}

void SpotFileReplay::ReplaySpotFile(const QString& path) {
    if (path.isEmpty())
        return;
    StopReplay();
    file_.setFileName(path);
    buffer_.clear();
    offset_ = 0;
    readFailed_ = false;
    if (!file_.open(QIODevice::ReadOnly)) {
        ReportReadFailure();
        emit replayFinished();
        return;
    }
    total_ = file_.size();
    // An empty file ends here, without a slice.
    if (file_.atEnd()) {
        Close();
        emit replayProgress(0, 0);
        emit replayFinished();
        return;
    }
    slice_.start(0);
}

void SpotFileReplay::StopReplay() {
    if (!Running())
        return;
    // Closed before the signal, so its receivers already find Running() false.
    Close();
    emit replayFinished();
}

void SpotFileReplay::Close() {
    ++generation_;
    slice_.stop();
    file_.close();
    buffer_.clear();
    offset_ = 0;
}

void SpotFileReplay::ReportReadFailure() {
    const QString text = QStringLiteral("The file '%1' can't be read: %2.")
                             .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
    presenter_.ShowMessage({text.toStdString(), "Attention!", MessageIcon::Exclamation, MessageButtons::Ok});
}

bool SpotFileReplay::ReadMore() {
    // Drops what has been replayed, so the buffer does not grow with the file.
    buffer_.remove(0, offset_);
    offset_ = 0;
    const QByteArray block = file_.read(ReadBlockBytes);
    // An empty block is an error only before the end of the file.
    if (block.isEmpty() && !file_.atEnd()) {
        readFailed_ = true;
        return false;
    }
    buffer_ += block;
    return true;
}

std::optional<QByteArray> SpotFileReplay::NextLine() {
    for (;;) {
        qsizetype end = offset_;
        while (end < buffer_.size() && buffer_[end] != '\n' && buffer_[end] != '\r')
            ++end;
        // With "ab\r" at the end of the buffer, more is read first; otherwise an LF in the next
        // block would count as an extra empty line.
        const bool found = end < buffer_.size();
        // A CR that ends what was read may be the first half of a CR LF.
        const bool mayBeCrLf = found && buffer_[end] == '\r' && end + 1 == buffer_.size() && !file_.atEnd();
        if (found && !mayBeCrLf) {
            QByteArray line = buffer_.mid(offset_, end - offset_);
            const bool crLf = buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n';
            offset_ = end + (crLf ? 2 : 1);
            return line;
        }
        // Without this, a file with no line ends would gather whole in buffer_.
        if (end - offset_ >= static_cast<qsizetype>(LineAssembler::MaxLineBytes)) {
            QByteArray piece = buffer_.mid(offset_, static_cast<qsizetype>(LineAssembler::MaxLineBytes));
            offset_ += piece.size();
            return piece;
        }
        if (file_.atEnd()) {
            if (offset_ == buffer_.size())
                return std::nullopt;
            QByteArray last = buffer_.mid(offset_);
            offset_ = buffer_.size();
            return last;
        }
        if (!ReadMore())
            return std::nullopt;
    }
}

// With 65536 bytes read and 536 of them still waiting in the buffer, 65000 are done.
qint64 SpotFileReplay::BytesDone() const { return file_.pos() - (buffer_.size() - offset_); }

void SpotFileReplay::ReplaySlice() {
    if (processor_.Busy()) {
        slice_.start(BusyRetryMs);
        return;
    }
    const unsigned generation = generation_;
    qint64 sliceBytes = 0;
    for (int i = 0; i < LinesPerSlice && sliceBytes < BytesPerSlice; ++i) {
        const std::optional<QByteArray> line = NextLine();
        if (!line)
            break;
        // The added byte stands for the line end, so empty lines count towards the limit too.
        sliceBytes += line->size() + 1;
        processor_.ProcessRecordedLine(std::string_view(line->constData(), static_cast<std::size_t>(line->size())));
        if (generation != generation_)
            return; // stopped, or replaced by another replay, while the line was handled
    }
    // Checked after the loop, so the lines before the error have been replayed. The message comes
    // before StopReplay because closing the file resets its error text.
    if (readFailed_) {
        ReportReadFailure();
        StopReplay();
        return;
    }
    emit replayProgress(BytesDone(), total_);
    if (generation != generation_)
        return; // stopped on the progress report
    // The end of the file alone is not enough: 300 short lines may fit in one block, and after the
    // first slice 100 of them still wait in the buffer.
    if (!file_.atEnd() || offset_ < buffer_.size()) {
        slice_.start(0);
        return;
    }
    Close();
    emit replayFinished();
}

} // namespace velkaro
