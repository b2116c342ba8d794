#include "cli/live_printer.h"

#include <QCoreApplication>
#include <QTimer>

#include "cli/events_mode.h"
#include "display/spot_lines.h"
#include "sources/termination_signals.h"

namespace velkaro {

namespace {

constexpr auto EventsClockInterval = std::chrono::seconds(15);

std::chrono::sys_seconds UtcNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

} // namespace

LivePrinter::LivePrinter(OutputFormat format, const std::string& ownLocator, std::ostream& out,
                         std::ostream& err, const std::optional<EsEngineSettings>& events)
    : format_(format), live_(TelnetColumns, ownLocator), web_(WebColumns, ownLocator), out_(out), err_(err) {
    if (events) engine_.emplace(*events);
}

void LivePrinter::PrintLiveLine(std::string_view line, std::chrono::sys_seconds arrival) {
    Print(LiveSpotLine(live_, line, arrival));
}

void LivePrinter::PrintWebLine(std::string_view line, std::chrono::sys_seconds arrival) {
    Print(WebSpotLine(web_, line, arrival));
}

void LivePrinter::Print(const LogLine& line) {
    if (engine_) {
        PrintEvents(engine_->Feed(MakeEngineSpot(line.Record(), line.ArrivalUtc)));
        return;
    }
    const std::vector<Piece> pieces = ShownPieces(line);
    OutputBlock block;
    // Plain is only a short cut for lines known to need no escaping; a live line is escaped.
    const Spot spot = line.Record();
    AppendLine(block, {spot, line.EsPathComputed, line.Tabs, pieces, false, line.ArrivalUtc}, format_);
    out_ << block.Text();
    out_.flush(); // a reader at the other end of a pipe sees each spot as it comes
}

void LivePrinter::PrintEvents(const std::vector<EsEvent>& events) {
    for (const EsEvent& event : events)
        out_ << FormatEventJson(event) << "\n";
    if (!events.empty()) out_.flush();
}

void LivePrinter::AdvanceTo(std::chrono::sys_seconds now) {
    if (engine_) PrintEvents(engine_->AdvanceTo(now));
}

void LivePrinter::Finish() {
    if (engine_) PrintEvents(engine_->Finish());
}

void LivePrinter::Status(std::string_view text) {
    err_ << "velkaro-analyse: " << text << "\n";
    err_.flush();
}

int RunLiveMode(const std::function<LivePrinter&(std::function<void(int status)> quit)>& start) {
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
    LivePrinter& printer = start(quit);
    QTimer clock;
    if (printer.PrintsEvents()) {
        QObject::connect(&clock, &QTimer::timeout, &app, [&printer] { printer.AdvanceTo(UtcNow()); });
        clock.start(EventsClockInterval);
    }
    if (!ended) QCoreApplication::exec();
    printer.Finish();
    return status;
}

} // namespace velkaro
