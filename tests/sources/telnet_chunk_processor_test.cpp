#include "sources/telnet_chunk_processor.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/line_preparation.h"
#include "sources/telnet_status.h"
#include "support/cluster_lines.h"
#include "support/live_display.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::LiveDisplay;
using testing::NodePrompt;

// These constants include their line ends, because a spot from a chunk is handed on with its CR
// LF. SpotA also ends in a bell pair, which is removed before the line is handed on.
const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58\a\a\r\n";
const std::string SpotB =
    ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z") + " JO60\r\n";
const std::string SpotC = ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + "\r\n";
constexpr Colour Blue{0, 0, 255};

// Passes each string on as one chunk, empty ones included. The processing is done when the call
// returns, so the display can be checked straight away.
void Feed(LiveDisplay<>& display, const std::vector<std::string>& chunks) {
    for (const std::string& chunk : chunks)
        display.Processor.ProcessTelnetChunk(chunk);
}

TEST(TelnetChunkProcessor, HandsOnEverySpotOnceAndWholeWhereverTheChunksAreCut) {
    const std::string stream = SpotA + SpotB;
    // The uncut stream gives the reference that each cut version is compared with.
    LiveDisplay<> whole;
    Feed(whole, {stream});
    ASSERT_EQ(whole.HandedOn(), (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB}));

    // A boundary at every byte position, and a second one just behind it (a chunk of one
    // to three bytes: CR and LF apart, a cut prefix or bell pair).
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        // The second cut may coincide with the first, which makes the middle chunk empty. The
        // limit by the stream size keeps substr within range: with first at the very end, the last
        // two chunks are both empty.
        for (std::size_t second = first; second <= std::min(first + 3, stream.size()); ++second) {
            LiveDisplay<> cut;
            Feed(cut, {stream.substr(0, first), stream.substr(first, second - first), stream.substr(second)});
            bool same = cut.HandedOn() == whole.HandedOn();
            for (int tab = 0; tab < TabCount; ++tab)
                same = same && cut.Panes.Shown(tab).Runs() == whole.Panes.Shown(tab).Runs();
            if (!same) {
                ADD_FAILURE() << "cut at " << first << " and " << second << ": " << cut.Panes.Shown(0).Text();
                // Stops at the first cut that differs, as one fault would otherwise be reported
                // for a great many positions.
                return;
            }
        }
    }
}

TEST(TelnetChunkProcessor, AnswersTheLoginRequestOnceAndNeverOneInASpot) {
    // The comment of this spot contains the same text as a login request, yet it must not be
    // answered.
    const std::string spotWithLogin =
        ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "pse login: JN58", "1246Z") + "\r\n";
    const struct {
        const char* Name;
        std::vector<std::string> Chunks;
        // How often the call sign must have been sent once all chunks are in.
        std::size_t Answers;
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
        // A new display for each case, since the processor remembers between chunks that it has
        // already answered.
        LiveDisplay<> display;
        Feed(display, c.Chunks);
        // The parentheses matter here: they build a list of that many equal call signs, and an
        // empty list for 0, so the check also covers that nothing else was sent.
        EXPECT_EQ(display.Sender.Lines, std::vector<std::string>(c.Answers, "QX1ABC")) << c.Name;
        EXPECT_EQ(display.HandedOn().size(), c.Spots) << c.Name;
    }
}

TEST(TelnetChunkProcessor, SpotsAfterOtherTextInAChunkAreHandedOn) {
    LiveDisplay<> display;
    // The chunk opens with the tail of a line whose beginning was never received. It must be
    // dropped without harming the spots behind it.
    Feed(display, {"ig    1246Z\r\nTo ALL de QX9ZZ: 6m open to EA\r\n" + SpotA + SpotB});
    EXPECT_EQ(display.HandedOn(), (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB}));
}

TEST(TelnetChunkProcessor, APromptShowsTheBannerInEveryPaneAndTheConnectedStatus) {
    LiveDisplay<> display;
    display.Activity.SetVisible(true);
    // A spot and the prompt in one chunk: both are seen. The prompt's bells go first.
    const std::string prompt = std::string(NodePrompt).insert(std::string(NodePrompt).size() - 2, "\a\a");
    Feed(display, {SpotC + prompt});
    ASSERT_EQ(display.HandedOn().size(), 1U);
    EXPECT_EQ(display.Status.Caption(), " Connected to TE1ST 127.0.0.1:7300");
    EXPECT_EQ(display.Status.Background(), StatusYellow);
    EXPECT_FALSE(display.Activity.Visible());

    // The banner goes in at the carets, which the spot left at the top; it is shown at once.
    const Piece banner{"\r\n\r\n\r\n" + std::string(NodePrompt) + "\r\n\r\n\r\n", Blue};
    for (int tab = 0; tab < TabCount; ++tab) {
        EXPECT_EQ(display.Panes.Shown(tab).Runs().front(), banner) << tab;
        EXPECT_EQ(display.Panes.Back(tab).Runs().front(), banner) << tab;
        EXPECT_TRUE(display.Panes.Shown(tab).CaretAtStart()) << tab;
        EXPECT_TRUE(display.Panes.Back(tab).CaretAtStart()) << tab;
    }
    EXPECT_EQ(display.Panes.Shown(3).Runs(), std::vector<Piece>{banner}); // the 2 m spot is no Es spot
    // The spot's text begins exactly where the banner ends, so nothing stands between the two.
    EXPECT_EQ(display.Panes.Shown(0).Text().find(SpotC.substr(6, 20)), banner.Text.size());

    // The next spot goes in above the banner.
    Feed(display, {SpotB});
    EXPECT_TRUE(display.Panes.Shown(3).Text().starts_with(SpotB.substr(6, 20)))
        << display.Panes.Shown(3).Text();
    // This pane held only the banner, so the new spot must have gone in above it and left it as
    // the last run.
    EXPECT_EQ(display.Panes.Shown(3).Runs().back(), banner);
}

TEST(TelnetChunkProcessor, OtherLinesHideTheActivityLabelAndNonSpotsAreDropped) {
    const struct {
        std::string Line;
        // False for lines that begin like a spot but have a frequency of zero, none at all or a
        // negative one. They leave the label alone and are still not handed on.
        bool HidesActivity;
    } cases[] = {
        {"\r\n", true},
        {"WWV de W0MU <18>:   SFI=150, A=4, K=1, No Storms -> No Storms\r\n", true},
        {"TE1ST de Q1TST-2 >\r\nx", true},
        {ClusterSpot("DL1ABC", 0.0, "EA7ABC", "JN58KH<ES>IM76AB", "1246Z") + "\r\n", false},
        {"DX de DL1ABC:             EA7ABC       JN58KH\r\n", false},
        {ClusterSpot("DL1ABC", -50.0, "EA7ABC", "JN58KH", "1246Z") + "\r\n", false},
    };
    for (const auto& c : cases) {
        LiveDisplay<> display;
        display.Activity.SetVisible(true);
        Feed(display, {c.Line});
        EXPECT_EQ(display.Activity.Visible(), !c.HidesActivity) << c.Line;
        EXPECT_TRUE(display.HandedOn().empty()) << c.Line;
        // Only the prompt line sets a status caption, and it does so once, although an unfinished
        // line follows it in the same chunk.
        EXPECT_EQ(display.Status.Captions().size(), c.Line.starts_with("TE1ST") ? 1U : 0U) << c.Line;
    }
}

TEST(TelnetChunkProcessor, LinesArrivingWhileASpotIsProcessedWaitTheirTurn) {
    LiveDisplay<> display;
    display.Analyser.SetOwnLocator("JO4"); // two-locator spots then tell the listener
    std::size_t handedOnDuringTheBox = 0;
    display.Listener.OnInvalid = [&] {
        // Only the first message feeds more data; otherwise a further one would feed the processor
        // again from within itself.
        if (display.Listener.Count > 1)
            return;
        // Data arriving while the message about the locator is open.
        display.Processor.ProcessTelnetChunk(SpotC + NodePrompt);
        // SpotA is already in the list at this moment. SpotC is not, because the inner call only
        // stores its chunk and returns.
        handedOnDuringTheBox = display.HandedOn().size();
    };
    Feed(display, {SpotA});

    EXPECT_EQ(handedOnDuringTheBox, 1U); // nothing handled inside the spot being processed
    EXPECT_EQ(display.HandedOn(), (std::vector<std::string>{RemoveBellPairs(SpotA), SpotC}));
    const std::string& shown = display.Panes.Shown(0).Text();
    EXPECT_LT(shown.find(SpotC.substr(6, 20)), shown.find(SpotA.substr(6, 20))) << shown; // C above A
    EXPECT_EQ(display.Status.Caption(), " Connected to TE1ST 127.0.0.1:7300");
    // The outer call works off the stored chunk before it returns, so nothing is left waiting.
    EXPECT_FALSE(display.Processor.Busy());
}

// Throws from SetCaption for the first calls, as many as failures says, and then behaves like a
// normal label. It makes the processing of one spot fail midway.
class FailingOnceLabel : public MemoryLabel {
public:
    void SetCaption(std::string_view caption) override {
        // Counts down on every call: the first sees 1, throws and leaves 0; the second sees 0 and
        // passes; later ones see negative numbers and pass too.
        if (failures-- > 0)
            throw std::runtime_error("failing spot");
        MemoryLabel::SetCaption(caption);
    }
    int failures = 1;
};

TEST(TelnetChunkProcessor, AFailingSpotLineDoesNotStopTheOthers) {
    MemoryTabPanes panes;
    MemoryLabel status;
    FailingOnceLabel activity;
    MemoryConsole console;
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    LiveSpotProcessor live(panes, analyser, activity);
    // The parts are put together by hand so that the failing label can serve as the activity
    // label.
    TelnetChunkProcessor processor(live, panes, status, activity, console);

    processor.ProcessTelnetChunk(SpotA + SpotB);
    // The failing spot still counts in the history, though none of it reaches the pane.
    EXPECT_EQ(processor.SpotHistory().Count(), 2);
    EXPECT_TRUE(panes.Shown(0).Text().starts_with(SpotB.substr(6, 20)));
    EXPECT_EQ(panes.Shown(0).Text().find("DL1ABC"), std::string::npos);
    EXPECT_EQ(console.SpotCount, "2");

    // A later chunk is handled as usual, so the exception has not left the processor busy.
    processor.ProcessTelnetChunk(SpotC);
    EXPECT_EQ(processor.SpotHistory().Count(), 3);
    EXPECT_EQ(console.SpotCount, "3");
}

TEST(TelnetChunkProcessor, RecordedLinesAndTheLastLineOfAStreamTakeTheSameWay) {
    LiveDisplay<> recorded;
    // Cuts off the CR LF but leaves the bell pair, as a line read from a recording would have it.
    recorded.Processor.ProcessRecordedLine(SpotA.substr(0, SpotA.size() - 2));
    recorded.Processor.ProcessRecordedLine(
        std::string(NodePrompt).substr(0, std::string(NodePrompt).size() - 2));
    recorded.Processor.ProcessRecordedLine("");
    EXPECT_EQ(recorded.HandedOn(),
              std::vector<std::string>{RemoveBellPairs(SpotA).substr(0, SpotA.size() - 4)});
    EXPECT_TRUE(recorded.Status.Captions().empty()); // no line end: no prompt
    EXPECT_EQ(recorded.Console.SpotCount, "1");

    LiveDisplay<> live;
    Feed(live, {SpotA});
    // The live line was handed on with its CR LF and the recorded one without, yet both look the
    // same in the pane.
    EXPECT_EQ(live.Panes.Shown(0).Runs(), recorded.Panes.Shown(0).Runs());

    LiveDisplay<> ended;
    Feed(ended, {"login: ", "\r\n" + SpotB.substr(0, 60)});
    // An unfinished spot is held back, as the rest of it could still arrive.
    EXPECT_TRUE(ended.HandedOn().empty());
    ended.Processor.EndOfStream();
    // The second call must find nothing left; otherwise the same spot would be handed on twice.
    ended.Processor.EndOfStream();
    EXPECT_EQ(ended.HandedOn(), std::vector<std::string>{SpotB.substr(0, 60)});
    // The end of the stream does not cause the login request to be answered again.
    EXPECT_EQ(ended.Sender.Lines.size(), 1U);
}

} // namespace
} // namespace velkaro
