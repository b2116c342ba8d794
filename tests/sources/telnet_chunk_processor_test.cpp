#include "sources/telnet_chunk_processor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "support/cluster_lines.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::NodePrompt;

// NodePrompt is the prompt for this call.
constexpr char OwnCall[] = "TE1ST";
const std::string Prompt = std::string(NodePrompt).substr(0, std::string(NodePrompt).size() - 2);

const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58\a\a\r\n";
const std::string SpotB =
    ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z") + " JO60\r\n";
const std::string SpotC = ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + "\r\n";

// What the processor hands on, in order.
struct Recorder {
    void Feed(const std::vector<std::string>& chunks) {
        for (const std::string& chunk : chunks)
            processor.ProcessTelnetChunk(chunk);
    }
    std::vector<std::string> spots;
    std::vector<std::string> prompts;
    std::vector<std::pair<NodeLineKind, std::string>> text;
    int logins = 0;
    std::function<void(const std::string&)> whileSpot;
    TelnetChunkProcessor processor{
        {[this] { ++logins; },
         [this](const std::string& line) {
             spots.push_back(line);
             if (whileSpot) whileSpot(line);
         },
         [this](const std::string& prompt) { prompts.push_back(prompt); },
         [this](NodeLineKind kind, const std::string& line) { text.emplace_back(kind, line); }},
        OwnCall};
};

TEST(TelnetChunkProcessor, HandsOnEveryLineOnceAndWholeWhereverTheChunksAreCut) {
    // The login request comes alone: the node waits for the call.
    const std::string stream = std::string(NodePrompt) + SpotA + "To ALL de QX9ZZ: 6m open <dxmaps>\r\n" +
                               SpotB + NodePrompt + SpotC;
    Recorder whole;
    whole.Feed({"login: ", stream});
    ASSERT_EQ(whole.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB, SpotC}));
    ASSERT_EQ(whole.prompts, (std::vector<std::string>{Prompt, Prompt}));
    ASSERT_EQ(whole.text.size(), 1U);
    ASSERT_EQ(whole.logins, 1);

    // A boundary at every byte position, and a second one just behind it (a chunk of one
    // to three bytes: CR and LF apart, a cut prefix or bell pair).
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        for (std::size_t second = first; second <= std::min(first + 3, stream.size()); ++second) {
            Recorder cut;
            cut.Feed({"login: ", stream.substr(0, first), stream.substr(first, second - first),
                      stream.substr(second)});
            if (cut.spots != whole.spots || cut.prompts != whole.prompts || cut.text != whole.text ||
                cut.logins != whole.logins) {
                ADD_FAILURE() << "cut at " << first << " and " << second;
                return;
            }
        }
    }
}

TEST(TelnetChunkProcessor, AnswersTheLoginRequestUntilThePromptHasCome) {
    const std::string spotWithLogin =
        ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "pse login: JN58", "1246Z") + "\r\n";
    const struct {
        const char* Name;
        std::vector<std::string> Chunks;
        int Answers;
        std::size_t Spots;
        std::size_t Prompts;
    } cases[] = {
        {"request without a line end", {"login: "}, 1, 0, 0},
        {"request cut in two", {"log", "in: "}, 1, 0, 0},
        {"not again when its line ends", {"login: ", "\r\n", SpotB}, 1, 1, 0},
        {"every node kind's request, any case", {"Please enter your call: "}, 1, 0, 0},
        {"", {"Enter your callsign: "}, 1, 0, 0},
        {"", {"LOGIN:"}, 1, 0, 0},
        {"a request still growing waits for its colon", {"Please enter your call", ": "}, 1, 0, 0},
        {"after welcome text, spots in the same chunk", {"Welcome\r\n" + SpotB + "login: "}, 1, 1, 0},
        // The answered request ends its line: what the node sends next is a line of its own.
        {"the prompt right after the request", {"login: ", NodePrompt, SpotC}, 1, 1, 1},
        {"a spot right after the request", {"login: ", SpotC}, 1, 1, 0},
        {"in a spot comment", {spotWithLogin}, 0, 1, 0},
        {"in a spot comment still arriving", {spotWithLogin.substr(0, 50)}, 0, 0, 0},
        {"in a talk message", {"TE1ST de Q3ABC: login: now\r\n"}, 0, 0, 0},
        {"after the prompt: only text",
         {"login: ", NodePrompt, "login: ", "\r\nPlease enter your call: "},
         1,
         0,
         1},
        {"the prompt in the same chunk as a later request",
         {"login: ", std::string(NodePrompt) + "login: "},
         1,
         0,
         1},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        recorder.Feed(c.Chunks);
        EXPECT_EQ(recorder.logins, c.Answers) << c.Name << " " << c.Chunks[0];
        EXPECT_EQ(recorder.spots.size(), c.Spots) << c.Name << " " << c.Chunks[0];
        EXPECT_EQ(recorder.prompts.size(), c.Prompts) << c.Name << " " << c.Chunks[0];
        EXPECT_EQ(recorder.processor.LoggedIn(), c.Prompts > 0) << c.Name << " " << c.Chunks[0];
    }
}

TEST(TelnetChunkProcessor, ThePromptIsOurCallFromTheNodeAndOtherTextIsToldApart) {
    const struct {
        std::string Line;
        std::optional<NodeLineKind> Kind; // none: the prompt
    } cases[] = {
        {NodePrompt, std::nullopt},
        {"te1st de Q1TST-2 18-Dec-2026 1243Z dxspider >\a\a\r\n", std::nullopt},
        {"TE1ST de Q9ARC 18-Dec-2026 1243Z arc6>\r\n", std::nullopt},
        // Lines ending in ">" that are no prompt.
        {"To ALL de QX9ZZ: 6m open, see <dxmaps>\r\n", NodeLineKind::Announcement},
        {"Please enter your name with set/name <your name>\r\n", NodeLineKind::Other},
        {"  50419.0 Q9LATA      18-Dec-2026 2119Z JN45<ES>KN22 lat19            <Q2XYZ>\r\n",
         NodeLineKind::HistorySpot},
        {"QX2AB de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n", NodeLineKind::Other}, // somebody else's
        {"TE1ST de QX9ZZ: are you there?\r\n", NodeLineKind::Talk},
        {"WWV de W0MU <18>:   SFI=150, A=4, K=1, No Storms -> No Storms\r\n", NodeLineKind::Wwv},
        {"WCY de DK0WCY-1 <18> : K=2 expK=2 A=9 R=99 SFI=150 SA=qui GMF=qui Au=no\r\n", NodeLineKind::Wcy},
        {"Reconnected as TE1ST on another port, this instance is disconnected\r\n",
         NodeLineKind::Reconnected},
        {"Sorry, TE1ST is already connected\r\n", NodeLineKind::CallRefused},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        recorder.Feed({c.Line});
        if (!c.Kind) {
            EXPECT_EQ(recorder.prompts, std::vector<std::string>{RemoveBellPairs(
                                            TrimBlanks(c.Line.substr(0, c.Line.size() - 2)))})
                << c.Line;
            EXPECT_TRUE(recorder.text.empty()) << c.Line;
            continue;
        }
        EXPECT_TRUE(recorder.prompts.empty()) << c.Line;
        ASSERT_EQ(recorder.text.size(), 1U) << c.Line;
        EXPECT_EQ(recorder.text[0].first, *c.Kind) << c.Line;
        EXPECT_EQ(recorder.text[0].second + "\r\n", TrimBlanks(c.Line)) << "without its line end and blanks";
    }
}

TEST(TelnetChunkProcessor, APromptLeftOpenEndsItsLine) {
    Recorder recorder;
    recorder.Feed({"login: ", Prompt, SpotC, Prompt, "\r\n" + SpotB});
    EXPECT_EQ(recorder.prompts, (std::vector<std::string>{Prompt, Prompt}));
    EXPECT_EQ(recorder.spots, (std::vector<std::string>{SpotC, SpotB}));
    EXPECT_TRUE(recorder.text.empty()); // the blank line after an open prompt is nothing
}

TEST(TelnetChunkProcessor, SpotLinesAreCutByTheNodesBytes) {
    // The node pads by bytes: "díky über" is two bytes longer than its characters.
    const std::string bytes =
        ClusterSpot("Q2XYZ", 50313.0, "Q9AAA", "díky über JN45<ES>KN22", "2143Z") + "\r\n";
    Recorder recorder;
    recorder.Feed({bytes.substr(0, 40), bytes.substr(40)});
    ASSERT_EQ(recorder.spots.size(), 1U);
    const std::string& line = recorder.spots[0];
    EXPECT_EQ(CharMid(line, 6 + 34, 30), "díky über JN45<ES>KN22        ");
    EXPECT_EQ(CharMid(line, 6 + 65, 5), "2143Z");
    EXPECT_TRUE(line.ends_with("\r\n"));
}

TEST(TelnetChunkProcessor, SpotsWithoutAFrequencyAndBlankLinesAreDropped) {
    for (const std::string& line : {
             std::string("\r\n"),
             std::string(" \a\a \r\n"),
             ClusterSpot("DL1ABC", 0.0, "EA7ABC", "JN58KH<ES>IM76AB", "1246Z") + "\r\n",
             std::string("DX de DL1ABC:             EA7ABC       JN58KH\r\n"),
             ClusterSpot("DL1ABC", -50.0, "EA7ABC", "JN58KH", "1246Z") + "\r\n",
         }) {
        Recorder recorder;
        recorder.Feed({line});
        EXPECT_TRUE(recorder.spots.empty()) << line;
        EXPECT_TRUE(recorder.text.empty()) << line;
    }
}

TEST(TelnetChunkProcessor, ANewConnectionLogsInAgain) {
    Recorder recorder;
    recorder.Feed({"login: ", NodePrompt});
    ASSERT_TRUE(recorder.processor.LoggedIn());
    recorder.Feed({SpotB.substr(0, 40)});
    recorder.processor.StartConnection(OwnCall); // the cut line of the old connection is handed on
    EXPECT_EQ(recorder.spots, std::vector<std::string>{SpotB.substr(0, 40)});
    EXPECT_FALSE(recorder.processor.LoggedIn());
    recorder.Feed({"login: "});
    EXPECT_EQ(recorder.logins, 2);
}

TEST(TelnetChunkProcessor, LinesArrivingWhileASpotIsHandledWaitTheirTurn) {
    Recorder recorder;
    std::size_t handedOnMeanwhile = 0;
    recorder.whileSpot = [&](const std::string&) {
        if (recorder.spots.size() > 1) return;
        // Data arriving while a message box about the spot is open.
        recorder.processor.ProcessTelnetChunk(SpotC + NodePrompt);
        handedOnMeanwhile = recorder.spots.size();
    };
    recorder.Feed({SpotA});
    EXPECT_EQ(handedOnMeanwhile, 1U); // nothing handled inside the spot being handled
    EXPECT_EQ(recorder.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotC}));
    EXPECT_EQ(recorder.prompts.size(), 1U);
}

TEST(TelnetChunkProcessor, TheLastLineOfAStreamIsHandledAsItStands) {
    Recorder ended;
    ended.Feed({"login: ", "\r\n" + SpotB.substr(0, 60)});
    EXPECT_TRUE(ended.spots.empty());
    ended.processor.EndOfStream();
    ended.processor.EndOfStream();
    EXPECT_EQ(ended.spots, std::vector<std::string>{SpotB.substr(0, 60)});
    EXPECT_EQ(ended.logins, 1);
}

} // namespace
} // namespace velkaro
