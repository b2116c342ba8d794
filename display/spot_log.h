#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot.h"
#include "display/tab_route.h"

namespace velkaro {

enum class LineKind {
    LiveSpot, // a spot line from a node or a replayed file
    WebSpot,  // a line of the web cluster page
    Banner,   // the node's prompt after the login, and the blank lines around it
    Notice,   // a line of the program's own ("Sorry - no Es-spots found !")
};

// One line of the tabs, with everything known of it. What it shows is rendered from this
// when it is shown (ShownPieces), so a held line costs its spot, not its spot and its text.
// Its texts stand one after another in one buffer, inside the line when they fit, as those of
// a spot in a node's 80 columns do: tens of thousands of lines are held, and a new line then
// makes, and the oldest frees, one block of memory rather than a block and a dozen strings.
struct LogLine {
    LineKind Kind = LineKind::LiveSpot;
    bool EsPathComputed = false;
    TabSet Tabs{};
    std::chrono::sys_seconds ArrivalUtc{};

    // The line as received, line end and all; the text of the program's own lines.
    std::string_view Received() const { return Text(0); }
    // The own locator's square when it was analysed.
    std::string_view OwnSquare() const { return Text(1); }
    // The spot as analysed; empty for the program's own lines.
    Spot Record() const;
    void SetTexts(std::string_view received, const Spot& record = {}, std::string_view ownSquare = {});

private:
    // The spot's texts and figures, in the order they are kept.
    static constexpr std::array SpotTexts{&Spot::Spotter,  &Spot::DXCall,     &Spot::Comment,
                                          &Spot::SpotTime, &Spot::TailField1, &Spot::TailField2,
                                          &Spot::RestText, &Spot::Locator1,   &Spot::Locator2,
                                          &Spot::Mode,     &Spot::MidLocator, &Spot::FarLocator};
    static constexpr std::array SpotFigures{&Spot::Azimuth,           &Spot::Elevation, &Spot::OwnMidDistance,
                                            &Spot::CriticalFrequency, &Spot::Muf,       &Spot::Fot};
    // The received line, the own square, then the spot's texts.
    static constexpr std::size_t TextCount = 2 + SpotTexts.size();
    std::string_view Text(std::size_t index) const {
        const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
        const char* const texts = longTexts_.empty() ? inlineTexts_.data() : longTexts_.data();
        return {texts + begin, ends_[index] - begin};
    }

    std::array<char, 192> inlineTexts_{};
    std::string longTexts_; // texts that do not fit inside
    std::array<std::uint32_t, TextCount> ends_{};
    float frequencyMHz_ = 0.0F;
    std::array<double, SpotFigures.size()> figures_{};
};

// Responsible for the lines the four tabs show: each line is held once, and every tab is
// a view of the lines routed to it, the newest on top. Each tab keeps its newest
// KeptLinesPerTab lines; a line goes once no tab holds it any more. Adding a line costs the
// same however many are held.
class SpotLog {
public:
    static constexpr std::size_t DefaultKeptLinesPerTab = 20000;

    // What one change did to the tabs, for the views that show them.
    struct Change {
        bool Replaced = false;                       // the lines before are all gone
        std::array<std::size_t, TabCount> Added{};   // lines that came on top
        std::array<std::size_t, TabCount> Trimmed{}; // oldest lines that went at the bottom
    };
    using Listener = std::function<void(const Change&)>;

    explicit SpotLog(std::size_t keptLinesPerTab = DefaultKeptLinesPerTab);

    // Puts the line on top of every tab it is routed to; returns it as held.
    const LogLine& AddNewest(LogLine line);
    // Puts a block of lines on top that reads from its first line down.
    void AddNewest(std::vector<LogLine> block);
    // Replaces everything with the lines, in reading order (a web page drawn anew).
    void Replace(std::vector<LogLine> lines);
    void Clear();

    std::size_t LineCount(int tab) const { return tabs_[Index(tab)].Lines.size(); }
    // Row 0 is the top line.
    const LogLine& Line(int tab, std::size_t row) const { return *tabs_[Index(tab)].Lines[row]; }
    // A number that names a line of a tab as long as it is held, whatever comes on top of it;
    // numbers start afresh when the content is replaced.
    std::uint64_t LineNumber(int tab, std::size_t row) const { return tabs_[Index(tab)].Added - 1 - row; }
    std::optional<std::size_t> RowOf(int tab, std::uint64_t lineNumber) const;

    // Told after every change.
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    using Held = std::shared_ptr<const LogLine>;
    struct Tab {
        std::deque<Held> Lines; // newest first
        std::uint64_t Added = 0;
    };

    static std::size_t Index(int tab) { return static_cast<std::size_t>(tab); }
    void PutOnTop(const Held& line, Change& change);
    void Trim(Change& change);
    void Tell(const Change& change);

    std::size_t keptLinesPerTab_;
    std::array<Tab, TabCount> tabs_;
    Held newest_; // the line AddNewest returned, held for its caller whatever the tabs keep
    std::vector<Listener> listeners_;
};

} // namespace velkaro
