#pragma once

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/spot_analyser.h"
#include "display/live_spot_processor.h"
#include "display/memory_label.h"
#include "display/memory_tab_panes.h"
#include "sources/memory_console.h"
#include "sources/telnet_chunk_processor.h"

namespace velkaro {

inline void PrintTo(const Piece& piece, std::ostream* out) {
    *out << "{\"" << piece.Text << "\", " << ColourHex(piece.Colour) << "}";
}

} // namespace velkaro

namespace velkaro::testing {

class RecordingSender : public LineSender {
public:
    void SendLine(std::string_view text) override { Lines.emplace_back(text); }
    std::vector<std::string> Lines;
};

class RecordingListener : public AnalysisListener {
public:
    void OwnLocatorInvalid(std::string_view) override {
        ++Count;
        if (OnInvalid)
            OnInvalid();
    }
    int Count = 0;
    std::function<void()> OnInvalid; // runs while the "box" about the locator is open
};

inline TelnetSettings TestSettings(const std::string& port = "7300") {
    return {"TE1ST", "127.0.0.1", port, "QX1ABC"};
}

// What a telnet session writes into, held in memory (but for the panes, which may be the
// Qt ones): the status line, the activity label and the console, with live processing
// and chunk processing over them.
template <class PaneSet = MemoryTabPanes>
struct LiveDisplay {
    LiveDisplay() {
        Processor.SetSettings(TestSettings());
        Processor.SetLineSender(&Sender);
    }

    PaneSet Panes;
    MemoryLabel Status;
    MemoryLabel Activity;
    MemoryConsole Console;
    RecordingListener Listener;
    SpotAnalyser Analyser{TelnetColumns, "JO40AA", &Listener};
    LiveSpotProcessor LiveSpots{Panes, Analyser, Activity};
    TelnetChunkProcessor Processor{LiveSpots, Panes, Status, Activity, Console};
    RecordingSender Sender;

    // The spot lines handed on, oldest first, as far as the history keeps them.
    std::vector<std::string> HandedOn() const {
        const NumberedLog& history = Processor.SpotHistory();
        std::vector<std::string> lines;
        for (auto index = std::max<std::int64_t>(history.FirstIndex(), 1); index <= history.Count(); ++index)
            lines.push_back(history.Entries()[static_cast<std::size_t>(index - history.FirstIndex())]);
        return lines;
    }
};

} // namespace velkaro::testing
