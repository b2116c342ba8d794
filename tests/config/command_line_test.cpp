#include "config/command_line.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Order matters: the first node belongs to /TELNETCLUSTER and /DXSPIDER on port 7300, the second
// to /DB0SUE on port 8000.
const PresetNodes Presets{"node-a.test", "node-b.test"};

TEST(ApplyCommandLineOption, ChoosesTheSourceAndPresetNode) {
    struct Case {
        const char* Text;
        std::optional<SourceMode> Mode;
        std::optional<std::string> Host;
        std::optional<std::string> Port;
    };
    const Case cases[] = {
        {"/WEBCLUSTER", SourceMode::Web, std::nullopt, std::nullopt},
        {"/webcluster", SourceMode::Web, std::nullopt, std::nullopt},
        {"/TELNETCLUSTER", SourceMode::Telnet, "node-a.test", "7300"},
        {"/telnetcluster", SourceMode::Telnet, "node-a.test", "7300"},
        {"/DXSpider", SourceMode::Telnet, "node-a.test", "7300"},
        {"/db0sue", SourceMode::Telnet, "node-b.test", "8000"},
        {"/File", SourceMode::File, std::nullopt, std::nullopt},
        {"/PSKREPORTER", SourceMode::PskReporter, std::nullopt, std::nullopt},
        {"/PskReporter", SourceMode::PskReporter, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLineChoice choice = ApplyCommandLineOption(c.Text, Presets);
        EXPECT_EQ(choice.SourceMode, c.Mode) << c.Text;
        EXPECT_EQ(choice.TelnetHost, c.Host) << c.Text;
        EXPECT_EQ(choice.TelnetPort, c.Port) << c.Text;
        EXPECT_FALSE(choice.Unknown) << c.Text;
    }
}

TEST(ApplyCommandLineOption, AnyOtherTextIsReportedAsGivenAndChangesNothing) {
    for (const char* text :
         {"/WEBCLUSTER ", " /FILE", "/Telnet", "/WEBCLUSTER /FILE", "webcluster", "--verbose"}) {
        const CommandLineChoice choice = ApplyCommandLineOption(text, Presets);
        EXPECT_FALSE(choice.SourceMode) << text;
        EXPECT_FALSE(choice.TelnetHost) << text;
        EXPECT_FALSE(choice.TelnetPort) << text;
        ASSERT_TRUE(choice.Unknown) << text;
        EXPECT_EQ(*choice.Unknown, std::string(text) + " unknown command, default setting is used !");
    }
}

TEST(ParseCommandLine, TakesOutTheProgramsOwnOptionsAndJoinsTheRest) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Help;
        bool Version;
        std::optional<std::string> Home;
        std::string OptionText;
    };
    const Case cases[] = {
        {{}, false, false, std::nullopt, ""},
        {{"/file"}, false, false, std::nullopt, "/file"},
        {{"/WEBCLUSTER "}, false, false, std::nullopt, "/WEBCLUSTER "}, // one argument with its blank
        {{"/WEBCLUSTER", "/FILE"}, false, false, std::nullopt, "/WEBCLUSTER /FILE"},
        {{"--home", "/tmp/v", "/DB0SUE"}, false, false, "/tmp/v", "/DB0SUE"},
        {{"/DB0SUE", "--home=/tmp/w"}, false, false, "/tmp/w", "/DB0SUE"},
        {{"--help", "/FILE"}, true, false, std::nullopt, "/FILE"},
        {{"--version"}, false, true, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Help, c.Help) << c.OptionText;
        EXPECT_EQ(line.Version, c.Version) << c.OptionText;
        EXPECT_EQ(line.Home, c.Home) << c.OptionText;
        EXPECT_EQ(line.OptionText, c.OptionText);
        EXPECT_FALSE(line.Error) << c.OptionText;
    }
}

TEST(ParseCommandLine, UsageErrors) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--home"}, "--home needs a folder"},
        {{"--home="}, "--home needs a folder"},
        {{"/FILE", "--home", ""}, "--home needs a folder"},
        {{"--HOME", "x"}, "unknown option '--HOME'"}, // options are lower case
        {{"/FILE", "--verbose", "--debug"}, "unknown option '--verbose'"},
        {{"--home", "--odd folder"}, ""}, // the folder after --home is taken as it is
    };
    for (const auto& [arguments, error] : cases) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.Error.value_or(""), error) << arguments[0];
    }
}

TEST(CommandLineHelp, NamesTheOptionsAndPresetNodes) {
    const std::string help = CommandLineHelp(Presets);
    for (const char* part :
         {"--home DIR", "--help", "--version", "/WEBCLUSTER", "/TELNETCLUSTER", "/DXSPIDER", "/DB0SUE",
          "/FILE", "/PSKREPORTER", "node-a.test on port 7300", "node-b.test on port 8000"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(VersionText("1.30"), "velkaro 1.30\n");
}

} // namespace
} // namespace velkaro
