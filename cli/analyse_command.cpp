#include "cli/analyse_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

#include "analysis/locator.h"
#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "cli/connect_mode.h"
#include "cli/output_format.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "velkaro/build_settings.h"

namespace velkaro {

namespace {

constexpr std::string_view Usage =
    "Usage: velkaro-analyse --locator LOC [--columns telnet|web] [--format text|ansi|json] [FILE]\n"
    "       velkaro-analyse --connect HOST:PORT --call CALL --locator LOC [--format text|ansi|json]\n"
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
    "  --connect HOST:PORT  log in to a telnet cluster node as CALL and print each spot as it\n"
    "                   arrives, reconnecting after every loss; status lines go to standard\n"
    "                   error; Ctrl+C or SIGTERM ends it\n"
    "  --call CALL      the call sign to log in with (for --connect)\n"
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
    std::optional<std::string> Connect; // HOST:PORT of a telnet node
    std::optional<std::string> Call;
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
        } else if (name == "--connect" || name == "--call") {
            const auto text = takeValue();
            if (!text)
                return UsageError{name + " needs a value"};
            (name == "--connect" ? options.Connect : options.Call) = *text;
        } else if (name.starts_with("-") && name != "-") {
            return UsageError{"unknown option '" + args[i] + "'"};
        } else if (fileGiven) {
            return UsageError{"only one FILE may be given"};
        } else {
            options.File = name;
            fileGiven = true;
        }
    }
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

    if (options.Call && !options.Connect) {
        err << "velkaro-analyse: --call needs --connect (see --help)\n";
        return 2;
    }
    if (options.Connect) {
        if (options.File != "-") {
            err << "velkaro-analyse: --connect reads no FILE (see --help)\n";
            return 2;
        }
        return RunConnectMode(
            {*options.Connect, options.Call.value_or(""), AsciiUpper(options.Locator), options.Format}, out,
            err);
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
