#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/arrival_time.h"
#include "analysis/spot_analyser.h"
#include "propagation/band.h"
#include "propagation/engine_spot.h"
#include "propagation/es_engine.h"
#include "propagation/es_event.h"

namespace velkaro {

struct EventsOptions {
    std::string Locator; // valid, upper case
    bool WebColumns = false;
    std::chrono::sys_days Date; // of lines without an arrival time
    std::vector<int> AlertBandsMHz;
    std::string File; // for messages
    std::chrono::minutes Window = DefaultEsWindow;
};

// Responsible for turning recorded lines into spots for the engine, as --events reads them:
// the arrival time from the line's prefix, else from the spot's HHMMZ on the clock's day.
class RecordedSpotReader {
public:
    RecordedSpotReader(const std::string& ownLocator, bool webColumns, std::chrono::sys_days date);

    struct Result {
        std::optional<EngineSpot> Spot; // nothing for a line that is no spot
        bool BadArrivalTime = false;    // the line starts like an arrival time but holds none
    };
    Result Read(std::string_view line);
    // The spot of the last line read that was one.
    const Spot& CurrentSpot() const { return analyser_.CurrentSpot(); }

private:
    bool webColumns_;
    SpotAnalyser analyser_;
    ArrivalClock clock_;
};

// The one line that ends the reading of a recorded file at a line with a bad arrival time.
void ReportBadArrivalTime(long lineNumber, std::string_view line, std::ostream& err);

// velkaro-analyse --events: feeds the spot lines through the Es engine and writes its events
// as JSON Lines. Returns the exit status: 0, 2 for a line with a bad arrival time or an
// unreadable input, 1 when the output cannot be written.
int RunEventsMode(const EventsOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

// One event as one JSON object, every field always present, without the line end.
std::string FormatEventJson(const EsEvent& event);

} // namespace velkaro
