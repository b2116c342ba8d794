#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/source_mode.h"

namespace velkaro {

// The program's own options, taken out before the source option is looked at.
struct CommandLine {
    bool Help = false;
    bool Version = false;
    std::optional<std::string> Home;  // --home DIR: the folder of the settings and the cluster list
    std::string OptionText;           // the other arguments as one piece, joined by blanks
    std::optional<std::string> Error; // a usage error: print it with a hint to --help, exit with 2
};

// Takes the arguments after the program's name. --help, --version, --home DIR and --home=DIR
// may stand anywhere; any other argument that starts with "--" is a usage error. The rest
// (the source option, and Qt's own single-dash options when Qt has not taken them out yet)
// is joined into the option text.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Host names of the telnet nodes the command line can choose.
struct PresetNodes {
    std::string NodeAHost; // /TELNETCLUSTER and /DXSPIDER, port 7300
    std::string NodeBHost; // /DB0SUE, port 8000
};

// What the source option changes; unset fields stay as start-up had them.
struct CommandLineChoice {
    std::optional<velkaro::SourceMode> SourceMode;
    std::optional<std::string> TelnetHost;
    std::optional<std::string> TelnetPort;
    std::optional<std::string> Unknown; // the text to show for an unknown option; start-up then goes on
};

// The option text upper-cased and compared as one piece, without trimming.
CommandLineChoice ApplyCommandLineOption(std::string_view optionText, const PresetNodes& presets);

std::string CommandLineHelp(const PresetNodes& presets);
std::string VersionText(std::string_view programVersion);

} // namespace velkaro
