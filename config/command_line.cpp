#include "config/command_line.h"

#include "analysis/text.h"

namespace velkaro {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help") {
            line.Help = true;
        } else if (argument == "--version") {
            line.Version = true;
        } else if (argument == "--home" || argument.starts_with("--home=")) {
            std::string folder;
            if (argument != "--home")
                folder = argument.substr(7);
            else if (i + 1 < arguments.size())
                folder = arguments[++i];
            if (folder.empty()) {
                line.Error = "--home needs a folder";
                return line;
            }
            line.Home = folder;
        } else if (argument.starts_with("--")) {
            line.Error = "unknown option '" + std::string(argument) + "'";
            return line;
        } else {
            rest.push_back(argument);
        }
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i > 0) line.OptionText += ' ';
        line.OptionText += rest[i];
    }
    return line;
}

CommandLineChoice ApplyCommandLineOption(std::string_view optionText, const PresetNodes& presets) {
    const std::string option = AsciiUpper(optionText);
    if (option == "/WEBCLUSTER") return {SourceMode::Web, std::nullopt, std::nullopt, std::nullopt};
    if (option == "/TELNETCLUSTER" || option == "/DXSPIDER")
        return {SourceMode::Telnet, presets.NodeAHost, "7300", std::nullopt};
    if (option == "/DB0SUE") return {SourceMode::Telnet, presets.NodeBHost, "8000", std::nullopt};
    if (option == "/FILE") return {SourceMode::File, std::nullopt, std::nullopt, std::nullopt};
    if (option == "/PSKREPORTER") return {SourceMode::PskReporter, std::nullopt, std::nullopt, std::nullopt};
    if (option.empty()) return {};
    return {std::nullopt, std::nullopt, std::nullopt,
            std::string(optionText) + " unknown command, default setting is used !"};
}

std::string CommandLineHelp(const PresetNodes& presets) {
    return "Usage: velkaro [--home DIR] [/WEBCLUSTER | /TELNETCLUSTER | /DXSPIDER | /DB0SUE | /FILE |\n"
           "                              /PSKREPORTER]\n"
           "\n"
           "Shows DX-cluster spots with the sporadic-E reflection point, MUF and FOT of each path.\n"
           "\n"
           "  --home DIR      keep velkaro.ini, TelnetDXCluster.txt and the debug file in DIR\n"
           "                  (otherwise $VELKARO_HOME, the program's folder when it holds\n"
           "                  velkaro.ini, or ~/.config/velkaro)\n"
           "  --help          this text\n"
           "  --version       the program version\n"
           "  /WEBCLUSTER     read the spots of the web cluster page\n"
           "  /TELNETCLUSTER  the telnet cluster " +
           presets.NodeAHost +
           " on port 7300 (/DXSPIDER likewise)\n"
           "  /DB0SUE         the telnet cluster " +
           presets.NodeBHost +
           " on port 8000\n"
           "  /FILE           replay a recorded file of cluster lines\n"
           "  /PSKREPORTER    the PSKreporter reception reports, from the broker and bands of\n"
           "                  the settings\n"
           "\n"
           "The letter case of the / options does not matter; only one may be given.\n";
}

std::string VersionText(std::string_view programVersion) {
    return "velkaro " + std::string(programVersion) + "\n";
}

} // namespace velkaro
