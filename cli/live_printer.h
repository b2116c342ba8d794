#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot_analyser.h"
#include "cli/output_format.h"
#include "display/spot_log.h"
#include "propagation/es_engine.h"

namespace velkaro {

// Responsible for what every live mode of velkaro-analyse prints: each spot line of the
// source, analysed as it arrives, as one record in the chosen format on the output, and the
// source's state as lines on the error stream. With --events the spots go into the Es engine
// instead, and only its events are printed, as JSON Lines.
class LivePrinter {
public:
    // With engine settings (--events) the spots go into an engine made with them.
    LivePrinter(OutputFormat format, const std::string& ownLocator, std::ostream& out, std::ostream& err,
                const std::optional<EsEngineSettings>& events = std::nullopt);

    bool PrintsEvents() const { return engine_.has_value(); }
    // With events: the engine's time moves on, so that clouds go and alerts end when no spot
    // comes.
    void AdvanceTo(std::chrono::sys_seconds now);
    // With events: the end of the mode: every cloud goes, every alert ends.
    void Finish();

    // A spot line as a node sends it ("DX de " and the node's columns).
    void PrintLiveLine(std::string_view line, std::chrono::sys_seconds arrival);
    // A line of the web cluster page's layout.
    void PrintWebLine(std::string_view line, std::chrono::sys_seconds arrival);
    // One line about the source ("connected to ...", "lost: ..."), prefixed with the program's name.
    void Status(std::string_view text);
    // False once the output could not be written.
    bool OutputGood() const { return static_cast<bool>(out_); }

private:
    void Print(const LogLine& line);
    void PrintEvents(const std::vector<EsEvent>& events);

    OutputFormat format_;
    std::optional<EsEngine> engine_;
    SpotAnalyser live_;
    SpotAnalyser web_;
    std::ostream& out_;
    std::ostream& err_;
};

// Runs a live mode: makes the Qt event loop the sources need, lets start() set up the source
// (it gets the function that ends the mode and returns the mode's printer), and runs until
// that is called or the process is asked to end (SIGINT, SIGTERM, SIGHUP). A printer of events
// is moved on by the clock meanwhile and finished at the end. Returns the exit status start()
// or quit chose.
int RunLiveMode(const std::function<LivePrinter&(std::function<void(int status)> quit)>& start);

} // namespace velkaro
