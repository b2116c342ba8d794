/*
 * Text enters a pane at its caret, which then moves behind it, and each tab pairs a shown pane
 * with a back pane whose content becomes visible on publishing; putting new lines on top and
 * replacing a page in one go rest on these two rules.
 */
#include "display/memory_pane.h"
#include "display/memory_tab_panes.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(MemoryPane, InsertsAtTheCaretAndLeavesItBehindTheText) {
    MemoryPane pane;
    pane.AppendColouredText("old line\r\n", NormalColour);
    pane.SetCaret(0);
    pane.AppendColouredText("new ", HighlightColour);
    pane.AppendColouredText("line\r\n", NormalColour);
    EXPECT_EQ(pane.Text(), "new line\r\nold line\r\n");
    // The two pieces are 4 + 6 characters long, the line end counting as two.
    EXPECT_EQ(pane.Caret(), 10U);
    // Neighbouring text of one colour forms a single run, even when it came from separate writes.
    EXPECT_EQ(pane.Runs(), (std::vector<Piece>{{"new ", HighlightColour}, {"line\r\nold line\r\n", NormalColour}}));
}

TEST(MemoryPane, EmptyTextChangesNothingButIsRecorded) {
    MemoryPane pane;
    pane.AppendColouredText("abc", NormalColour);
    pane.SetCaret(1);
    pane.AppendColouredText("", HighlightColour);
    EXPECT_EQ(pane.Text(), "abc");
    EXPECT_EQ(pane.Caret(), 1U);
    EXPECT_EQ(pane.Writes().size(), 2U);
    pane.Clear();
    EXPECT_EQ(pane.Text(), "");
    EXPECT_EQ(pane.Caret(), 0U);
}

TEST(MemoryTabPanes, PublishingCopiesBackToShownTabByTab) {
    MemoryTabPanes panes;
    panes.Shown(1).AppendColouredText("old", NormalColour);
    panes.Back(0).AppendColouredText("a\r\n", NormalColour);
    panes.Back(1).AppendColouredText("b", HighlightColour);
    SetPaneFontSize(panes, 10);

    panes.PublishPanes(PublishMode::Refresh);
    EXPECT_EQ(panes.Shown(0).Text(), "a\r\n");
    EXPECT_EQ(panes.Shown(1).Runs(), (std::vector<Piece>{{"b", HighlightColour}}));
    EXPECT_EQ(panes.Shown(2).Text(), "");
    EXPECT_TRUE(panes.Shown(0).CaretAtStart());
    EXPECT_EQ(panes.Shown(3).FontSize(), 10);

    // The flags move the carets of tabs 0 and 3 to the start; tab 1 keeps its caret behind the b.
    ResetBackCaret(panes, {true, false, false, true});
    EXPECT_TRUE(panes.Back(0).CaretAtStart());
    EXPECT_FALSE(panes.Back(1).CaretAtStart());
    ClearBackPanes(panes);
    EXPECT_EQ(panes.Back(0).Text(), "");
    EXPECT_EQ(panes.Shown(0).Text(), "a\r\n"); // shown panes wait for the next publish
}

} // namespace
} // namespace velkaro
