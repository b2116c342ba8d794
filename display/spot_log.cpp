#include "display/spot_log.h"

namespace velkaro {

void LogLine::SetTexts(std::string_view received, const Spot& record, std::string_view ownSquare) {
    std::size_t length = received.size() + ownSquare.size();
    for (const auto text : SpotTexts)
        length += (record.*text).size();
    longTexts_.assign(length > inlineTexts_.size() ? length : 0, '\0');
    char* const texts = longTexts_.empty() ? inlineTexts_.data() : longTexts_.data();
    std::size_t size = 0;
    std::size_t index = 0;
    const auto append = [&](std::string_view text) {
        size += text.copy(texts + size, text.size());
        ends_[index++] = static_cast<std::uint32_t>(size);
    };
    append(received);
    append(ownSquare);
    for (const auto text : SpotTexts)
        append(record.*text);
    frequencyMHz_ = record.FrequencyMHz;
    for (std::size_t i = 0; i < SpotFigures.size(); ++i)
        figures_[i] = record.*SpotFigures[i];
}

Spot LogLine::Record() const {
    Spot spot;
    for (std::size_t i = 0; i < SpotTexts.size(); ++i)
        spot.*SpotTexts[i] = Text(2 + i);
    spot.FrequencyMHz = frequencyMHz_;
    for (std::size_t i = 0; i < SpotFigures.size(); ++i)
        spot.*SpotFigures[i] = figures_[i];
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
