#include "sources/pskreporter_report.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"
#include "display/line_preparation.h"
#include "tests/support/cluster_lines.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;

constexpr const char* RealMessage =
    R"({"sq":30142870791,"f":50313123,"md":"FT8","rp":-12,"t":1766061960,"t_tx":1766061945,)"
    R"("sc":"EA7ABC","sl":"IM78ab","rc":"DL1ABC","rl":"JO40aa12","sa":281,"ra":230,"b":"6m"})";

TEST(ParsePskReport, ReadsEveryFieldOfAMessage) {
    const ReportParse parse = ParsePskReport(RealMessage);
    ASSERT_TRUE(parse.Report) << parse.Rejection;
    EXPECT_EQ(parse.Rejection, "");
    const PskReport& report = *parse.Report;
    EXPECT_EQ(report.Sequence, 30142870791);
    EXPECT_EQ(report.FrequencyHz, 50313123);
    EXPECT_EQ(report.Mode, "FT8");
    EXPECT_EQ(report.ReportDb, -12);
    EXPECT_EQ(report.UnixTime, 1766061960);
    EXPECT_EQ(report.SenderCall, "EA7ABC");
    EXPECT_EQ(report.SenderLocator, "IM78ab");
    EXPECT_EQ(report.ReceiverCall, "DL1ABC");
    EXPECT_EQ(report.ReceiverLocator, "JO40aa12");
    EXPECT_EQ(report.SenderCountry, 281);
    EXPECT_EQ(report.ReceiverCountry, 230);
    EXPECT_EQ(report.Band, "6m");

    // Only calls, frequency and time are needed.
    const ReportParse bare = ParsePskReport(R"({"sc":"EA7ABC","rc":"DL1ABC","f":50313000,"t":1766061960})");
    ASSERT_TRUE(bare.Report) << bare.Rejection;
    EXPECT_EQ(bare.Report->Mode, "");
    EXPECT_FALSE(bare.Report->ReportDb);
    EXPECT_EQ(bare.Report->SenderLocator, "");
    EXPECT_FALSE(bare.Report->SenderCountry);
}

TEST(ParsePskReport, RejectsWhatIsNotAUsableReportWithTheReason) {
    const std::string base = R"("sc":"EA7ABC","rc":"DL1ABC","f":50313000,"t":1766061960)";
    const struct {
        std::string Payload;
        std::string Reason;
    } cases[] = {
        {"DL1ABC EA7ABC 50313", "not JSON"},
        {"", "not JSON"},
        {R"({"sc":"EA7ABC")", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"42", "not JSON"}, // a bare value is no document
        {R"({"rc":"DL1ABC","f":50313000,"t":1766061960})", "field 'sc' is missing"},
        {R"({"sc":"EA7ABC","f":50313000,"t":1766061960})", "field 'rc' is missing"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","t":1766061960})", "field 'f' is missing"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","f":50313000})", "field 't' is missing"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","f":"50313000","t":1766061960})", "field 'f' is not a number"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","f":0,"t":1766061960})", "field 'f' is out of range"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","f":-50313000,"t":1766061960})", "field 'f' is out of range"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","f":10000000000,"t":1766061960})", "field 'f' is out of range"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC","f":50313000,"t":-1})", "field 't' is out of range"},
        {R"({"sc":"EA7 ABC","rc":"DL1ABC","f":50313000,"t":1766061960})",
         "field 'sc' is not a call sign or mode"},
        {R"({"sc":"","rc":"DL1ABC","f":50313000,"t":1766061960})", "field 'sc' is not a call sign or mode"},
        {R"({"sc":"EA7ABC","rc":"DL1ABC\r\n","f":50313000,"t":1766061960})",
         "field 'rc' is not a call sign or mode"},
        {R"({"sc":"EA7ABC","rc":"DL1ÄBC","f":50313000,"t":1766061960})",
         "field 'rc' is not a call sign or mode"},
        {R"({"sc":42,"rc":"DL1ABC","f":50313000,"t":1766061960})", "field 'sc' is not text"},
        {"{" + base + R"(,"md":"F T8"})", "field 'md' is not a call sign or mode"},
        {"{" + base + R"(,"rp":"-12"})", "field 'rp' is not a number"},
        {"{" + base + R"(,"rp":5000})", "field 'rp' is out of range"},
        {"{" + base + R"(,"sl":42})", "field 'sl' is not text"},
        {"{" + base + R"(,"b":null})", "field 'b' is not text"},
        {"{" + base + R"(,"sa":"Spain"})", "field 'sa' is not a number"},
        {"{" + base + R"(,"pad":")" + std::string(MaxReportBytes, 'x') + "\"}", "longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        const ReportParse parse = ParsePskReport(c.Payload);
        EXPECT_FALSE(parse.Report) << c.Payload;
        EXPECT_THAT(parse.Rejection, ::testing::StartsWith(c.Reason)) << c.Payload;
    }
    // The highest frequency whose kHz still fit the column.
    EXPECT_TRUE(ParsePskReport(R"({"sc":"EA7ABC","rc":"DL1ABC","f":9999999000,"t":1766061960})").Report);
}

TEST(PskTopicsForBands, OneTopicPerBandAndNothingElse) {
    using Topics = std::vector<std::string>;
    EXPECT_EQ(PskTopicsForBands(DefaultPskReporterBands),
              (Topics{"pskr/filter/v2/6m/#", "pskr/filter/v2/4m/#", "pskr/filter/v2/2m/#"}));
    EXPECT_EQ(PskTopicsForBands({"2m", "6m", "2m"}), (Topics{"pskr/filter/v2/2m/#", "pskr/filter/v2/6m/#"}));
    // A band that would widen the subscription, or none at all, gives nothing to subscribe to.
    for (const std::vector<std::string>& bands :
         std::vector<std::vector<std::string>>{{}, {""}, {"6m", "#"}, {"+"}, {"6m/FT8"}})
        EXPECT_FALSE(PskTopicsForBands(bands)) << (bands.empty() ? "none" : bands.back());
}

TEST(SpotLocator, CutsToSixCharactersInUpperCaseOrDropsWhatIsNoLocator) {
    const struct {
        const char* Given;
        const char* Expected;
    } cases[] = {
        {"JO40aa", "JO40AA"},
        {"jo40aa12", "JO40AA"},
        {"JO40AA12XX", "JO40AA"},
        {"JO40", "JO40"},
        {"JO40a", "JO40"},
        {"JO40AZ", "JO40"}, // Z is no sub-square
        {"JO4", ""},
        {"XX99", ""}, // fields go from A to R
        {"", ""},
        {"    ", ""},
        {"40JOAA", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpotLocator(c.Given), c.Expected) << c.Given;
}

PskReport Report(std::string receiverLocator, std::string senderLocator, double frequencyHz = 50313000,
                 std::string mode = "FT8") {
    PskReport report;
    report.Sequence = 1;
    report.FrequencyHz = frequencyHz;
    report.Mode = std::move(mode);
    report.ReportDb = -12;
    report.UnixTime = 1766061960; // 12:46 UTC
    report.SenderCall = "EA7ABC";
    report.SenderLocator = std::move(senderLocator);
    report.ReceiverCall = "DL1ABC";
    report.ReceiverLocator = std::move(receiverLocator);
    return report;
}

// The lines the live path reads: laid out as a node lays out a typed spot, and read back by
// the same analysis (telnet columns) into the receiver as spotter, the sender as DX, both
// locators and, for one Es hop, the mode ES.
TEST(PskSpotLine, IsATelnetSpotThatTheLivePathReadsBack) {
    const struct {
        const char* Case;
        PskReport Report;
        int Count;
        std::string Line;
        const char* Locator1;
        const char* Locator2;
        const char* Mode;
    } cases[] = {
        {"Es hop on 6 m (1,730 km)", Report("JO40aa", "IM78ab"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB FT8 -12dB", "1246Z"), "JO40AA", "IM78AB",
         "ES"},
        {"too short (333 km)", Report("JO40aa", "JO43aa"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA JO43AA FT8 -12dB", "1246Z"), "JO40AA", "JO43AA",
         "??"},
        {"just long enough (444 km)", Report("JO40aa", "JO44aa"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>JO44AA FT8 -12dB", "1246Z"), "JO40AA", "JO44AA",
         "ES"},
        {"still one hop (2,210 km) on 2 m", Report("JO40aa", "KN84aa", 144174000), 1,
         ClusterSpot("DL1ABC", 144174.0, "EA7ABC", "JO40AA<ES>KN84AA FT8 -12dB", "1246Z"), "JO40AA", "KN84AA",
         "ES"},
        {"too long (2,445 km)", Report("JO40aa", "LN05aa"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA LN05AA FT8 -12dB", "1246Z"), "JO40AA", "LN05AA",
         "??"},
        {"4 m", Report("JO40aa", "IM78ab", 70154000), 1,
         ClusterSpot("DL1ABC", 70154.0, "EA7ABC", "JO40AA<ES>IM78AB FT8 -12dB", "1246Z"), "JO40AA", "IM78AB",
         "ES"},
        {"HF", Report("JO40aa", "IM78ab", 14074000), 1,
         ClusterSpot("DL1ABC", 14074.0, "EA7ABC", "JO40AA IM78AB FT8 -12dB", "1246Z"), "JO40AA", "IM78AB",
         "??"},
        {"above 148 MHz", Report("JO40aa", "IM78ab", 222100000), 1,
         ClusterSpot("DL1ABC", 222100.0, "EA7ABC", "JO40AA IM78AB FT8 -12dB", "1246Z"), "JO40AA", "IM78AB",
         "??"},
        {"sender locator missing", Report("JO40aa", ""), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA FT8 -12dB", "1246Z"), "JO40AA", "", "??"},
        {"receiver locator no locator", Report("XX99", "IM78ab"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "IM78AB FT8 -12dB", "1246Z"), "IM78AB", "", "??"},
        {"squares only", Report("JO40", "IM78"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40<ES>IM78 FT8 -12dB", "1246Z"), "JO40LL", "IM78LL",
         "ES"},
        {"merged count", Report("JO40aa", "IM78ab"), 3,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB FT8 -12dB x3", "1246Z"), "JO40AA",
         "IM78AB", "ES"},
        {"the count takes the report's place", Report("JO40aa", "IM78ab", 50313000, "MSK144"), 12,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB MSK144 x12", "1246Z"), "JO40AA", "IM78AB",
         "ES"},
        {"long comment trimmed", Report("JO40aa", "IM78ab", 50313000, "OLIVIA-16/1000"), 1,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB", "1246Z"), "JO40AA", "IM78AB", "ES"},
        {"a mode alone too long is cut", Report("", "", 50313000, std::string(40, 'M')), 2,
         ClusterSpot("DL1ABC", 50313.0, "EA7ABC", std::string(27, 'M') + " x2", "1246Z"), "", "", "??"},
    };
    for (const auto& c : cases) {
        const std::string line = PskSpotLine(c.Report, c.Count);
        EXPECT_EQ(line, c.Line) << c.Case;
        EXPECT_TRUE(IsTelnetSpotLine(line)) << c.Case;

        SpotAnalyser analyser(TelnetColumns, "JO62QM");
        analyser.AnalyseSpotLine(PrepareLiveLine(line + "\r\n"));
        const Spot& spot = analyser.CurrentSpot();
        EXPECT_EQ(spot.Spotter, "DL1ABC:") << c.Case;
        EXPECT_FLOAT_EQ(spot.FrequencyMHz, static_cast<float>(c.Report.FrequencyHz / 1e6)) << c.Case;
        EXPECT_EQ(spot.DXCall, "EA7ABC") << c.Case;
        EXPECT_EQ(spot.Locator1, c.Locator1) << c.Case;
        EXPECT_EQ(spot.Locator2, c.Locator2) << c.Case;
        EXPECT_EQ(spot.Mode, c.Mode) << c.Case;
        EXPECT_EQ(spot.SpotTime, "1246") << c.Case;
    }
}

TEST(PskSpotLine, CutsLongCallsWhereTheirColumnsEnd) {
    PskReport report = Report("JO40aa", "IM78ab", 144174000);
    report.ReceiverCall = "DL1ABCD/MM";
    report.SenderCall = "VP2E/DL1ABCXY";
    report.UnixTime = 1766102399; // 23:59:59
    const std::string line = PskSpotLine(report);
    EXPECT_EQ(line, "DX de DL1ABCD/: 144174.0  VP2E/DL1ABCX JO40AA<ES>IM78AB FT8 -12dB     2359Z");

    SpotAnalyser analyser(TelnetColumns, "JO62QM");
    analyser.AnalyseSpotLine(PrepareLiveLine(line));
    EXPECT_EQ(analyser.CurrentSpot().Spotter, "DL1ABCD/:");
    EXPECT_FLOAT_EQ(analyser.CurrentSpot().FrequencyMHz, 144.174F);
    EXPECT_EQ(analyser.CurrentSpot().DXCall, "VP2E/DL1AB"); // the telnet columns read ten characters
    EXPECT_EQ(analyser.CurrentSpot().Mode, "ES");
}

} // namespace
} // namespace velkaro
