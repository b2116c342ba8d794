#include "cli/live_printer.h"

#include <QCoreApplication>

#include "display/spot_lines.h"
#include "sources/termination_signals.h"

namespace velkaro {

namespace {

void Print(std::ostream& out, const LogLine& line, OutputFormat format) {
    const std::vector<Piece> pieces = ShownPieces(line);
    OutputBlock block;
    // Plain is only a short cut for lines known to need no escaping; a live line is escaped.
    AppendLine(block, {line.Record, line.EsPathComputed, line.Tabs, pieces, false, line.ArrivalUtc}, format);
    out << block.Text();
    out.flush(); // a reader at the other end of a pipe sees each spot as it comes
}

} // namespace

LivePrinter::LivePrinter(OutputFormat format, const std::string& ownLocator, std::ostream& out, std::ostream& err)
    : format_(format), live_(TelnetColumns, ownLocator), web_(WebColumns, ownLocator), out_(out), err_(err) {}

void LivePrinter::PrintLiveLine(std::string_view line, std::chrono::sys_seconds arrival) {
    Print(out_, LiveSpotLine(live_, line, arrival), format_);
}

void LivePrinter::PrintWebLine(std::string_view line, std::chrono::sys_seconds arrival) {
    Print(out_, WebSpotLine(web_, line, arrival), format_);
}

void LivePrinter::Status(std::string_view text) {
    err_ << "velkaro-analyse: " << text << "\n";
    err_.flush();
}

int RunLiveMode(const std::function<void(std::function<void(int status)> quit)>& start) {
    static int argc = 1;
    static char name[] = "velkaro-analyse";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    int status = 0;
    bool ended = false;
    const auto quit = [&](int code) {
        if (ended) return;
        ended = true;
        status = code;
        QCoreApplication::exit(code);
    };
    const TerminationSignals termination([&] { quit(0); });
    start(quit);
    if (ended) return status;
    QCoreApplication::exec();
    return status;
}

} // namespace velkaro
