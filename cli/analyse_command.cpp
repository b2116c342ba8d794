#include "cli/analyse_command.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

#include "analysis/arrival_time.h"
#include "analysis/locator.h"
#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "cli/events_mode.h"
#include "cli/output_format.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "velkaro/build_settings.h"

namespace velkaro {

namespace {

constexpr std::string_view Usage =
    "Usage: velkaro-analyse --locator LOC [--columns telnet|web] [--format text|ansi|json] [FILE]\n"
    "       velkaro-analyse --events --locator LOC [--date YYYY-MM-DD] [--alert-bands 50,144] [FILE]\n"
    "\n"
    "Analyses DX-cluster spot lines from FILE (or standard input when FILE is absent or \"-\")\n"
    "and prints each spot as VELKARO shows it, with MUF, midpoint, FOT, far point, azimuth\n"
    "and elevation for sporadic-E spots naming two locators.\n"
    "\n"
    "  --locator LOC    your own Maidenhead locator (4 or 6 characters), required\n"
    "  --columns telnet lines as a telnet cluster sends them; only \"DX de \" spots print (default)\n"
    "  --columns web    lines of the web cluster page; every line prints\n"
    "  --format text    the displayed text (default); control characters show as U+FFFD\n"
    "  --format ansi    the text with its magenta and grey pieces coloured\n"
    "  --format json    one JSON object per line with the analysed fields and coloured pieces\n"
    "  --events         write the Es cloud and alert events as JSON Lines instead of the spots\n"
    "  --date DAY       with --events: the UTC day (YYYY-MM-DD) of lines without an arrival\n"
    "                   time of their own (default today)\n"
    "  --alert-bands L  with --events: the bands to alert on, such as 50,144 (default 50,70,144)\n"
    "  --help           this text\n"
    "  --version        the program version\n";

struct Options {
    std::string Locator;
    bool LocatorGiven = false;
    bool WebColumns = false;
    OutputFormat Format = OutputFormat::Text;
    std::string File = "-";
    bool Help = false;
    bool Version = false;
    bool FormatGiven = false;
    bool Events = false;
    std::optional<std::chrono::sys_days> Date;
    std::optional<std::vector<int>> AlertBands;
};

struct UsageError {
    std::string Message;
};

// Parses the arguments; the error, if any, is the first one met.
std::optional<UsageError> ParseOptions(const std::vector<std::string>& args, Options& options) {
    bool fileGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name.starts_with("--") && name.find('=') != std::string::npos) {
            value = name.substr(name.find('=') + 1);
            name = name.substr(0, name.find('='));
        }
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        if (name == "--help") {
            options.Help = true;
        } else if (name == "--version") {
            options.Version = true;
        } else if (name == "--locator") {
            const auto locator = takeValue();
            if (!locator)
                return UsageError{"--locator needs a value"};
            options.Locator = *locator;
            options.LocatorGiven = true;
        } else if (name == "--columns") {
            const auto columns = takeValue();
            if (columns == "telnet")
                options.WebColumns = false;
            else if (columns == "web")
                options.WebColumns = true;
            else
                return UsageError{"--columns must be telnet or web"};
        } else if (name == "--format") {
            const auto format = takeValue();
            if (format == "text")
                options.Format = OutputFormat::Text;
            else if (format == "ansi")
                options.Format = OutputFormat::Ansi;
            else if (format == "json")
                options.Format = OutputFormat::Json;
            else
                return UsageError{"--format must be text, ansi or json"};
            options.FormatGiven = true;
        } else if (name == "--events") {
            options.Events = true;
        } else if (name == "--date") {
            const auto date = takeValue();
            options.Date = date ? ParseDate(*date) : std::nullopt;
            if (!options.Date)
                return UsageError{"--date must be a day such as 2026-06-14"};
        } else if (name == "--alert-bands") {
            const auto bands = takeValue();
            options.AlertBands = bands ? ParseAlertBands(*bands) : std::nullopt;
            if (!options.AlertBands)
                return UsageError{"--alert-bands must list bands of 28, 40, 50, 70, 144 MHz, such as 50,144"};
        } else if (name.starts_with("-") && name != "-") {
            return UsageError{"unknown option '" + args[i] + "'"};
        } else if (fileGiven) {
            return UsageError{"only one FILE may be given"};
        } else {
            options.File = name;
            fileGiven = true;
        }
    }
    if (!options.Events && (options.Date || options.AlertBands))
        return UsageError{"--date and --alert-bands go with --events"};
    if (options.Events && options.FormatGiven)
        return UsageError{"--events writes JSON Lines; --format does not go with it"};
    return std::nullopt;
}

// Analyses the lines one by one with one current spot, so what carries over from line to
// line (the last Es path) is what the program's panes would show.
class LinePrinter {
public:
    LinePrinter(const Options& options, std::ostream& out)
        : options_(options), out_(out),
          analyser_(options.WebColumns ? WebColumns : TelnetColumns, AsciiUpper(options.Locator)) {}

    void Print(std::string_view rawLine) {
        const std::string line = DecodeBytes(rawLine);
        std::string shown;
        bool computed = false;
        if (options_.WebColumns) {
            const std::string decoded = DecodeWebLine(TrimSpaces(line));
            computed = analyser_.AnalyseSpotLine(decoded);
            shown = RebuildWebLine(decoded, analyser_.CurrentSpot(), analyser_.ActiveColumns());
        } else {
            const std::string chunk = RemoveBellPairs(line);
            if (!IsTelnetSpotLine(chunk))
                return;
            shown = PrepareLiveLine(chunk);
            computed = analyser_.AnalyseSpotLine(shown);
        }
        const Spot& spot = analyser_.CurrentSpot();
        std::vector<Piece> pieces = RenderSpotPieces(shown, spot, analyser_.OwnLocator());
        pieces.pop_back(); // the line end
        out_ << FormatLine({spot, computed, TabRoute(spot), std::move(pieces)}, options_.Format);
    }

private:
    const Options& options_;
    std::ostream& out_;
    SpotAnalyser analyser_;
};

} // namespace

int RunAnalyseCommand(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
                      std::ostream& err) {
    Options options;
    if (const auto error = ParseOptions(args, options)) {
        err << "velkaro-analyse: " << error->Message << " (see --help)\n";
        return 2;
    }
    if (options.Help) {
        out << Usage;
        return 0;
    }
    if (options.Version) {
        out << ProgramVersion << "\n";
        return 0;
    }
    if (!options.LocatorGiven) {
        err << "velkaro-analyse: --locator is required: your own Maidenhead locator, e.g. --locator JO40AA\n";
        return 2;
    }
    if (IsLocatorInvalid(AsciiUpper(options.Locator))) {
        err << "velkaro-analyse: '" << options.Locator
            << "' is not a valid locator: expected 4 or 6 characters such as JO40 or JO40AA\n";
        return 2;
    }

    std::ifstream file;
    std::istream* in = &standardInput;
    if (options.File != "-") {
        file.open(options.File, std::ios::binary);
        if (!file) {
            err << "velkaro-analyse: cannot read '" << options.File << "': " << std::strerror(errno) << "\n";
            return 2;
        }
        in = &file;
    }

    if (options.Events)
        return RunEventsMode(
            {AsciiUpper(options.Locator), options.WebColumns,
             options.Date.value_or(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())),
             options.AlertBands.value_or(std::vector<int>{50, 70, 144}), options.File},
            *in, out, err);

    LinePrinter printer(options, out);
    std::string line;
    while (std::getline(*in, line)) {
        if (line.ends_with('\r'))
            line.pop_back();
        printer.Print(line);
    }
    if (in->bad()) {
        err << "velkaro-analyse: cannot read '" << options.File << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    out.flush();
    if (!out) {
        err << "velkaro-analyse: cannot write the output\n";
        return 1;
    }
    return 0;
}

} // namespace velkaro
