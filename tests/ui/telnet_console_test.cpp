#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "ui/telnet_console.h"

// The console's raw text: a line that never ends is shown in pieces, so appending to it
// costs the same however long it has grown.
namespace velkaro {
namespace {

std::vector<QString> ShownLines(TelnetConsole& console) {
    std::vector<QString> lines;
    const QTextDocument& document = *console.ReceivedText().document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.push_back(block.text());
    return lines;
}

TEST(TelnetConsole, ALineWithoutAnEndIsShownInPiecesAcrossAppends) {
    constexpr int Length = TelnetConsole::ShownLineLength;
    TelnetConsole console;
    console.AppendReceivedText("login: ");
    console.AppendReceivedText(std::string(Length - 7 + 300, 'a')); // the piece fills up across appends
    console.AppendReceivedText(std::string(Length, 'b') + "\r\nnext line\r\n" + std::string(Length - 1, 'c'));
    // A piece is not cut between the two halves of a character outside the basic plane.
    console.AppendReceivedText("\xf0\x9f\x93\xa1 tail");

    const std::vector<QString> lines = ShownLines(console);
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[0], "login: " + QString(Length - 7, u'a'));
    EXPECT_EQ(lines[1], QString(300, u'a') + QString(Length - 300, u'b'));
    EXPECT_EQ(lines[2], QString(300, u'b'));
    EXPECT_EQ(lines[3], "next line");
    EXPECT_EQ(lines[4], QString(Length - 1, u'c') + QString::fromUtf8("\xf0\x9f\x93\xa1"));
    EXPECT_EQ(lines[5], " tail");
}

} // namespace
} // namespace velkaro
