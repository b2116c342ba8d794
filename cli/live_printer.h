#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "analysis/spot_analyser.h"
#include "cli/output_format.h"

namespace velkaro {

// Responsible for what every live mode of velkaro-analyse prints: each spot line of the
// source, analysed as it arrives, as one record in the chosen format on the output, and the
// source's state as lines on the error stream.
class LivePrinter {
public:
    LivePrinter(OutputFormat format, const std::string& ownLocator, std::ostream& out, std::ostream& err);

    // A spot line as a node sends it ("DX de " and the node's columns).
    void PrintLiveLine(std::string_view line, std::chrono::sys_seconds arrival);
    // A line of the web cluster page's layout.
    void PrintWebLine(std::string_view line, std::chrono::sys_seconds arrival);
    // One line about the source ("connected to ...", "lost: ..."), prefixed with the program's name.
    void Status(std::string_view text);
    // False once the output could not be written.
    bool OutputGood() const { return static_cast<bool>(out_); }

private:
    OutputFormat format_;
    SpotAnalyser live_;
    SpotAnalyser web_;
    std::ostream& out_;
    std::ostream& err_;
};

// Runs a live mode: makes the Qt event loop the sources need, lets start() set up the source
// (it gets the function that ends the mode), and runs until that is called or the process
// is asked to end (SIGINT, SIGTERM, SIGHUP). Returns the exit status start() or quit chose.
int RunLiveMode(const std::function<void(std::function<void(int status)> quit)>& start);

} // namespace velkaro
