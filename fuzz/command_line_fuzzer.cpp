// Argument lists through the command-line parser and the source option.
//
// Input: the arguments, separated by NUL bytes (an argument cannot hold one). The same bytes
// also choose one of the six source options, its letter case and a piece added to it.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/text.h"
#include "config/command_line.h"
#include "support/fuzz_check.h"

namespace velkaro {
namespace {

using fuzz::Check;

// Splits the input at NUL bytes into arguments and checks the parser mainly against itself: an own
// option put first or last may change only its own field of the parse. What is left as option text
// goes to ApplyCommandLineOption, whose answer is compared with the SourceOptions table. The same
// bytes are then read a second time to spell one source option in mixed case, longer or split in
// two. The hosts given here are the ones that table expects.
const PresetNodes Presets{"node-a.test", "node-b.test"};

struct SourceOption {
    const char* Text;
    SourceMode Mode;
    const char* Host; // nullptr: unchanged
    const char* Port;
};

constexpr std::array<SourceOption, 6> SourceOptions = {{
    {"/WEBCLUSTER", SourceMode::Web, nullptr, nullptr},
    {"/TELNETCLUSTER", SourceMode::Telnet, "node-a.test", "7300"},
    {"/DXSPIDER", SourceMode::Telnet, "node-a.test", "7300"},
    {"/DB0SUE", SourceMode::Telnet, "node-b.test", "8000"},
    {"/FILE", SourceMode::File, nullptr, nullptr},
    {"/PSKREPORTER", SourceMode::PskReporter, nullptr, nullptr},
}};

// One blank goes between arguments even when one is empty: a, an empty argument and b give a and b
// with two blanks between them.
std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i > 0 ? " " : "") + arguments[i];
    return text;
}

bool IsOwnOption(std::string_view argument) {
    return argument == "--help" || argument == "--version" || argument == "--home" ||
           argument.starts_with("--home=");
}

// A field added to CommandLine goes uncompared until it is listed here, and the parse expected in
// CheckArguments is filled by position.
bool SameParse(const CommandLine& a, const CommandLine& b) {
    return a.Help == b.Help && a.Version == b.Version && a.Home == b.Home && a.OptionText == b.OptionText &&
           a.Error == b.Error;
}

// The option text chooses exactly what its one recognised option says, or reports itself.
void CheckOption(const std::string& text) {
    const CommandLineChoice choice = ApplyCommandLineOption(text, Presets);
    const std::string upper = AsciiUpper(text);
    for (const SourceOption& option : SourceOptions) {
        if (upper != option.Text) continue;
        Check(choice.SourceMode == option.Mode, "a source option chooses its mode", text);
        Check(choice.TelnetHost == (option.Host ? std::optional<std::string>(option.Host) : std::nullopt),
              "a source option chooses its node", text);
        Check(choice.TelnetPort == (option.Port ? std::optional<std::string>(option.Port) : std::nullopt),
              "a source option chooses its port", text);
        Check(!choice.Unknown, "a source option is known", text);
        return;
    }
    Check(!choice.SourceMode && !choice.TelnetHost && !choice.TelnetPort, "any other text changes nothing",
          text);
    if (text.empty()) {
        Check(!choice.Unknown, "no option is no unknown option");
        return;
    }
    Check(choice.Unknown.has_value(), "any other text is reported", text);
    Check(*choice.Unknown == text + " unknown command, default setting is used !",
          "the report quotes the text as given", *choice.Unknown);
}

void CheckArguments(const std::vector<std::string>& arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    if (line.Error && *line.Error != "--home needs a folder") {
        const bool quotesAnArgument =
            std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) {
                return a.starts_with("--") && !IsOwnOption(a) && *line.Error == "unknown option '" + a + "'";
            });
        Check(quotesAnArgument, "any other usage error quotes an unknown -- argument", *line.Error);
    }
    if (line.Home) Check(!line.Home->empty(), "a chosen folder is never empty");

    // Without any of the program's own options the whole list is the option text, unless an
    // argument looks like an option: the first such one is reported.
    if (std::none_of(arguments.begin(), arguments.end(), IsOwnOption)) {
        const auto unknown = std::find_if(arguments.begin(), arguments.end(),
                                          [](const std::string& a) { return a.starts_with("--"); });
        if (unknown == arguments.end())
            Check(SameParse(line, CommandLine{false, false, std::nullopt, Joined(arguments), std::nullopt}),
                  "arguments without --help, --version or --home are the option text", Joined(arguments));
        else
            Check(line.Error == "unknown option '" + *unknown + "'", "the first unknown option is reported",
                  *unknown);
    }

    // --help and --version count wherever they stand and take nothing else away.
    for (const char* own : {"--help", "--version"}) {
        std::vector<std::string> withOwn = arguments;
        withOwn.insert(withOwn.begin(), own);
        CommandLine expected = line;
        (std::string_view(own) == "--help" ? expected.Help : expected.Version) = true;
        Check(SameParse(ParseCommandLine(withOwn), expected),
              "--help and --version first change only themselves", own);
        if (!line.Error && (arguments.empty() || arguments.back() != "--home")) {
            withOwn = arguments;
            withOwn.push_back(own);
            Check(SameParse(ParseCommandLine(withOwn), expected),
                  "--help and --version last change only themselves", own);
        }
    }

    // A --home in front chooses its folder unless a later one chooses another.
    if (std::none_of(arguments.begin(), arguments.end(),
                     [](const std::string& a) { return a == "--home" || a.starts_with("--home="); })) {
        std::vector<std::string> withHome = arguments;
        withHome.insert(withHome.begin(), {"--home", "/tmp/velkaro home"});
        CommandLine expected = line;
        expected.Home = "/tmp/velkaro home";
        Check(SameParse(ParseCommandLine(withHome), expected), "--home DIR in front only chooses the folder");
    }

    if (!line.Error) CheckOption(line.OptionText);
}

// One of the six options in any letter case is recognised, as one argument or as the option
// text; with anything added, or split in two arguments, it is not.
void CheckSourceOptionSpelling(FuzzedDataProvider& data) {
    const SourceOption& option = data.PickValueInArray(SourceOptions);
    std::string text = option.Text;
    // Only letters use up a choice; the slash and the 0 in /DB0SUE stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z' && data.ConsumeBool()) c = static_cast<char>(c - 'A' + 'a');
    const int added = data.ConsumeIntegralInRange(0, 3);
    const std::string piece = data.ConsumeRandomLengthString(8);

    // The split case cuts at half the length: /FILE has 5 characters, 5 / 2 = 2, so it becomes /F
    // and ILE, which must not be recognised.
    std::vector<std::string> arguments = {text};
    if (added == 1 && !piece.empty())
        arguments[0] = piece + text;
    else if (added == 2 && !piece.empty())
        arguments[0] = text + piece;
    else if (added == 3)
        arguments = {text.substr(0, text.size() / 2), text.substr(text.size() / 2)};
    // Judged by the result and not by added, because an empty piece leaves the option as it was.
    const bool whole = arguments.size() == 1 && arguments[0] == text;

    const CommandLine line = ParseCommandLine(arguments);
    if (line.Error) return;
    const CommandLineChoice choice = ApplyCommandLineOption(line.OptionText, Presets);
    if (whole) {
        Check(choice.SourceMode == option.Mode && !choice.Unknown,
              "a source option in any letter case is known", text);
    } else if (!IsOwnOption(arguments[0])) {
        // An own option is kept out of this branch because a piece can turn the text into one:
        // --home= in front of /FILE makes a folder choice.
        const std::string upper = AsciiUpper(line.OptionText);
        const bool another = std::any_of(SourceOptions.begin(), SourceOptions.end(),
                                         [&](const SourceOption& o) { return upper == o.Text; });
        if (!another)
            Check(!choice.SourceMode && choice.Unknown, "a source option with more to it is not known",
                  line.OptionText);
    }
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    std::vector<std::string> arguments;
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
        // A NUL at the end is followed by one more, empty argument, so the arguments are always
        // one more than the NUL bytes; only empty input gives no argument.
        if (rest.empty()) arguments.emplace_back();
    }
    CheckArguments(arguments);
    FuzzedDataProvider data(bytes, size);
    CheckSourceOptionSpelling(data);
    return 0;
}
