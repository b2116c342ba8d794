#include "sources/node_text.h"

#include <string>

#include <gtest/gtest.h>

#include "analysis/fields.h"
#include "analysis/spot.h"
#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {
namespace {

using namespace std::chrono;
using Kind = NodeLineKind;

constexpr std::string_view OwnCall = "Q1ABC";

TEST(AsksForLogin, KnowsTheRequestsOfEveryNodeKindInAnyCase) {
    const struct {
        std::string Text;
        bool Asks;
    } cases[] = {
        {"login: ", true},    // DXSpider, a partial line
        {"login:\r\n", true}, // the same ended
        {"login", false},     // a partial line still growing
        {"Please enter your call", false},
        {"Please enter your call\r\n", true},
        {"Please enter your call >", true},
        {"LOGIN: ", true},
        {"Please enter your call: ", true}, // AR-Cluster, CC Cluster, RBN
        {"\r\nplease enter your callsign:", true},
        {"Enter your callsign: ", true},
        {"Your call: ", true},
        {"Callsign: ", true},
        {"Welcome to the Reverse Beacon Network. Please enter your call: ", true},
        {"DX de Q2XYZ:    50110.0  Q9LATA       login: at 1200        1200Z", false}, // a spot's comment
        {"Q1ABC de Q3ABC: login: is what it says", false}, // talk from another user
        {"To ALL de Q3ABC: please enter your call in the log", false},
        {"Hello Q1ABC, this is Q9NODE in Testville", false},
        {"Last login: Mon Jan  4 09:12:33 2027 from Q9NODE\r\n", false}, // a welcome text's line
        {"logout", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsksForLogin(c.Text), c.Asks) << c.Text;
}

TEST(IsNodePrompt, IsALineForOurCallFromTheNode) {
    const struct {
        std::string Line;
        std::string_view Call;
        bool Prompt;
        NodeKind Node;
    } cases[] = {
        {"Q1ABC de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n", OwnCall, true, NodeKind::DXSpider},
        {"Q1ABC de Q1TST-2 18-Dec-2026 1243Z dxspider >", OwnCall, true, NodeKind::DXSpider}, // left open
        {"q1abc de Q1TST-2 18-Dec-2026 1243Z dxspider > \a\r\n", OwnCall, true, NodeKind::DXSpider},
        {"Q1ABC de Q9ARC 18-Dec-2026 1243Z arc6>\r\n", OwnCall, true, NodeKind::ARCluster},
        {"Q1ABC de Q9ARC 18-Dec-2026 1243Z arc >\r\n", OwnCall, true, NodeKind::ARCluster},
        {"Q1ABC de Q9CC-1 18-Dec-2026 1243Z CCC >\r\n", OwnCall, true, NodeKind::CCCluster},
        {"Q1ABC de RELAY 18-Dec-2026 1243Z >\r\n", OwnCall, true, NodeKind::ReverseBeacon},
        {"Q1ABC de Q9OTH 18-Dec-2026 1243Z >\r\n", OwnCall, true, NodeKind::Unknown},
        {"Q1ABC-2 de Q9NODE 18-Dec-2026 1243Z dxspider >", "Q1ABC-2", true, NodeKind::DXSpider},
        {"Q1ABC-2 de Q9NODE 18-Dec-2026 1243Z dxspider >", OwnCall, false, NodeKind::DXSpider},
        {"Q2XYZ de Q9NODE 18-Dec-2026 1243Z dxspider >", OwnCall, false, NodeKind::DXSpider},
        {"Q1ABC de Q3ABC: see you on 6m >", OwnCall, false, NodeKind::Unknown}, // talk to us
        {"Q1ABC de Q9NODE 18-Dec-2026 1243Z dxspider", OwnCall, false, NodeKind::DXSpider},
        {"Q1ABC de  >", OwnCall, false, NodeKind::Unknown},
        {"Q1ABC de Q9NODE >", "", false, NodeKind::Unknown},
        {"To ALL de Q3ABC: 6m open <dxmaps>", OwnCall, false, NodeKind::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNodePrompt(c.Line, c.Call), c.Prompt) << c.Line;
        EXPECT_EQ(NodeKindOfPrompt(c.Line), c.Node) << c.Line;
    }
}

TEST(ClassifyNodeLine, TellsEveryKindOfNodeTextBeforeAndAfterTheLogin) {
    const struct {
        std::string Line;
        Kind BeforePrompt;
        Kind AfterPrompt;
    } cases[] = {
        {"DX de Q2XYZ:    50110.0  Q9LATA       JN45<ES>KN22                  2119Z\r\n", Kind::Spot,
         Kind::Spot},
        {"  50419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 lat19            <Q2XYZ>\r\n",
         Kind::HistorySpot, Kind::HistorySpot},
        {"login: ", Kind::LoginRequest, Kind::Other},
        {"Please enter your call: ", Kind::LoginRequest, Kind::Other},
        {"Q1ABC de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n", Kind::Prompt, Kind::Prompt},
        {"To ALL de Q3ABC: 6m wide open to EA <dxmaps>\r\n", Kind::Announcement, Kind::Announcement},
        {"To LOCAL de Q9NODE: node restarts at 1300Z\a\r\n", Kind::Announcement, Kind::Announcement},
        {"To ALL de Q3ABC: login: is not needed on 6m\r\n", Kind::Announcement, Kind::Announcement},
        {"Q1ABC de Q3ABC: login: please, the talk says\r\n", Kind::Talk, Kind::Talk},
        {"Q1ABC de Q3ABC: 73 >\r\n", Kind::Talk, Kind::Talk},
        {"WWV de W0MU <18>:   SFI=150, A=8, K=2, No Storms -> No Storms\r\n", Kind::Wwv, Kind::Wwv},
        {"WCY de DK0WCY-1 <17> : K=2 expK=2 A=8 R=60 SFI=150 SA=qui GMF=qui Au=no\r\n", Kind::Wcy, Kind::Wcy},
        {"Reconnected as Q1ABC on Q9NODE, this instance is disconnected\r\n", Kind::Reconnected,
         Kind::Reconnected},
        {"Sorry Q1ABC, you are already connected elsewhere on the cluster (on Q9OTH)\r\n", Kind::CallRefused,
         Kind::Other},
        {"Sorry Q1ABC you are connected to me on another port\r\n", Kind::CallRefused, Kind::Other},
        {"You are already logged in\r\n", Kind::CallRefused, Kind::Other},
        {"Sorry, Q1ABC is an invalid callsign\r\n", Kind::CallRefused, Kind::Other},
        {"Q1ABC is not a valid call sign\r\n", Kind::CallRefused, Kind::Other},
        {"Sorry, Q1ABC is locked out\r\n", Kind::CallRefused, Kind::Other},
        {"You are not allowed to connect\r\n", Kind::CallRefused, Kind::Other},
        {"Hello Q1ABC, this is Q9NODE in Testville, Testland\r\n", Kind::Other, Kind::Other},
        {"Please enter your name with set/name <your name>\r\n", Kind::Other, Kind::Other},
        {"Q2XYZ de Q9NODE 18-Dec-2026 1243Z dxspider >\r\n", Kind::Other, Kind::Other},
        {"\r\n", Kind::Other, Kind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyNodeLine(c.Line, OwnCall, false), c.BeforePrompt) << c.Line;
        EXPECT_EQ(ClassifyNodeLine(c.Line, OwnCall, true), c.AfterPrompt) << c.Line;
    }
}

sys_seconds At(int year, unsigned month, unsigned day, int hours, int minutes) {
    return sys_days{std::chrono::year{year} / month / day} + std::chrono::hours{hours} +
           std::chrono::minutes{minutes};
}

TEST(ParseHistoryLine, MakesASpotLineInTheTelnetColumnsWithItsFullTime) {
    const struct {
        std::string Line;
        std::string SpotLine;
        sys_seconds Time;
        std::string Comment;
    } cases[] = {
        {"  50419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 lat19            <Q2XYZ>",
         "DX de Q2XYZ:     50419.0  Q9LATA       JN45<ES>KN22 lat19             2119Z",
         At(2026, 12, 18, 21, 19), "JN45<ES>KN22 lat19"},
        {" 144300.0 Q9ABC        8-Jun-2026 0705Z jo60<es>jn53 díky über      <Q2XYZ-1>\r\n",
         "DX de Q2XYZ-1   144300.0  Q9ABC        jo60<es>jn53 díky über         0705Z", At(2026, 6, 8, 7, 5),
         "jo60<es>jn53 díky über"},
        {"1296200.0 Q9ABCDEFGHIJKL 31-Dec-2026 2359Z <Q2XYZ>",
         "DX de Q2XYZ:   1296200.0  Q9ABCDEFGHIJ                                2359Z",
         At(2026, 12, 31, 23, 59), ""},
        {"  50110.0 Q9LATA      29-Feb-2028 0000Z a comment longer than thirty characters <Q2XYZ>",
         "DX de Q2XYZ:     50110.0  Q9LATA       a comment longer than thirty c 0000Z", At(2028, 2, 29, 0, 0),
         "a comment longer than thirty characters"},
    };
    for (const auto& c : cases) {
        const auto spot = ParseHistoryLine(c.Line);
        ASSERT_TRUE(spot) << c.Line;
        EXPECT_EQ(spot->SpotLine, c.SpotLine) << c.Line;
        EXPECT_EQ(spot->TimeUtc, c.Time) << c.Line;
        EXPECT_EQ(spot->Comment, c.Comment) << c.Line;
        EXPECT_EQ(CharCount(spot->SpotLine), LiveLineLength) << c.Line;

        // Cut for the analysis, the line gives the spot back.
        const std::string prepared = PrepareLiveLine(spot->SpotLine);
        Spot analysed;
        ExtractFields(prepared, TelnetColumns, analysed);
        EXPECT_FLOAT_EQ(analysed.FrequencyMHz, static_cast<float>(spot->FrequencyKHz / 1000)) << c.Line;
        EXPECT_EQ(analysed.SpotTime, c.SpotLine.substr(c.SpotLine.size() - 5, 4)) << c.Line;
        EXPECT_FALSE(analysed.DXCall.empty()) << c.Line;
        EXPECT_TRUE(spot->DXCall.starts_with(analysed.DXCall)) << c.Line;
        EXPECT_EQ(TrimSpaces(CutField(prepared, NodeColumns::Comment)), TrimSpaces(CharLeft(c.Comment, 30)))
            << c.Line;
    }
}

TEST(ParseHistoryLine, TakesNoOtherLine) {
    for (const char* line : {
             "  50419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 lat19", // no spotter
             "  50419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 <>",
             "  50419.0 Q9LATA      31-Feb-2026 2119Z JN45<ES>KN22 <Q2XYZ>",
             "  50419.0 Q9LATA      18-Dez-2026 2119Z JN45<ES>KN22 <Q2XYZ>",
             "  50419.0 Q9LATA      18-Dec-26 2119Z JN45<ES>KN22 <Q2XYZ>",
             "  50419.0 Q9LATA      18-Dec-2026 2460Z JN45<ES>KN22 <Q2XYZ>",
             "  50419.0 Q9LATA      18-Dec-2026 2119 JN45<ES>KN22 <Q2XYZ>",
             "  5O419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 <Q2XYZ>",
             "      0.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 <Q2XYZ>",
             "Q1ABC de Q1TST-2 18-Dec-2026 1243Z dxspider >",
             "To ALL de Q3ABC: 6m open <dxmaps>",
             "DX de Q2XYZ:    50110.0  Q9LATA       JN45<ES>KN22                  2119Z",
             "",
         })
        EXPECT_FALSE(ParseHistoryLine(line)) << line;
}

} // namespace
} // namespace velkaro
