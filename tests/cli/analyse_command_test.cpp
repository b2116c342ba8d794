#include "cli/analyse_command.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/es_path.h"
#include "support/json_check.h"

namespace velkaro {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Result {
    int Status;
    std::string Out;
    std::string Err;
};

// Each call gets fresh streams, so nothing carries over between runs. The texts are copied out
// before the streams go away.
Result RunCommand(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunAnalyseCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

const std::string EsSpot = "DX de DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z";
const std::string MsSpot = "DX de SM5XYZ:   144370.0  OH1ABC       KP20 ms 26 pings               1251Z KP03";

TEST(AnalyseCommand, PrintsTelnetSpotsAsThePanesShowThem) {
    const std::string input = "login: \r\n"
                              "Hello TE1ST, this is Q1TST-2\r\n" +
                              EsSpot + "\a\a\r\n" + "TE1ST de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n" +
                              MsSpot + "\n" +
                              "DX de QX1AA:        0.0  QZ2BB        no frequency                   1300Z\n";
    const Result r = RunCommand({"--locator", "JO40AA"}, input);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, EsSpot.substr(6) + "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3\n" +
                         "SM5XYZ:   144370.0  OH1ABC       KP20<MS>26 pings               1251Z\n");
}

TEST(AnalyseCommand, WebColumnsPrintEveryLineRebuilt) {
    std::string shown = "QX1AA       50313.0    QZ2BB        JN58KH <ES> IM78AB tnx";
    // Pads the 58 characters so far to 71, which puts the time at a fixed column.
    shown.resize(71, ' ');
    shown += "1234 ab cdefg";
    std::string page = shown;
    // The entities make the page line six characters longer than what is shown, so columns only
    // fit if they are counted after decoding. The two leading blanks added below must vanish as
    // well.
    page.replace(page.find("<ES>"), 4, "&lt;ES&gt;");
    const Result r = RunCommand({"--columns", "web", "--locator=JO40AA"}, "  " + page + "\r\n\n");
    EXPECT_EQ(r.Status, 0);
    // The expected text is shown itself, since columns 69 and 70 are blank, followed by the path.
    // The empty second input line is not dropped as in telnet mode: it prints as four blanks.
    EXPECT_EQ(r.Out, shown.substr(0, 69) + "  1234 ab cdefg" +
                         "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3\n" + "    \n");
}

// A recorded file holds each line behind its arrival time: the analysis is that of the bare
// lines, in both layouts; a line that only looks like it starts with a time is left whole.
TEST(AnalyseCommand, RecordedLinesPrintAsTheBareLines) {
    std::string webLine = "QX1AA       50313.0    QZ2BB        JN58KH &lt;ES&gt; IM78AB tnx";
    webLine.resize(71, ' ');
    webLine += "1234";
    struct Case {
        std::vector<std::string> Args;
        std::string Bare;
        std::string Recorded;
    };
    const std::vector<Case> cases = {
        {{"--locator", "JO40AA"},
         EsSpot + "\r\n" + MsSpot + "\n",
         "2026-06-14T12:46:05Z " + EsSpot + "\r\n2026-06-14T12:51:40Z " + MsSpot + "\n"},
        {{"--locator", "JO40AA"}, EsSpot + "\n", EsSpot + "\n2026-06-14T12:47:00Z\n"},
        {{"--columns", "web", "--locator", "JO40AA"},
         webLine + "\n",
         "2026-06-14T12:46:05Z " + webLine + "\n"},
    };
    for (const Case& c : cases) {
        const Result bare = RunCommand(c.Args, c.Bare);
        const Result recorded = RunCommand(c.Args, c.Recorded);
        EXPECT_EQ(recorded.Status, 0);
        EXPECT_NE(bare.Out, "");
        EXPECT_EQ(recorded.Out, bare.Out) << c.Recorded;
    }
    const std::string notATime = "2026-06-14 " + EsSpot + "\n";
    EXPECT_EQ(RunCommand({"--locator", "JO40AA"}, notATime).Out, "");
}

// Input is read and output written in blocks of 64 KiB: lines that run over a block's end and
// output far larger than a block come through whole and in order.
TEST(AnalyseCommand, LinesAndOutputAcrossBlocksComeThroughWhole) {
    const std::string esLine = EsSpot.substr(6) + "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3\n";
    std::string input, expected;
    for (int i = 0; i < 3000; ++i) {
        input += i % 2 == 0 ? EsSpot + "\r\n" : MsSpot + "\n";
        expected +=
            i % 2 == 0 ? esLine : "SM5XYZ:   144370.0  OH1ABC       KP20<MS>26 pings               1251Z\n";
    }
    const Result r = RunCommand({"--locator", "JO40AA"}, input);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, expected);

    // A web line of 200,000 characters, and the last line without its line end.
    const std::string longLine = "QX1AA       50313.0    QZ2BB        " + std::string(200000, 'x');
    const Result web = RunCommand({"--locator", "JO40AA", "--columns", "web"}, longLine + "\nQX2BB\r");
    EXPECT_EQ(web.Status, 0);
    const std::string shownLong = longLine.substr(0, 69) + "  " + longLine.substr(71, 4) + " " +
                                  longLine.substr(76, 2) + " " + longLine.substr(79, 5) + "\n";
    EXPECT_EQ(web.Out, shownLong + "QX2BB    \n");
}

// The value of a JSON number key in one object line (enough for these flat values).
std::string JsonValue(const std::string& json, const std::string& key) {
    const auto start = json.find("\"" + key + "\":");
    if (start == std::string::npos) return "";
    const auto valueStart = start + key.size() + 3;
    return json.substr(valueStart, json.find_first_of(",}", valueStart) - valueStart);
}

TEST(AnalyseCommand, JsonHoldsTheFieldsAndPiecesAndRoundTripsNumbers) {
    const Result r = RunCommand({"--locator", "jo40aa", "--format", "json"}, EsSpot + "\n" + MsSpot + "\n");
    ASSERT_EQ(r.Status, 0);
    std::istringstream lines(r.Out);
    std::string es, ms, extra;
    ASSERT_TRUE(std::getline(lines, es));
    ASSERT_TRUE(std::getline(lines, ms));
    EXPECT_FALSE(std::getline(lines, extra));

    EXPECT_THAT(es, StartsWith("{\"Spotter\":\"DL1ABC:\",\"FrequencyMHz\":50.313,\"DXCall\":\"EA7ABC\","));
    EXPECT_THAT(
        es, HasSubstr("\"Locator1\":\"JN58KH\",\"Locator2\":\"IM78AB\",\"Mode\":\"ES\",\"Tabs\":[0,1,3]"));
    EXPECT_THAT(es, HasSubstr("{\"Text\":\"    MUF= 52MHz\",\"Colour\":\"#000000\"}"));
    EXPECT_THAT(es, HasSubstr("\"MidLocator\":\"JN03UL\",\"FarLocator\":\"IM86IQ\""));
    EXPECT_THAT(es, Not(HasSubstr("\\r\\n")));

    const auto path = ComputeEsPath("JN58KH", "IM78AB", 50.313F, "JO40AA");
    const std::pair<const char*, double> numbers[] = {
        {"Azimuth", path->Azimuth},
        {"Elevation", path->Elevation},
        {"OwnMidDistance", path->OwnMidDistance},
        {"CriticalFrequency", path->CriticalFrequency},
        {"Muf", path->Muf},
        {"Fot", path->Fot},
    };
    for (const auto& [key, expected] : numbers) {
        const std::string text = JsonValue(es, key);
        double value = 0;
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), value).ec, std::errc{}) << key;
        EXPECT_EQ(value, expected) << key;
    }
    const std::string frequency = JsonValue(ms, "FrequencyMHz");
    float mhz = 0;
    std::from_chars(frequency.data(), frequency.data() + frequency.size(), mhz);
    EXPECT_EQ(mhz, 144.37F);

    // The one-locator spot has no Es keys, and its highlighted own square would show here.
    EXPECT_THAT(ms, HasSubstr("\"Locator1\":\"KP20??\",\"Locator2\":\"\",\"Mode\":\"MS\",\"Tabs\":[0,1,2]"));
    EXPECT_THAT(ms, Not(HasSubstr("Muf")));
}

TEST(AnalyseCommand, AnsiColoursMagentaAndGreyPieces) {
    const Result r = RunCommand({"--locator", "KP20AA", "--format", "ansi"}, MsSpot + "\n");
    ASSERT_EQ(r.Status, 0);
    EXPECT_EQ(
        r.Out,
        "SM5XYZ:   144370.0  OH1ABC       \x1b[38;2;255;0;255mKP20\x1b[0m ms 26 pings               1251Z\n");
}

TEST(AnalyseCommand, EscapesControlCharactersInJson) {
    const Result r =
        RunCommand({"--locator", "JO40AA", "--format", "json", "--columns", "web"}, "a\"b\\c\td\x01\n");
    ASSERT_EQ(r.Status, 0);
    EXPECT_THAT(r.Out, HasSubstr("\"Text\":\"a\\\"b\\\\c\\td\\u0001    \""));
}

// The U+2028 is inserted at offset 40, inside KP20, so the separator sits in the middle of a field
// rather than at an edge.
TEST(AnalyseCommand, EachSpotIsOneLineAndEachJsonLineOneObject) {
    // Lines from outside may hold a stray CR or a line separator of their own.
    const std::string input = EsSpot + "\r\r\n" + MsSpot.substr(0, 40) + "\u2028" + MsSpot.substr(40) + "\n";
    for (const char* format : {"text", "json"}) {
        const Result r = RunCommand({"--locator", "JO40AA", "--format", format}, input);
        ASSERT_EQ(r.Status, 0);
        std::istringstream lines(r.Out);
        int count = 0;
        // getline splits at "\n" only, so a stray CR or U+2028 stays in the line and is caught by
        // the searches below.
        for (std::string line; std::getline(lines, line); ++count) {
            std::string text = line;
            if (std::string(format) == "json") {
                std::string error;
                const auto object = testsupport::ParseJsonObject(line, &error);
                ASSERT_TRUE(object) << error << ": " << line;
                // Searching the decoded text shows that the characters were removed and not merely
                // escaped.
                text = object->Strings.at("Text");
            }
            EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
            EXPECT_EQ(text.find("\u2028"), std::string::npos) << text;
        }
        EXPECT_EQ(count, 2) << format;
    }
}

TEST(AnalyseCommand, ControlCharactersFromSpotsReachNoTerminal) {
    // A spot that tries to recolour the terminal or set its title; the tab stays a tab.
    const std::string spot = "QX1AA 144300.0 \x1b[31mred\x1b]0;title\x07 \xc2\x9b"
                             "2J\tend";
    const std::string shown = "QX1AA 144300.0 \uFFFD[31mred\uFFFD]0;title\uFFFD \uFFFD2J\tend    ";
    const std::vector<std::string> web = {"--locator", "KP20AA", "--columns", "web", "--format"};
    auto run = [&](const char* format) {
        std::vector<std::string> args = web;
        args.push_back(format);
        return RunCommand(args, spot + "\n").Out;
    };
    EXPECT_EQ(run("text"), shown + "\n");
    const std::string ansi = run("ansi");
    EXPECT_EQ(std::count(ansi.begin(), ansi.end(), '\x1b'), 0) << ansi;
    EXPECT_EQ(ansi, shown + "\n");
    EXPECT_THAT(run("json"),
                HasSubstr("\"Text\":\"QX1AA 144300.0 \\u001B[31mred\\u001B]0;title\\u0007 \xc2\x9b"));
}

TEST(AnalyseCommand, BadUsageFailsWithOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{}, "--locator is required"},
        {{"--locator"}, "--locator needs a value"},
        {{"--locator", "JS58KH"}, "'JS58KH' is not a valid locator"},
        {{"--locator", "JO40A"}, "'JO40A' is not a valid locator"},
        {{"--locator", "JO40AA", "--colour"}, "unknown option '--colour'"},
        {{"--locator", "JO40AA", "--columns", "html"}, "--columns must be telnet or web"},
        {{"--locator", "JO40AA", "--format", "xml"}, "--format must be text, ansi or json"},
        {{"--locator", "JO40AA", "a.txt", "b.txt"}, "only one FILE may be given"},
        {{"--locator", "JO40AA", "/nonexistent/spots.txt"}, "cannot read '/nonexistent/spots.txt'"},
        {{"--locator", "JO40AA", "--once"}, "--once needs --web"},
        {{"--locator", "JO40AA", "--web"}, "--web needs an http:// or https:// address"},
        {{"--locator", "JO40AA", "--web", "ftp://spots.example/"},
         "--web needs an http:// or https:// address"},
        {{"--locator", "JO40AA", "--web", "http://spots.example/", "a.txt"}, "--web reads no FILE"},
        {{"--locator", "JO40AA", "--web", "http://spots.example/", "--map", "a.png"}, "--web draws no map"},
        {{"--web", "http://spots.example/", "--locator", "JS58KH"}, "'JS58KH' is not a valid locator"},
        {{"--locator", "JO40AA", "--mqtt"}, "--mqtt needs HOST:PORT"},
        {{"--locator", "JO40AA", "--mqtt", "mqtt.pskreporter.info"}, "--mqtt needs HOST:PORT"},
        {{"--locator", "JO40AA", "--mqtt", "mqtt.pskreporter.info:0"}, "--mqtt needs HOST:PORT"},
        {{"--locator", "JO40AA", "--mqtt", ":1883"}, "--mqtt needs HOST:PORT"},
        {{"--locator", "JO40AA", "--mqtt", "127.0.0.1:1883", "--bands", "6m,70cm"},
         "--bands must list bands of"},
        {{"--locator", "JO40AA", "--mqtt", "127.0.0.1:1883", "--bands", ""}, "--bands must list bands of"},
        {{"--locator", "JO40AA", "--bands", "6m"}, "--bands needs --mqtt"},
        {{"--locator", "JO40AA", "--mqtt", "127.0.0.1:1883", "a.txt"}, "--mqtt reads no FILE"},
        {{"--locator", "JO40AA", "--mqtt", "127.0.0.1:1883", "--map", "a.png"}, "--mqtt draws no map"},
        {{"--locator", "JO40AA", "--mqtt", "127.0.0.1:1883", "--web", "http://spots.example/"},
         "--mqtt and --web are two sources"},
        {{"--mqtt", "127.0.0.1:1883", "--locator", "JS58KH"}, "'JS58KH' is not a valid locator"},
        {{"--locator", "JO40AA", "--connect"}, "--connect needs a value"},
        {{"--locator", "JO40AA", "--connect", "127.0.0.1:7300"}, "--connect needs --call"},
        {{"--locator", "JO40AA", "--connect", "nohost", "--call", "Q1ABC"}, "'nohost' is no node address"},
        {{"--locator", "JO40AA", "--connect", "127.0.0.1:7300", "--call", "Q1ABC", "a.txt"},
         "--connect reads no FILE"},
        {{"--locator", "JO40AA", "--call", "Q1ABC"}, "--call needs --connect"},
        {{"--connect", "127.0.0.1:7300", "--call", "Q1ABC"}, "--locator is required"},
        {{"--locator", "JO40AA", "--connect", "127.0.0.1:7300", "--call", "Q1ABC", "--map", "a.png"},
         "--connect goes with none of --map, --web and --mqtt"},
        {{"--locator", "JO40AA", "--events", "--map", "a.png", "a.txt"},
         "--events writes events; --map draws a picture: choose one"},
        {{"--locator", "JO40AA", "--web", "http://spots.example/", "--events", "--date", "2026-06-14"},
         "--date is for the lines of a FILE; live spots bring their own times"},
        {{"--locator", "JO40AA", "--alert-bands", "50", "a.txt"},
         "--date, --alert-bands and --window go with --events or --map"},
        {{"--locator", "JO40AA", "--window", "30", "a.txt"},
         "--date, --alert-bands and --window go with --events or --map"},
    };
    for (const auto& c : cases) {
        const Result r = RunCommand(c.Args, EsSpot + "\n");
        EXPECT_EQ(r.Status, 2) << c.Message;
        EXPECT_EQ(r.Out, "") << c.Message;
        EXPECT_THAT(r.Err, StartsWith("velkaro-analyse: ")) << c.Message;
        EXPECT_THAT(r.Err, HasSubstr(c.Message));
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
}

// --map leaves the drawing to its caller's drawer, with the request as the options give it and
// the input not yet read; refused options never reach it.
TEST(AnalyseCommand, MapHandsTheCheckedRequestToTheDrawer) {
    const std::string path = ::testing::TempDir() + "velkaro_analyse_map_spots.txt";
    {
        std::ofstream file(path, std::ios::binary);
        file << MsSpot << "\n";
    }
    using std::chrono::year_month_day;
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const auto june14 = std::chrono::sys_days(
        year_month_day(std::chrono::year(2026), std::chrono::June, std::chrono::day(14)));
    const struct {
        std::vector<std::string> Args;
        MapPictureRequest Expected;
        std::string FirstLine;
    } cases[] = {
        {{"--map", "a.png", "--locator", "jo40aa"},
         {"a.png", {1200, 900}, "JO40AA", false, today, {50, 70, 144}, "-"},
         EsSpot},
        {{"--locator=IO91vl", "--map=b.png", "--size", "320x240", "--columns", "web", "--date", "2026-06-14",
          "--alert-bands", "144", "--window", "30", path},
         {"b.png", {320, 240}, "IO91VL", true, june14, {144}, path, std::chrono::minutes(30)},
         MsSpot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[1]);
        std::optional<MapPictureRequest> got;
        std::string firstLine;
        const MapDrawer drawer = [&](const MapPictureRequest& request, std::istream& in, std::ostream& err) {
            got = request;
            std::getline(in, firstLine);
            err << "drawn\n";
            return 7;
        };
        std::istringstream in(EsSpot + "\n");
        std::ostringstream out, err;
        EXPECT_EQ(RunAnalyseCommand(c.Args, in, out, err, drawer), 7);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "drawn\n");
        ASSERT_TRUE(got);
        EXPECT_EQ(got->PngFile, c.Expected.PngFile);
        EXPECT_EQ(got->Size.WidthPx, c.Expected.Size.WidthPx);
        EXPECT_EQ(got->Size.HeightPx, c.Expected.Size.HeightPx);
        EXPECT_EQ(got->OwnLocator, c.Expected.OwnLocator);
        EXPECT_EQ(got->WebColumns, c.Expected.WebColumns);
        EXPECT_EQ(got->Date, c.Expected.Date);
        EXPECT_EQ(got->AlertBandsMHz, c.Expected.AlertBandsMHz);
        EXPECT_EQ(got->InputName, c.Expected.InputName);
        EXPECT_EQ(got->Window, c.Expected.Window);
        EXPECT_EQ(firstLine, c.FirstLine);
    }
    std::remove(path.c_str());

    bool called = false;
    const MapDrawer drawer = [&](const MapPictureRequest&, std::istream&, std::ostream&) {
        called = true;
        return 0;
    };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--map", "a.png", "--locator", "XX99"},
          {"--map", "a.png", "--locator", "JO40AA", "--size", "20x20"},
          {"--map", "a.png", "--locator", "JO40AA", "/nonexistent/spots.txt"}}) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(RunAnalyseCommand(args, in, out, err, drawer), 2) << args.back();
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    EXPECT_FALSE(called);

    // Without a drawer the command cannot draw: one line, status 1.
    const Result none = RunCommand({"--map", "a.png", "--locator", "JO40AA"});
    EXPECT_EQ(none.Status, 1);
    EXPECT_EQ(none.Err, "velkaro-analyse: this program draws no map\n");
}

// Both options must work without --locator, which is otherwise required.
TEST(AnalyseCommand, HelpAndVersion) {
    const Result help = RunCommand({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_THAT(help.Out, StartsWith("Usage: velkaro-analyse --locator LOC"));
    const Result version = RunCommand({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "1.30\n");
}

// Runs the installed-style binary on a file, the way users and scripts call it.
TEST(AnalyseCommand, TheProgramReadsAFileAndReportsStatus) {
    const std::string path = ::testing::TempDir() + "velkaro_analyse_spots.txt";
    {
        // The inner block closes the stream and so flushes it before the program opens the file.
        // Binary mode keeps the "\r\n" as written.
        std::ofstream file(path, std::ios::binary);
        file << EsSpot << "\r\n" << MsSpot << "\r\n";
    }
    FILE* pipe = popen((std::string(VELKARO_ANALYSE_BINARY) + " --locator JO40AA " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // pclose waits for the program and returns its wait status; 0 means a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_THAT(out, StartsWith("DL1ABC:    50313.0"));

    // Only nonzero is checked, because system returns an encoded status and not the plain exit
    // code. The redirection keeps the expected error out of the test log.
    EXPECT_NE(std::system((std::string(VELKARO_ANALYSE_BINARY) + " --locator XX 2>/dev/null").c_str()), 0);
    std::remove(path.c_str());
}

} // namespace
} // namespace velkaro
