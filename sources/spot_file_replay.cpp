#include "sources/spot_file_replay.h"

#include <string_view>

#include <QDir>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/line_assembler.h"

namespace velkaro {

SpotFileReplay::SpotFileReplay(ReplayPace pace, QObject* parent) : QObject(parent), pace_(pace) {
    slice_.setSingleShot(true);
    connect(&slice_, &QTimer::timeout, this, &SpotFileReplay::ReplaySlice);
}

void SpotFileReplay::ReplaySpotFile(const QString& path) {
    StopReplay();
    path_ = path;
    file_.setFileName(path);
    buffer_.clear();
    offset_ = 0;
    readFailed_ = false;
    spots_ = 0;
    blocks_ = 0;
    if (!file_.open(QIODevice::ReadOnly)) {
        emit replayFailed(ReadFailureMessage());
        return;
    }
    total_ = file_.size();
    slice_.start(0);
}

void SpotFileReplay::StopReplay() {
    if (!Running()) return;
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

QString SpotFileReplay::ReadFailureMessage() const {
    return QStringLiteral("The file '%1' can't be read: %2.")
        .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
}

bool SpotFileReplay::ReadMore() {
    buffer_.remove(0, offset_);
    offset_ = 0;
    const QByteArray block = file_.read(pace_.ReadBlockBytes);
    if (block.isEmpty() && !file_.atEnd()) {
        readFailed_ = true;
        return false;
    }
    ++blocks_;
    buffer_ += block;
    return true;
}

std::optional<QByteArray> SpotFileReplay::NextLine() {
    for (;;) {
        qsizetype end = offset_;
        while (end < buffer_.size() && buffer_[end] != '\n' && buffer_[end] != '\r')
            ++end;
        const bool found = end < buffer_.size();
        // A CR that ends what was read may be the first half of a CR LF.
        const bool mayBeCrLf = found && buffer_[end] == '\r' && end + 1 == buffer_.size() && !file_.atEnd();
        if (found && !mayBeCrLf) {
            QByteArray line = buffer_.mid(offset_, end - offset_);
            const bool crLf = buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n';
            offset_ = end + (crLf ? 2 : 1);
            return line;
        }
        if (end - offset_ >= static_cast<qsizetype>(LineAssembler::MaxLineBytes)) {
            QByteArray piece = buffer_.mid(offset_, static_cast<qsizetype>(LineAssembler::MaxLineBytes));
            offset_ += piece.size();
            return piece;
        }
        if (file_.atEnd()) {
            if (offset_ == buffer_.size()) return std::nullopt;
            QByteArray last = buffer_.mid(offset_);
            offset_ = buffer_.size();
            return last;
        }
        if (!ReadMore()) return std::nullopt;
    }
}

qint64 SpotFileReplay::BytesDone() const {
    return file_.pos() - (buffer_.size() - offset_);
}

void SpotFileReplay::ReplaySlice() {
    const unsigned generation = generation_;
    qint64 sliceBytes = 0;
    for (int i = 0; i < pace_.LinesPerSlice && sliceBytes < pace_.BytesPerSlice; ++i) {
        const std::optional<QByteArray> bytes = NextLine();
        if (!bytes) break;
        sliceBytes += bytes->size() + 1;
        // Only spot lines count: the rest of a recording is the node's talk.
        const std::string line = RemoveBellPairs(
            DecodeBytes(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size()))));
        if (!IsTelnetSpotLine(line)) continue;
        ++spots_;
        emit spotLineReplayed(line);
        if (generation != generation_)
            return; // stopped, or replaced by another replay, while the line was handled
    }
    if (readFailed_) {
        const QString message = ReadFailureMessage();
        Close();
        emit replayFailed(message);
        return;
    }
    emit replayProgress(BytesDone(), total_);
    if (generation != generation_) return; // stopped on the progress report
    if (!file_.atEnd() || offset_ < buffer_.size()) {
        slice_.start(0);
        return;
    }
    Close();
    emit replayFinished();
}

} // namespace velkaro
