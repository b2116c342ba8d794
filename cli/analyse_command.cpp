#include "cli/analyse_command.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/arrival_time.h"
#include "analysis/locator.h"
#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "cli/connect_mode.h"
#include "cli/events_mode.h"
#include "cli/map_request.h"
#include "cli/mqtt_mode.h"
#include "cli/output_format.h"
#include "cli/web_mode.h"
#include "config/settings.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "sources/pskreporter_options.h"
#include "velkaro/build_settings.h"

namespace velkaro {

namespace {

constexpr std::string_view Usage =
    "Usage: velkaro-analyse --locator LOC [--columns telnet|web] [--format text|ansi|json] [FILE]\n"
    "       velkaro-analyse --map PICTURE.png --locator LOC [--size 1200x900] [--columns telnet|web]\n"
    "                       [--date YYYY-MM-DD] [--alert-bands 50,144] [--window MIN] [FILE]\n"
    "       velkaro-analyse --web URL [--once] --locator LOC [--format text|ansi|json]\n"
    "       velkaro-analyse --events --locator LOC [--date YYYY-MM-DD] [--alert-bands 50,144]\n"
    "                       [--window MIN] [FILE]\n"
    "       velkaro-analyse --mqtt HOST:PORT [--bands 6m,2m] --locator LOC [--format text|ansi|json]\n"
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
    "  --map PICTURE    draw the map of the spots' Es paths around LOC into a PNG file instead,\n"
    "                   with the Es clouds as they stand after the last line and the beam\n"
    "                   towards the one that alerts\n"
    "  --size WxH       the picture's size in pixels (default 1200x900)\n"
    "  --web URL        follow a web spot feed (DX Summit's JSON, HamQTH's CSV or the old page)\n"
    "                   and print each new spot as it comes, until interrupted\n"
    "  --once           with --web: print the spots of one answer, then end\n"
    "  --events         write the Es cloud and alert events as JSON Lines instead of the spots;\n"
    "                   also with --connect, --web and --mqtt, as the spots come\n"
    "  --date DAY       with --map, or --events on a FILE: the UTC day (YYYY-MM-DD) of lines\n"
    "                   without an arrival time of their own (default today)\n"
    "  --alert-bands L  with --events or --map: the bands to alert on, such as 50,144 (default 50,70,144)\n"
    "  --window MIN     with --events or --map: the minutes a path counts for its cloud, 5 to 60\n"
    "                   (default 15)\n"
    "  --mqtt HOST:PORT follow the PSKreporter reception reports of an MQTT broker (the public\n"
    "                   one is mqtt.pskreporter.info:1883) and print each as a spot, until\n"
    "                   interrupted\n"
    "  --bands LIST     with --mqtt: the bands to subscribe to, of 10m, 6m, 4m and 2m\n"
    "                   (default 6m,4m,2m)\n"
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
    std::optional<std::string> MapFile;
    std::optional<PictureSize> MapSize;
    std::optional<std::string> WebUrl;
    bool Once = false;
    bool FormatGiven = false;
    bool Events = false;
    std::optional<std::chrono::sys_days> Date;
    std::optional<std::vector<int>> AlertBands;
    std::optional<std::chrono::minutes> Window;
    std::optional<BrokerAddress> Mqtt;
    std::optional<std::vector<std::string>> Bands;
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
            if (value) return value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (name == "--help") {
            options.Help = true;
        } else if (name == "--version") {
            options.Version = true;
        } else if (name == "--locator") {
            const auto locator = takeValue();
            if (!locator) return UsageError{"--locator needs a value"};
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
        } else if (name == "--map") {
            options.MapFile = takeValue();
            if (!options.MapFile || options.MapFile->empty())
                return UsageError{"--map needs the name of a PNG file"};
        } else if (name == "--size") {
            const auto size = takeValue();
            options.MapSize = size ? ParsePictureSize(*size) : std::nullopt;
            if (!options.MapSize)
                return UsageError{"--size must be WIDTHxHEIGHT, e.g. 1200x900 (64 to 6000 pixels each)"};
        } else if (name == "--web") {
            options.WebUrl = takeValue();
            if (!options.WebUrl || !IsWebFeedUrl(*options.WebUrl))
                return UsageError{"--web needs an http:// or https:// address"};
        } else if (name == "--once") {
            options.Once = true;
        } else if (name == "--events") {
            options.Events = true;
        } else if (name == "--date") {
            const auto date = takeValue();
            options.Date = date ? ParseDate(*date) : std::nullopt;
            if (!options.Date) return UsageError{"--date must be a day such as 2026-06-14"};
        } else if (name == "--alert-bands") {
            const auto bands = takeValue();
            options.AlertBands = bands ? ParseAlertBands(*bands) : std::nullopt;
            if (!options.AlertBands)
                return UsageError{"--alert-bands must list bands of 28, 40, 50, 70, 144 MHz, such as 50,144"};
        } else if (name == "--window") {
            const auto minutes = takeValue();
            options.Window = minutes ? StoredEsWindow(*minutes) : std::nullopt;
            if (!options.Window)
                return UsageError{"--window must be whole minutes from " +
                                  std::to_string(MinEsWindowMinutes) + " to " +
                                  std::to_string(MaxEsWindowMinutes)};
        } else if (name == "--mqtt") {
            const auto address = takeValue();
            options.Mqtt = address ? ParseBrokerAddress(*address) : std::nullopt;
            if (!options.Mqtt) return UsageError{"--mqtt needs HOST:PORT, e.g. mqtt.pskreporter.info:1883"};
        } else if (name == "--bands") {
            const auto bands = takeValue();
            options.Bands = bands ? ParsePskBands(*bands) : std::nullopt;
            if (!options.Bands)
                return UsageError{"--bands must list bands of 10m, 6m, 4m and 2m, e.g. 6m,2m"};
        } else if (name == "--connect" || name == "--call") {
            const auto text = takeValue();
            if (!text) return UsageError{name + " needs a value"};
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
    if (options.MapSize && !options.MapFile) return UsageError{"--size needs --map"};
    if (options.Once && !options.WebUrl) return UsageError{"--once needs --web"};
    if (options.WebUrl && fileGiven) return UsageError{"--web reads no FILE"};
    if (options.WebUrl && options.MapFile) return UsageError{"--web draws no map"};
    if (!options.Events && !options.MapFile && (options.Date || options.AlertBands || options.Window))
        return UsageError{"--date, --alert-bands and --window go with --events or --map"};
    if (options.Events && options.FormatGiven)
        return UsageError{"--events writes JSON Lines; --format does not go with it"};
    if (options.Events && options.MapFile)
        return UsageError{"--events writes events; --map draws a picture: choose one"};
    if (options.Date && (options.WebUrl || options.Mqtt || options.Connect))
        return UsageError{"--date is for the lines of a FILE; live spots bring their own times"};
    if (options.Call && !options.Connect) return UsageError{"--call needs --connect"};
    if (options.Connect && fileGiven) return UsageError{"--connect reads no FILE"};
    if (options.Connect && (options.MapFile || options.WebUrl || options.Mqtt))
        return UsageError{"--connect goes with none of --map, --web and --mqtt"};
    if (options.Bands && !options.Mqtt) return UsageError{"--bands needs --mqtt"};
    if (options.Mqtt && options.WebUrl) return UsageError{"--mqtt and --web are two sources: choose one"};
    if (options.Mqtt && fileGiven) return UsageError{"--mqtt reads no FILE"};
    if (options.Mqtt && options.MapFile) return UsageError{"--mqtt draws no map"};
    return std::nullopt;
}

// Analyses the lines one by one with one current spot, so what carries over from line to
// line (the last Es path) is what the program's panes would show. The output is held and
// written in large blocks.
class LinePrinter {
public:
    LinePrinter(const Options& options, std::ostream& out)
        : options_(options), out_(out),
          analyser_(options.WebColumns ? WebColumns : TelnetColumns, AsciiUpper(options.Locator)) {}

    void Print(std::string_view rawLine) {
        // A recorded line is analysed as the bare line it was received as.
        // Nearly every line is valid UTF-8 and holds no bell: it is used as it is.
        std::string_view line = SplitArrivalTime(rawLine).Line;
        if (!IsValidUtf8(line)) {
            decoded_ = DecodeBytes(line);
            line = decoded_;
        }
        bool computed = false;
        bool plain = false; // all that is shown comes from the line analysed
        if (options_.WebColumns) {
            const std::string decoded = DecodeWebLine(TrimSpaces(line));
            computed = analyser_.AnalyseSpotLine(decoded);
            plain = IsPlainLine(decoded);
            shown_ = RebuildWebLine(decoded, analyser_.CurrentSpot(), analyser_.ActiveColumns());
        } else {
            if (line.find('\a') != std::string_view::npos) {
                chunk_ = RemoveBellPairs(line);
                line = chunk_;
            }
            if (!IsTelnetSpotLine(line)) return;
            shown_ = PrepareLiveLine(line);
            computed = analyser_.AnalyseSpotLine(shown_);
            plain = IsPlainLine(shown_);
        }
        const Spot& spot = analyser_.CurrentSpot();
        RenderSpotPieces(shown_, spot, analyser_.OwnLocator(), pieces_);
        const std::span<const Piece> withoutLineEnd(pieces_.data(), pieces_.size() - 1);
        AppendLine(output_, {spot, computed, TabRoute(spot), withoutLineEnd, plain}, options_.Format);
        if (output_.Size() >= BlockSize) Flush();
    }

    void Flush() {
        out_.write(output_.Text().data(), static_cast<std::streamsize>(output_.Size()));
        output_.Clear();
    }

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    const Options& options_;
    std::ostream& out_;
    SpotAnalyser analyser_;
    std::string decoded_;
    std::string chunk_;
    std::string shown_;
    std::vector<Piece> pieces_;
    OutputBlock output_;
};

// Hands each line of the stream to print as getline cuts them, without the CR of a CR LF line
// end; reads in large blocks. A line that runs over a block's end is put together first.
template <typename PrintLine> void ForEachLine(std::istream& in, PrintLine print) {
    const auto printWithoutCr = [&](std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        print(line);
    };
    std::vector<char> block(1 << 16);
    std::string started;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::string_view data(block.data(), static_cast<std::size_t>(in.gcount()));
        for (auto end = data.find('\n'); end != std::string_view::npos; end = data.find('\n')) {
            if (started.empty()) {
                printWithoutCr(data.substr(0, end));
            } else {
                started.append(data.substr(0, end));
                printWithoutCr(started);
                started.clear();
            }
            data.remove_prefix(end + 1);
        }
        started.append(data);
    }
    if (!started.empty()) printWithoutCr(started);
}

} // namespace

int RunAnalyseCommand(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
                      std::ostream& err, const MapDrawer& drawMap) {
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
        err << "velkaro-analyse: " << InvalidLocatorText(options.Locator) << "\n";
        return 2;
    }

    // --events in a live mode: the engine's events of the spots as they come.
    const std::vector<int> alertBands = options.AlertBands.value_or(DefaultAlertBandsMHz);
    const std::chrono::minutes window = options.Window.value_or(DefaultEsWindow);
    const std::optional<EsEngineSettings> engineSettings =
        options.Events ? std::optional(EsEngineSettings{AsciiUpper(options.Locator), window, alertBands})
                       : std::nullopt;
    if (options.Connect)
        return RunConnectMode({*options.Connect, options.Call.value_or(""), AsciiUpper(options.Locator),
                               options.Format, engineSettings},
                              out, err);
    if (options.WebUrl)
        return RunWebMode(
            {*options.WebUrl, options.Once, AsciiUpper(options.Locator), options.Format, engineSettings}, out,
            err);

    if (options.Mqtt)
        return RunMqttMode(
            {{options.Mqtt->Host, options.Mqtt->Port, options.Bands.value_or(DefaultPskReporterBands)},
             AsciiUpper(options.Locator),
             options.Format,
             engineSettings},
            out, err);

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
    const auto date =
        options.Date.value_or(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    if (options.MapFile) {
        if (!drawMap) {
            err << "velkaro-analyse: this program draws no map\n";
            return 1;
        }
        return drawMap({*options.MapFile, options.MapSize.value_or(DefaultPictureSize),
                        AsciiUpper(options.Locator), options.WebColumns, date, alertBands, options.File,
                        window},
                       *in, err);
    }

    if (options.Events)
        return RunEventsMode(
            {AsciiUpper(options.Locator), options.WebColumns, date, alertBands, options.File, window}, *in,
            out, err);

    LinePrinter printer(options, out);
    ForEachLine(*in, [&](std::string_view line) { printer.Print(line); });
    printer.Flush();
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
