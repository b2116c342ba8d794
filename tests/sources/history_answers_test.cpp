#include "sources/history_answers.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace std::chrono;

const sys_seconds Arrival = sys_days{2026y / December / 18} + 21h + 30min;

std::string History(const std::string& dx, const std::string& hhmm) {
    return "  50313.0 " + dx + std::string(12 - dx.size(), ' ') + "18-Dec-2026 " + hhmm +
           "Z JN45<ES>KN22   <Q2XYZ>";
}

std::string Live(const std::string& dx, const std::string& hhmm) {
    return FormatSpotLine("Q2XYZ", 50313.0, dx, "JN45<ES>KN22", hhmm);
}

TEST(IsHistoryCommand, KnowsTheCommandsThatAskForSpots) {
    for (const std::string command :
         {"sh/dx", "SH/DX 30", "show/dx/20", "sh/fdx", "SH/FDX/20 on vhf", " show/fdx"})
        EXPECT_TRUE(IsHistoryCommand(command)) << command;
    for (const std::string command : {"", "sh/dxcc", "set/width 80", "sh/wwv", "talk Q3ABC sh/dx", "sh /dx"})
        EXPECT_FALSE(IsHistoryCommand(command)) << command;
}

// Each prompt answers one line sent, in order: a history answer ends at its own prompt, not
// at the prompt of the command sent before it.
TEST(HistoryAnswers, EachPromptEndsTheAnswerOfItsOwnLine) {
    HistoryAnswers answers;
    answers.Sent("set/width 80");
    answers.Sent("sh/dx 30");
    EXPECT_FALSE(answers.Gathering());
    EXPECT_FALSE(answers.Gather(NodeLineKind::HistorySpot, History("Q9AAA", "2120"), Arrival));
    EXPECT_TRUE(answers.PromptCame().empty()); // the width's
    EXPECT_TRUE(answers.Gathering());
    EXPECT_TRUE(answers.Gather(NodeLineKind::HistorySpot, History("Q9CCC", "2125"), Arrival));
    EXPECT_TRUE(answers.Gather(NodeLineKind::Spot, Live("Q9BBB", "2124") + "\r\n", Arrival));
    EXPECT_FALSE(answers.Gather(NodeLineKind::Other, "Q9CCC 2125 something", Arrival));
    EXPECT_EQ(answers.PromptCame(),
              (std::vector<std::string>{Live("Q9BBB", "2124"),
                                        ParseHistoryLine(History("Q9CCC", "2125"))->SpotLine}));
    EXPECT_FALSE(answers.Gathering());
    EXPECT_TRUE(answers.PromptCame().empty()); // a prompt the node sends of itself
}

TEST(HistoryAnswers, LeavesOutTheSpotsShownAndThoseBeforeTheGap) {
    HistoryAnswers answers;
    answers.Shown(Live("Q9BBB", "2110") + "\r\n", Arrival);
    answers.Sent("sh/dx 30", Arrival - 25min); // the lost connection logged in at 21:05
    for (const auto& [dx, hhmm] : {std::pair{"Q9DDD", "2120"}, {"Q9BBB", "2110"}, {"Q9AAA", "2104"}})
        answers.Gather(NodeLineKind::HistorySpot, History(dx, hhmm), Arrival);
    const std::vector<std::string> missed = answers.PromptCame();
    ASSERT_EQ(missed.size(), 1U);
    EXPECT_NE(missed[0].find("Q9DDD"), std::string::npos);
}

TEST(HistoryAnswers, ANodeThatAnswersNoLineWithAPromptLeavesNoPileOfLines) {
    HistoryAnswers answers;
    for (std::size_t n = 0; n < 10 * HistoryAnswers::MaxWaiting; ++n)
        answers.Sent("");
    answers.Sent("sh/dx 30");
    for (std::size_t n = 0; n + 1 < HistoryAnswers::MaxWaiting; ++n)
        answers.PromptCame();
    EXPECT_TRUE(answers.Gathering()); // the oldest lines were let go
}

TEST(HistoryAnswers, FinishHandsOnWhatCameOfTheAnswersStillOpen) {
    HistoryAnswers answers;
    answers.Sent("sh/dx 30");
    answers.Sent("sh/fdx");
    answers.Gather(NodeLineKind::HistorySpot, History("Q9BBB", "2112"), Arrival);
    answers.Gather(NodeLineKind::HistorySpot, History("Q9AAA", "2111"), Arrival);
    const std::vector<std::string> finished = answers.Finish();
    ASSERT_EQ(finished.size(), 2U);
    EXPECT_NE(finished[0].find("Q9AAA"), std::string::npos);
    EXPECT_FALSE(answers.Gathering());
    EXPECT_TRUE(answers.Finish().empty());
}

} // namespace
} // namespace velkaro
