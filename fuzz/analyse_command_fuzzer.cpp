// velkaro-analyse on cluster lines from outside, with options chosen from good and bad ones.
//
// Input: the lines given on standard input (or in a file), then six choice bytes: columns,
// format, locator, how options are spelt, the input's place, and --help or --version.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/arrival_time.h"
#include "analysis/text.h"
#include "cli/analyse_command.h"
#include "display/line_preparation.h"
#include "support/fuzz_check.h"
#include "support/spot_properties.h"
#include "tests/support/json_check.h"

namespace velkaro {
namespace {

using fuzz::Check;
using testsupport::IsWellFormedUtf8;
using testsupport::ParseJsonObject;

// Runs the analyse command in-process on fuzzed lines and checks its status, errors and output.
// The last six input bytes become Choices, Build turns those into an argument list, and RunCommand
// catches both output streams as strings. The expected exit status is worked out from the choices
// alone. When the command is accepted, a run in text format from standard input serves as the
// reference: its line count must match the spot lines found in the input, and the chosen format's
// lines are then compared with it one by one.
struct Run {
    int Status;
    std::string Out;
    std::string Err;
};

Run RunCommand(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunAnalyseCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

// The lines the command reads, as std::getline gives them, without a CR before the LF.
std::vector<std::string> InputLines(std::string_view input) {
    std::vector<std::string> lines;
    // A line feed at the very end starts no further line: "a" with one LF gives one line, with two
    // LFs it gives two, and empty input gives none.
    while (!input.empty()) {
        const auto end = input.find('\n');
        std::string line(input.substr(0, end));
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string> OutputLines(const std::string& out) {
    Check(out.empty() || out.back() == '\n', "the output ends with a line end", out);
    std::vector<std::string> lines;
    std::string_view rest = out;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        // The check above makes sure that an LF is found. Without it end would be npos, end + 1
        // would wrap to 0 and the loop would never move on.
        rest.remove_prefix(end + 1);
    }
    return lines;
}

// The text an ANSI line shows: without the colour escapes the command writes, which are the
// only escapes it may write.
std::string WithoutEscapes(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\x1b') {
            const auto end = line.find('m', i);
            Check(end != std::string_view::npos, "a colour escape ends in m", line);
            const std::string_view escape = line.substr(i, end + 1 - i);
            Check(escape == "\x1b[0m" || escape == "\x1b[38;2;255;0;255m" ||
                      escape == "\x1b[38;2;118;118;118m",
                  "an ansi line holds only the palette's colour escapes", line);
            i = end;
            continue;
        }
        text += line[i];
    }
    return text;
}

// True when a terminal would obey one of the text's characters: C0 controls but the tab, DEL,
// and the C1 controls U+0080 to U+009F.
bool HoldsControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
        // In UTF-8 the C1 controls are C2 80 to C2 9F. Testing the upper bound is enough for
        // well-formed text, where the byte after C2 is at least 80; the caller checks the encoding
        // first.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

// A text line against the exact text of its json line: the same characters, but where a
// control character stands, U+FFFD.
bool ShowsAsOnTerminal(std::string_view exact, std::string_view shown) {
    // Position in shown. It moves by three only after three bytes matched and by one only below
    // the size, so it never passes the end and substr cannot throw.
    std::size_t s = 0;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        const auto c = static_cast<unsigned char>(exact[i]);
        const bool c1 = c == 0xC2 && i + 1 < exact.size() && static_cast<unsigned char>(exact[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\t') || c == 0x7F || c1) {
            if (shown.substr(s, 3) != "\xEF\xBF\xBD") return false;
            s += 3;
            // A C1 control is two bytes in exact but one U+FFFD in shown: C2 85 moves i by two in
            // all and s by three.
            i += c1 ? 1 : 0;
        } else if (s >= shown.size() || shown[s++] != exact[i]) {
            return false;
        }
    }
    return s == shown.size();
}

struct Choices {
    int Columns; // 0 none, 1 telnet, 2 web, 3 a bad value
    int Format;  // 0 none, 1 text, 2 ansi, 3 json, 4 a bad value
    int Locator; // 0 none, 1 a bad value, otherwise a valid one
    std::string LocatorText;
    std::uint8_t Spelling; // bit i: option i as --name=value
    int Place;             // 0 standard input, 1 "-", 2 a file
    int Extra;             // 0 nothing, 1 --help, 2 --version, 3 an unknown option
};

// FuzzedDataProvider takes integers from the end of its data, one byte for each range used here,
// so the input's last byte chooses the columns and the sixth from the end the extra option. When
// the bytes run out, the remaining choices are 0.
Choices Choose(FuzzedDataProvider& data) {
    Choices c;
    c.Columns = data.ConsumeIntegralInRange(0, 7);
    // 0 to 2 stand as they are, 7 is the bad value, and 3 to 6 are spread over the two good ones:
    // 3 and 5 give web, 4 and 6 give telnet.
    c.Columns = c.Columns < 3 ? c.Columns : c.Columns == 7 ? 3 : 1 + c.Columns % 2;
    c.Format = data.ConsumeIntegralInRange(0, 9);
    c.Format = c.Format < 4 ? c.Format : c.Format == 9 ? 4 : 1 + c.Format % 3;
    const int locator = data.ConsumeIntegralInRange(0, 31);
    c.Locator = locator == 0 ? 0 : locator == 1 ? 1 : 2;
    const char* bad[] = {"JS58KH", "JN58K", "jn5", "", "JN58KY", "JN58KHX", "-"};
    const char* good[] = {"JO40AA", "jo40aa", "JN58", "IO91VL", "KP20", "AA00AA", "RR99XX", "jn58kh"};
    c.LocatorText = c.Locator == 1 ? bad[locator % std::size(bad)] : good[locator % std::size(good)];
    c.Spelling = data.ConsumeIntegral<std::uint8_t>();
    c.Place = data.ConsumeIntegralInRange(0, 2);
    const int extra = data.ConsumeIntegralInRange(0, 31);
    // 29 of the 32 values add nothing, since each of the other three ends the run before an output
    // line is compared.
    c.Extra = extra == 1 ? 1 : extra == 2 ? 2 : extra == 3 ? 3 : 0;
    return c;
}

struct Arguments {
    std::vector<std::string> Args;
    bool Bad = false; // an option or value that must be refused
};

Arguments Build(const Choices& c, const std::string& format, const std::string& file) {
    Arguments a;
    // Kept as groups until after the rotation, which would otherwise tear a two-word option from
    // its value.
    std::vector<std::vector<std::string>> options; // each with its value
    auto add = [&](const std::string& name, const std::string& value) {
        // The shift binds tighter than &, and options.size() is the index of the option being
        // added. With Spelling 5 the first and third are written name=value and the second as two
        // words. Without --columns, the format moves up to index 0.
        if (c.Spelling >> options.size() & 1)
            options.push_back({name + "=" + value});
        else
            options.push_back({name, value});
    };
    if (c.Columns > 0) {
        const char* values[] = {"", "telnet", "web", "Web"};
        add("--columns", values[c.Columns]);
        a.Bad |= c.Columns == 3;
    }
    if (!format.empty()) {
        add("--format", format);
        a.Bad |= format != "text" && format != "ansi" && format != "json";
    }
    if (c.Locator > 0) add("--locator", c.LocatorText);
    if (c.Extra == 1) options.push_back({"--help"});
    if (c.Extra == 2) options.push_back({"--version"});
    if (c.Extra == 3) {
        options.push_back({"--colour"});
        a.Bad = true;
    }
    if (c.Place == 1) options.push_back({"-"});
    if (c.Place == 2) options.push_back({file});
    // Options may come in any order.
    if (!options.empty())
        std::rotate(options.begin(), options.begin() + c.Spelling % options.size(), options.end());
    // Spelling also sets the rotation: with three groups, 5 % 3 = 2 puts the third group first.
    // The file or - moves with the options, so it may come before them.
    for (const auto& option : options)
        a.Args.insert(a.Args.end(), option.begin(), option.end());
    return a;
}

std::string FormatName(int format) {
    const char* names[] = {"", "text", "ansi", "json", "xml"};
    return names[format];
}

// The process id in the name keeps fuzzers running side by side from writing the same file. The
// path is made once and used again by later runs of the process.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path file = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("velkaro-fuzz-analyse-" + std::to_string(getpid()));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(InputFile(), ignored);
        });
        return path;
    }();
    return file;
}

// A recorded line counts as the line behind its arrival time.
bool IsSpotLine(const std::string& line, bool web) {
    return web || IsTelnetSpotLine(RemoveBellPairs(DecodeBytes(SplitArrivalTime(line).Line)));
}

void CheckJsonLine(const std::string& line, const std::string& text) {
    std::string error;
    const auto object = ParseJsonObject(line, &error);
    Check(object.has_value(), "every json line is one JSON object", error + ": " + line);
    for (const char* key : {"Spotter", "FrequencyMHz", "DXCall", "Comment", "SpotTime", "TailField1",
                            "TailField2", "Locator1", "Locator2", "Mode", "Tabs", "Text", "Pieces"})
        Check(std::find(object->Keys.begin(), object->Keys.end(), key) != object->Keys.end(),
              "a json line holds every field", key);
    Check(object->Strings.count("Text") == 1 && ShowsAsOnTerminal(object->Strings.at("Text"), text),
          "a json line's text is the text line", line);
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    // One byte for each call in Choose that takes data; a further choice there needs this number
    // raised as well.
    constexpr std::size_t ChoiceBytes = 6;
    // The choices are served first when input is short: 10 bytes leave 4 for the lines, 6 or fewer
    // leave none.
    const std::size_t inputSize = size > ChoiceBytes ? size - ChoiceBytes : 0;
    const std::string input(reinterpret_cast<const char*>(bytes), inputSize);
    FuzzedDataProvider data(bytes + inputSize, size - inputSize);
    const Choices choices = Choose(data);

    const std::string file = InputFile().string();
    if (choices.Place == 2) {
        // The stream closes at the end of this block, which flushes the file before the command
        // opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << input;
        Check(static_cast<bool>(out), "the input file can be written");
    }
    const std::string standardInput = choices.Place == 2 ? "" : input;
    const Arguments arguments = Build(choices, FormatName(choices.Format), file);
    const Run run = RunCommand(arguments.Args, standardInput);

    const bool locatorBad = choices.Locator != 2;
    // The order of these tests is the precedence expected of the command: --help without a locator
    // gives 0, but --help with --columns Web gives 2. A missing locator alone gives 2, just as a
    // bad one does.
    int expected = 0;
    if (arguments.Bad)
        expected = 2;
    else if (choices.Extra == 1 || choices.Extra == 2)
        expected = 0;
    else if (locatorBad)
        expected = 2;
    Check(run.Status == expected, "the exit status follows the options", std::to_string(run.Status));
    if (run.Status != 0) {
        Check(run.Out.empty(), "a refused command prints nothing");
        Check(run.Err.starts_with("velkaro-analyse: ") && run.Err.ends_with("\n") &&
                  std::count(run.Err.begin(), run.Err.end(), '\n') == 1,
              "a refused command says why in one line", run.Err);
        return 0;
    }
    Check(run.Err.empty(), "a good command writes no errors", run.Err);
    if (choices.Extra == 1 || choices.Extra == 2) {
        Check(!run.Out.empty(), "--help and --version print their text");
        return 0;
    }

    // The text format, from standard input, is what the other runs are compared with.
    Arguments textArguments =
        Build(Choices{choices.Columns, 1, 2, choices.LocatorText, choices.Spelling, 0, 0}, "text", file);
    // No --format counts as text and - as standard input, so those runs are their own reference.
    // For ansi, json or a file the command runs again with the same bytes on standard input.
    const Run text = choices.Format <= 1 && choices.Place != 2 ? run : RunCommand(textArguments.Args, input);
    Check(text.Status == 0, "the text format runs as the chosen one did");

    const bool web = choices.Columns == 2;
    std::size_t spotLines = 0;
    for (const std::string& line : InputLines(input))
        spotLines += IsSpotLine(line, web) ? 1 : 0;
    const std::vector<std::string> textLines = OutputLines(text.Out);
    Check(textLines.size() == spotLines, "one output line per spot line", std::to_string(textLines.size()));
    for (const std::string& line : textLines) {
        Check(IsWellFormedUtf8(line), "the output is UTF-8", line);
        Check(fuzz::LineBreakCount(line) == 0, "an output line breaks nowhere else", line);
        Check(!HoldsControls(line), "a text line holds no control character for the terminal", line);
    }

    const std::vector<std::string> lines = OutputLines(run.Out);
    // Equal counts are what make textLines[i] valid in the loop below.
    Check(lines.size() == textLines.size(), "every format prints a line per spot line");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (choices.Format == 2)
            Check(WithoutEscapes(lines[i]) == textLines[i], "an ansi line shows the text line", lines[i]);
        else if (choices.Format == 3)
            CheckJsonLine(lines[i], textLines[i]);
        else
            Check(lines[i] == textLines[i], "a file gives what standard input gives", lines[i]);
    }
    return 0;
}
