#include "sources/spot_file_replay.h"

#include <algorithm>
#include <string_view>

#include <QDir>

#include "analysis/arrival_time.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/line_assembler.h"

namespace velkaro {

SpotFileReplay::SpotFileReplay(ReplayPace pace, ConnectionClock clock, QObject* parent)
    : QObject(parent), pace_(pace), clock_(std::move(clock)) {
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
    start_.reset();
    held_.reset();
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
    held_.reset();
}

void SpotFileReplay::SetSpeed(ReplaySpeed speed) {
    if (speed == speed_) return;
    const Steady::time_point now = clock_.SteadyNow();
    // The clock goes on from the time it has reached, at the new pace.
    if (start_ && speed_ != ReplaySpeed::AtOnce && speed != ReplaySpeed::AtOnce) {
        *start_ += (now - startSteady_) * SpeedFactor(speed_);
        startSteady_ = now;
    } else {
        start_.reset();
    }
    speed_ = speed;
    if (Running()) slice_.start(0);
}

std::optional<std::chrono::sys_seconds> SpotFileReplay::ReplayTime() const {
    if (!start_ || speed_ == ReplaySpeed::AtOnce) return std::nullopt;
    return std::chrono::floor<std::chrono::seconds>(*start_ + (clock_.SteadyNow() - startSteady_) *
                                                                  SpeedFactor(speed_));
}

SpotFileReplay::Steady::duration SpotFileReplay::WaitFor(const SpotLine& line) {
    const Steady::duration none = Steady::duration::zero();
    if (speed_ == ReplaySpeed::AtOnce || !line.Arrival) return none;
    const Steady::time_point now = clock_.SteadyNow();
    if (!start_) {
        start_ = *line.Arrival;
        startSteady_ = now;
        return none;
    }
    const Steady::time_point due = startSteady_ + (*line.Arrival - *start_) / SpeedFactor(speed_);
    return std::max(due - now, none);
}

std::optional<SpotFileReplay::SpotLine> SpotFileReplay::SpotLineOf(const QByteArray& bytes) {
    const std::string decoded =
        DecodeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const RecordedLine recorded = SplitArrivalTime(decoded);
    std::string line = RemoveBellPairs(recorded.Line);
    if (!IsTelnetSpotLine(line)) return std::nullopt;
    return SpotLine{std::move(line), recorded.ArrivalTime};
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
    Steady::duration wait = Steady::duration::zero();
    for (int i = 0; i < pace_.LinesPerSlice && sliceBytes < pace_.BytesPerSlice; ++i) {
        if (!held_) {
            const std::optional<QByteArray> bytes = NextLine();
            if (!bytes) break;
            sliceBytes += bytes->size() + 1;
            held_ = SpotLineOf(*bytes);
            if (!held_) continue;
        }
        wait = WaitFor(*held_);
        if (wait > Steady::duration::zero()) break;
        const SpotLine line = std::move(*held_);
        held_.reset();
        ++spots_;
        emit spotLineReplayed(line.Line, line.Arrival);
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
    if (held_) {
        // Woken when the line is due, and at least once a tick to look at the clock again.
        slice_.start(std::min(std::chrono::ceil<std::chrono::milliseconds>(wait), clock_.Tick));
        return;
    }
    if (!file_.atEnd() || offset_ < buffer_.size()) {
        slice_.start(0);
        return;
    }
    Close();
    emit replayFinished();
}

} // namespace velkaro
