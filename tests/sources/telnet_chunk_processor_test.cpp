#include "sources/telnet_chunk_processor.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/line_preparation.h"
#include "support/cluster_lines.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::NodePrompt;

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
    int logins = 0;
    std::function<void(const std::string&)> whileSpot;
    TelnetChunkProcessor processor{{[this] { ++logins; },
                                    [this](const std::string& line) {
                                        spots.push_back(line);
                                        if (whileSpot) whileSpot(line);
                                    },
                                    [this](const std::string& prompt) { prompts.push_back(prompt); }}};
};

TEST(TelnetChunkProcessor, HandsOnEverySpotOnceAndWholeWhereverTheChunksAreCut) {
    const std::string stream = SpotA + SpotB + NodePrompt;
    Recorder whole;
    whole.Feed({stream});
    ASSERT_EQ(whole.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB}));
    ASSERT_EQ(whole.prompts, std::vector<std::string>{NodePrompt});

    // A boundary at every byte position, and a second one just behind it (a chunk of one
    // to three bytes: CR and LF apart, a cut prefix or bell pair).
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        for (std::size_t second = first; second <= std::min(first + 3, stream.size()); ++second) {
            Recorder cut;
            cut.Feed({stream.substr(0, first), stream.substr(first, second - first), stream.substr(second)});
            if (cut.spots != whole.spots || cut.prompts != whole.prompts) {
                ADD_FAILURE() << "cut at " << first << " and " << second;
                return;
            }
        }
    }
}

TEST(TelnetChunkProcessor, AnswersTheLoginRequestOnceAndNeverOneInASpot) {
    const std::string spotWithLogin =
        ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "pse login: JN58", "1246Z") + "\r\n";
    const struct {
        const char* Name;
        std::vector<std::string> Chunks;
        int Answers;
        std::size_t Spots;
    } cases[] = {
        {"request without a line end", {"login: "}, 1, 0},
        {"request cut in two", {"log", "in: "}, 1, 0},
        {"not again when its line ends", {"login: ", "\r\n", SpotB}, 1, 1},
        {"after welcome text, spots in the same chunk", {"Welcome\r\n" + SpotB + "login: "}, 1, 1},
        {"in a spot comment", {spotWithLogin}, 0, 1},
        {"in a spot comment still arriving", {spotWithLogin.substr(0, 50)}, 0, 0},
        {"again in a later state", {"login: ", "\r\n", NodePrompt, "login: "}, 2, 0},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        recorder.Feed(c.Chunks);
        EXPECT_EQ(recorder.logins, c.Answers) << c.Name;
        EXPECT_EQ(recorder.spots.size(), c.Spots) << c.Name;
    }
}

TEST(TelnetChunkProcessor, SpotsAfterOtherTextInAChunkAreHandedOn) {
    Recorder recorder;
    recorder.Feed({"ig    1246Z\r\nTo ALL de QX9ZZ: 6m open to EA\r\n" + SpotA + SpotB});
    EXPECT_EQ(recorder.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB}));
}

TEST(TelnetChunkProcessor, APromptIsALineEndingInTheAngleBracketWithoutItsBells) {
    Recorder recorder;
    const std::string prompt = std::string(NodePrompt).insert(std::string(NodePrompt).size() - 2, "\a\a");
    recorder.Feed({SpotC + prompt});
    EXPECT_EQ(recorder.spots.size(), 1U);
    EXPECT_EQ(recorder.prompts, std::vector<std::string>{NodePrompt});
}

TEST(TelnetChunkProcessor, OtherLinesAndSpotsWithoutAFrequencyAreDropped) {
    for (const std::string& line : {
             std::string("\r\n"),
             std::string("WWV de W0MU <18>:   SFI=150, A=4, K=1, No Storms -> No Storms\r\n"),
             std::string("TE1ST de Q1TST-2 >\r\nx"),
             ClusterSpot("DL1ABC", 0.0, "EA7ABC", "JN58KH<ES>IM76AB", "1246Z") + "\r\n",
             std::string("DX de DL1ABC:             EA7ABC       JN58KH\r\n"),
             ClusterSpot("DL1ABC", -50.0, "EA7ABC", "JN58KH", "1246Z") + "\r\n",
         }) {
        Recorder recorder;
        recorder.Feed({line});
        EXPECT_TRUE(recorder.spots.empty()) << line;
        EXPECT_EQ(recorder.prompts.size(), line.starts_with("TE1ST") ? 1U : 0U) << line;
    }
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
