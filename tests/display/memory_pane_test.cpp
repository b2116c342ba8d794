#include "display/memory_pane.h"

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
    EXPECT_EQ(pane.Caret(), 10U);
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

} // namespace
} // namespace velkaro
