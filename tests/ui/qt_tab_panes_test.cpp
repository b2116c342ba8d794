/*
 * Checks the Qt panes in two ways. One test drives them and the in-memory panes through the same
 * steps and compares the two contents as runs of coloured text. The others look at the Qt panes
 * alone: position counting, trimming, scroll position and formats. Text goes into a back pane at
 * its caret and becomes visible when PublishPanes hands it to the shown pane; moving the caret to
 * the start after each line is what puts the newest line on top.
 */
#include "ui/qt_tab_panes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "display/memory_tab_panes.h"
#include "support/cluster_lines.h"
#include "support/live_display.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::LiveDisplay;
using testing::NodePrompt;

// Joins neighbouring texts of one colour, so that two panes compare equal however their writes
// were split: "ab" and "cd" in one colour become the single run "abcd". Empty text is dropped, as
// it would otherwise leave an empty run between two equal colours.
void AddRun(std::vector<Piece>& runs, const std::string& text, Colour colour) {
    if (text.empty())
        return;
    if (runs.empty() || !(runs.back().Colour == colour))
        runs.push_back({"", colour});
    runs.back().Text += text;
}

// The document as runs of one colour, line breaks as "\n", read from its character formats.
std::vector<Piece> DocumentRuns(const QTextDocument& document) {
    std::vector<Piece> runs;
    auto colourOf = [](const QTextCharFormat& format) {
        const QColor colour = format.foreground().color();
        return Colour{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                      static_cast<std::uint8_t>(colour.blue())};
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The first block has no break before it, so a document of n blocks yields n - 1 breaks.
        if (block != document.begin())
            AddRun(runs, "\n", colourOf(block.charFormat())); // the break that opens this block
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            AddRun(runs, fragment.fragment().text().toStdString(),
                   colourOf(fragment.fragment().charFormat()));
    }
    return runs;
}

std::vector<Piece> MemoryRuns(const MemoryPane& pane) {
    std::vector<Piece> runs;
    // Each run is copied, so turning CR LF into "\n" leaves the memory pane as it was.
    for (Piece run : pane.Runs()) {
        for (auto p = run.Text.find("\r\n"); p != std::string::npos; p = run.Text.find("\r\n"))
            run.Text.replace(p, 2, "\n");
        AddRun(runs, run.Text, run.Colour);
    }
    return runs;
}

// The back pane moves its caret by DocumentLength, so a wrong count would put later edits at the
// wrong place in the document. "line\r\n" has 6 units but takes 5 positions, since CR LF is one
// break; "\xF0\x9F\x98\x80 wide" takes 7, as its first character needs two UTF-16 units.
TEST(DocumentLength, CountsAsTheDocumentDoes) {
    for (const std::string text : {"abc", "line\r\n", "\r\n\r\n\r\n", "a\rb", "a\nb", "gr\xC3\xBC\xC3\x9F",
                                   "\xF0\x9F\x98\x80 wide", "\r", "x\r\n\ny"}) {
        QTextDocument document;
        QTextCursor cursor(&document);
        // Text in front makes the start position 6 rather than 0, so the check measures a distance
        // and not an absolute position.
        cursor.insertText("before");
        const int start = cursor.position();
        cursor.insertText(QString::fromStdString(text));
        EXPECT_EQ(DocumentLength(text), cursor.position() - start) << text;
    }
}

// Unlike the other spots, this one carries a further text and two BEL characters before its CR LF.
const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58\a\a\r\n";
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z") + "\r\n";
const std::string SpotC = ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "JO40 ms 26 pings MUF", "1251Z") + "\r\n";
const std::string SpotD = ClusterSpot("EA3QQ", 50150.0, "G4ABC", "JN11CK<ES>IO91VL 55 qsb", "1252Z") + "\r\n";

TEST(QtTabPanes, ShowWhatTheMemoryPanesShowThroughEveryKindOfWrite) {
    LiveDisplay<QtTabPanes> qt;
    LiveDisplay<MemoryTabPanes> memory;
    auto both = [&](const std::function<void(TabPanes&, TelnetChunkProcessor&)>& step) {
        step(qt.Panes, qt.Processor);
        step(memory.Panes, memory.Processor);
    };
    auto chunk = [&](const std::string& text) {
        both([&](TabPanes&, TelnetChunkProcessor& processor) { processor.ProcessTelnetChunk(text); });
    };
    int checkpoint = 0;
    // An ASSERT inside a lambda leaves only the lambda, so the steps after a mismatch still run;
    // the checkpoint number tells which comparison failed first.
    auto same = [&] {
        ++checkpoint;
        for (int tab = 0; tab < TabCount; ++tab) {
            ASSERT_EQ(DocumentRuns(*qt.Panes.Shown(tab).document()), MemoryRuns(memory.Panes.Shown(tab)))
                << "checkpoint " << checkpoint << ", tab " << tab;
            // The back panes' carets are compared as well, because a difference there would show
            // only with the next insert.
            ASSERT_EQ(qt.Panes.Back(tab).CaretAtStart(), memory.Panes.Back(tab).CaretAtStart());
        }
    };

    chunk("login: ");
    chunk("\r\nHello QX1ABC\r\n" + std::string(NodePrompt)); // the banner, written to both panes
    same();
    chunk(SpotA + SpotB);
    chunk(SpotC);
    same();
    chunk(std::string(NodePrompt) + SpotD);
    same();

    // A direct write the back pane does not have: the next publish shows the back pane.
    both([](TabPanes& panes, TelnetChunkProcessor&) {
        panes.Shown(0).AppendColouredText("notice\r\n", DimColour);
    });
    same();
    chunk(SpotB);
    same();

    // A notice replacing the shown panes, then a live spot without clearing the back panes.
    auto notice = [](TabPanes& panes, TelnetChunkProcessor&) {
        for (int tab = 0; tab < TabCount; ++tab) {
            panes.Shown(tab).Clear();
            panes.Shown(tab).AppendColouredText("The Webserver may be down !", NormalColour);
        }
    };
    both(notice);
    same();
    chunk(SpotC);
    same();

    // The notice again, then a whole redraw written top to bottom.
    both(notice);
    // The caret is not moved back between the lines, so they stand in the order written. Tabs 0
    // and 2 get different colours, which would reveal a mix-up between tabs.
    both([](TabPanes& panes, TelnetChunkProcessor&) {
        ClearBackPanes(panes);
        for (const std::string line : {"first\r\n", "second\r\n", "third\r\n"}) {
            panes.Back(0).AppendColouredText(line, HighlightColour);
            panes.Back(2).AppendColouredText(line, NormalColour);
        }
        panes.PublishPanes(PublishMode::Refresh);
    });
    same();
    EXPECT_TRUE(qt.Panes.Shown(0).CaretAtStart());
    chunk(SpotA);
    same();

    both([](TabPanes& panes, TelnetChunkProcessor&) { ClearAllPanes(panes); });
    same();
    EXPECT_TRUE(qt.Panes.Shown(0).document()->isEmpty());
    // Clearing must not switch the undo history back on.
    EXPECT_FALSE(qt.Panes.Shown(0).document()->isUndoRedoEnabled());
    chunk(SpotD + SpotB);
    same();
}

TEST(QtTabPanes, KeepTheNewestLinesAndDropTheOldestInBatches) {
    QtTabPanes panes(nullptr, {10, 5});
    std::vector<int> blockCounts;
    for (int i = 0; i < 30; ++i) {
        panes.Back(0).AppendColouredText("line " + std::to_string(i) + "\r\n", NormalColour);
        // Puts the next line above this one, so the oldest lines gather at the bottom, where the
        // trimming takes them.
        panes.Back(0).MoveCaretToStart();
        panes.PublishPanes(PublishMode::Live);
        blockCounts.push_back(panes.Shown(0).document()->blockCount());
    }
    // Blocks are the lines and the empty one after the last line break. Past 10 + 5 the
    // pane goes back to its newest 10 lines in one go.
    EXPECT_EQ(*std::max_element(blockCounts.begin(), blockCounts.end()), 15);
    // Index i is the state after i + 1 lines. Index 13 has 14 lines and the empty block, 15 in
    // all, which is still allowed; the next line would make 16, so the pane drops to 10 lines and
    // the empty block, 11.
    EXPECT_EQ(blockCounts[13], 15);
    EXPECT_EQ(blockCounts[14], 11);
    EXPECT_EQ(blockCounts[15], 12);
    const QTextDocument& document = *panes.Shown(0).document();
    // The last write, index 29, is again one that trims, so the document ends with just its newest
    // 10 lines, 29 down to 20.
    ASSERT_GE(document.blockCount(), 11);
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(document.findBlockByNumber(line).text().toStdString(), "line " + std::to_string(29 - line));
}

TEST(QtTabPanes, KeepTheReadersPlaceWhenNewSpotsArriveOnTop) {
    QtTabPanes panes;
    ShownPane& shown = panes.Shown(0);
    shown.resize(400, 200);
    shown.show();
    auto addOnTop = [&](const std::string& text, PublishMode mode = PublishMode::Live) {
        panes.Back(0).AppendColouredText(text + "\r\n", NormalColour);
        panes.Back(0).MoveCaretToStart();
        panes.PublishPanes(mode);
        // Lets the layout and the scroll bar catch up before the next check reads them.
        QApplication::processEvents();
    };
    // A point just inside the top left corner finds the first visible line.
    auto topLine = [&] { return shown.cursorForPosition(QPoint(2, 2)).block().text().toStdString(); };
    for (int i = 0; i < 200; ++i)
        addOnTop("spot " + std::to_string(i));

    shown.verticalScrollBar()->setValue(50);
    QApplication::processEvents();
    const std::string reading = topLine();
    // Line k from the top holds spot 199 - k, so scrolling down by 50 lines brings spot 149 to the
    // top.
    ASSERT_EQ(reading, "spot 149");
    addOnTop("spot 200");
    EXPECT_EQ(topLine(), reading);
    // One new line above moves the reader's line down by one, so the scroll value has to grow from
    // 50 to 51 to keep it in place.
    EXPECT_EQ(shown.verticalScrollBar()->value(), 51);

    shown.verticalScrollBar()->setValue(0);
    addOnTop("spot 201");
    EXPECT_EQ(topLine(), "spot 201"); // at the top the newest spot comes into view
    EXPECT_EQ(shown.verticalScrollBar()->value(), 0);

    shown.verticalScrollBar()->setValue(30);
    addOnTop("spot 202", PublishMode::Refresh);
    EXPECT_EQ(topLine(), "spot 202"); // a whole redraw shows the first line
}

TEST(QtTabPanes, AreReadOnlyPlainTextWithColouredFormatsAndNoUndo) {
    QtTabPanes panes;
    ShownPane& shown = panes.Shown(1);
    EXPECT_TRUE(shown.isReadOnly());
    EXPECT_FALSE(shown.document()->isUndoRedoEnabled());
    EXPECT_TRUE(QFontInfo(shown.font()).fixedPitch());
    // Read with pointSizeF, as the integer pointSize could not show a fraction.
    EXPECT_DOUBLE_EQ(shown.font().pointSizeF(), 8.25);

    panes.Back(1).AppendColouredText("<b>not bold</b> &amp; ", DimColour);
    panes.Back(1).AppendColouredText("JO40", HighlightColour);
    panes.Back(1).AppendColouredText("\r\n", NormalColour);
    panes.PublishPanes(PublishMode::Live);
    EXPECT_EQ(shown.document()->toPlainText().toStdString(), "<b>not bold</b> &amp; JO40\n");
    const QTextBlock block = shown.document()->begin();
    // A fragment is a stretch of one character format, so the dim text and the highlighted locator
    // are two fragments; the line break belongs to neither.
    auto fragment = block.begin();
    ASSERT_FALSE(fragment.atEnd());
    EXPECT_EQ(fragment.fragment().charFormat().foreground().color(), QColor(176, 176, 176));
    EXPECT_NE(fragment.fragment().charFormat().fontWeight(), QFont::Bold);
    ++fragment;
    ASSERT_FALSE(fragment.atEnd());
    EXPECT_EQ(fragment.fragment().text(), "JO40");
    EXPECT_EQ(fragment.fragment().charFormat().foreground().color(), QColor(255, 0, 255));
    EXPECT_EQ(shown.document()->availableUndoSteps(), 0);

    SetPaneFontSize(panes, 10);
    EXPECT_EQ(shown.font().pointSize(), 10);
    // The document's default font is checked too, since it is a setting apart from the widget's
    // font.
    EXPECT_EQ(shown.document()->defaultFont().pointSize(), 10);
}

} // namespace
} // namespace velkaro
