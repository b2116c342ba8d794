#include "sources/spot_file_replay.h"

#include <string_view>

#include <QDir>
#include <QFile>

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
    QFile file(path);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        const QString text = QStringLiteral("The file '%1' can't be read: %2.")
                                 .arg(QDir::toNativeSeparators(path), file.errorString());
        presenter_.ShowMessage(
            {text.toStdString(), "Attention!", MessageIcon::Exclamation, MessageButtons::Ok});
        emit replayFinished();
        return;
    }
    if (data.isEmpty()) {
        emit replayProgress(0, 0);
        emit replayFinished();
        return;
    }
    data_ = std::move(data);
    offset_ = 0;
    slice_.start(0);
}

void SpotFileReplay::StopReplay() {
    if (!Running())
        return;
    ++generation_;
    slice_.stop();
    data_.clear();
    offset_ = 0;
    emit replayFinished();
}

void SpotFileReplay::ReplaySlice() {
    if (processor_.Busy()) {
        slice_.start(BusyRetryMs);
        return;
    }
    const unsigned generation = generation_;
    const qsizetype size = data_.size();
    for (int i = 0; i < LinesPerSlice && offset_ < size; ++i) {
        // A line ends at LF, CR LF or CR.
        qsizetype end = offset_;
        while (end < size && data_[end] != '\n' && data_[end] != '\r')
            ++end;
        const std::string_view line(data_.constData() + offset_, static_cast<std::size_t>(end - offset_));
        qsizetype next = end;
        if (next < size)
            next += (data_[next] == '\r' && next + 1 < size && data_[next + 1] == '\n') ? 2 : 1;
        offset_ = next;
        processor_.ProcessRecordedLine(line);
        if (generation != generation_)
            return; // stopped, or replaced by another replay, while the line was handled
    }
    emit replayProgress(offset_, size);
    if (offset_ < size) {
        slice_.start(0);
        return;
    }
    data_.clear();
    offset_ = 0;
    emit replayFinished();
}

} // namespace velkaro
