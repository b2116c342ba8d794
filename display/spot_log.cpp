#include "display/spot_log.h"

namespace velkaro {

void LogLine::SetTexts(std::string_view received, const Spot& record, std::string_view ownSquare) {
    const std::array<std::string_view, TextCount> texts{
        received,        ownSquare,         record.Spotter,    record.DXCall,    record.Comment,
        record.SpotTime, record.TailField1, record.TailField2, record.RestText,  record.Locator1,
        record.Locator2, record.Mode,       record.MidLocator, record.FarLocator};
    std::size_t length = 0;
    for (const std::string_view text : texts)
        length += text.size();
    texts_.clear();
    texts_.reserve(length);
    for (std::size_t index = 0; index < TextCount; ++index) {
        texts_ += texts[index];
        ends_[index] = static_cast<std::uint32_t>(texts_.size());
    }
    frequencyMHz_ = record.FrequencyMHz;
    azimuth_ = record.Azimuth;
    elevation_ = record.Elevation;
    ownMidDistance_ = record.OwnMidDistance;
    criticalFrequency_ = record.CriticalFrequency;
    muf_ = record.Muf;
    fot_ = record.Fot;
}

Spot LogLine::Record() const {
    Spot spot;
    spot.Spotter = Text(2);
    spot.FrequencyMHz = frequencyMHz_;
    spot.DXCall = Text(3);
    spot.Comment = Text(4);
    spot.SpotTime = Text(5);
    spot.TailField1 = Text(6);
    spot.TailField2 = Text(7);
    spot.RestText = Text(8);
    spot.Locator1 = Text(9);
    spot.Locator2 = Text(10);
    spot.Mode = Text(11);
    spot.MidLocator = Text(12);
    spot.FarLocator = Text(13);
    spot.Azimuth = azimuth_;
    spot.Elevation = elevation_;
    spot.OwnMidDistance = ownMidDistance_;
    spot.CriticalFrequency = criticalFrequency_;
    spot.Muf = muf_;
    spot.Fot = fot_;
    return spot;
}

SpotLog::SpotLog(std::size_t keptLinesPerTab) : keptLinesPerTab_(keptLinesPerTab) {}

const LogLine& SpotLog::AddNewest(LogLine line) {
    Change change;
    newest_ = std::make_shared<const LogLine>(std::move(line));
    PutOnTop(newest_, change);
    Trim(change);
    Tell(change);
    return *newest_;
}

void SpotLog::AddNewest(std::vector<LogLine> block) {
    Change change;
    for (auto line = block.rbegin(); line != block.rend(); ++line)
        PutOnTop(std::make_shared<const LogLine>(std::move(*line)), change);
    Trim(change);
    Tell(change);
}

void SpotLog::Replace(std::vector<LogLine> lines) {
    for (Tab& tab : tabs_)
        tab = Tab{};
    Change change;
    change.Replaced = true;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        PutOnTop(std::make_shared<const LogLine>(std::move(*line)), change);
    Trim(change);
    Tell(change);
}

void SpotLog::Clear() {
    Replace({});
}

void SpotLog::PutOnTop(const Held& line, Change& change) {
    for (std::size_t tab = 0; tab < TabCount; ++tab) {
        if (!line->Tabs[tab]) continue;
        tabs_[tab].Lines.push_front(line);
        ++tabs_[tab].Added;
        ++change.Added[tab];
    }
}

void SpotLog::Trim(Change& change) {
    for (std::size_t tab = 0; tab < TabCount; ++tab) {
        std::deque<Held>& lines = tabs_[tab].Lines;
        while (lines.size() > keptLinesPerTab_) {
            lines.pop_back();
            ++change.Trimmed[tab];
        }
    }
}

void SpotLog::Tell(const Change& change) {
    for (const Listener& listener : listeners_)
        listener(change);
}

std::optional<std::size_t> SpotLog::RowOf(int tab, std::uint64_t lineNumber) const {
    const Tab& held = tabs_[Index(tab)];
    if (lineNumber >= held.Added) return std::nullopt;
    const std::uint64_t row = held.Added - 1 - lineNumber;
    if (row >= held.Lines.size()) return std::nullopt;
    return static_cast<std::size_t>(row);
}

} // namespace velkaro
