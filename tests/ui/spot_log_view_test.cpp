#include "ui/spot_log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "display/spot_lines.h"
#include "tests/support/event_guard.h"

namespace velkaro {
namespace {

constexpr TabSet AllTabs{true, true, true, true};
constexpr int Margin = 4; // the view's margin around its text

LogLine TextLine(const std::string& text) {
    return NoticeLine(text, AllTabs);
}

struct ShownView {
    ShownView() {
        view.resize(500, 200);
        view.show();
    }
    // Just inside the left edge of a character in the view: the place before it.
    QPoint At(int row, int column) const {
        const QFontMetrics metrics = view.fontMetrics();
        return {Margin + column * metrics.horizontalAdvance(QLatin1Char('M')) + 1,
                Margin + row * metrics.lineSpacing() + metrics.lineSpacing() / 2};
    }
    void Settle() {
        ASSERT_TRUE(testing::WaitForEvent([&] { return !view.CatchingUp(); }));
        QApplication::processEvents();
    }

    SpotLog log;
    SpotLogView view{log, 0};
};

TEST(SpotLogView, KeepsTheReadersPlaceWhileNewSpotsArriveOnTop) {
    ShownView shown;
    for (int i = 0; i < 200; ++i)
        shown.log.AddNewest(TextLine("spot " + std::to_string(i)));
    shown.Settle();

    shown.view.verticalScrollBar()->setValue(50);
    EXPECT_EQ(shown.view.TopRow(), 50);
    EXPECT_EQ(ShownText(shown.log.Line(0, 50)), "spot 149");
    shown.log.AddNewest(TextLine("spot 200"));
    shown.Settle();
    EXPECT_EQ(shown.view.TopRow(), 51);
    EXPECT_EQ(ShownText(shown.log.Line(0, 51)), "spot 149"); // the same line at the top
    EXPECT_EQ(shown.view.verticalScrollBar()->value(), 51);

    shown.view.verticalScrollBar()->setValue(0);
    shown.log.AddNewest(TextLine("spot 201"));
    shown.Settle();
    EXPECT_EQ(shown.view.TopRow(), 0); // at the top the newest spot comes into view

    shown.view.verticalScrollBar()->setValue(30);
    shown.log.Replace({TextLine("page line")});
    shown.Settle();
    EXPECT_EQ(shown.view.TopRow(), 0); // a new page shows its first line
}

TEST(SpotLogView, PaintsEachPieceInItsColourInAFixedPitchFont) {
    ShownView shown;
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    // The own square in magenta, the rest of the line in black.
    shown.log.AddNewest(LiveSpotLine(
        analyser, "DX de DL1ABC:    50313.0  EA7ABC       JO40XY<ES>IM78AB tnx          1246Z\r\n", {}));
    shown.Settle();
    // Every character as wide as any other, whether or not the font calls itself fixed pitch.
    const QFontMetricsF metrics(shown.view.font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
              metrics.horizontalAdvance(QStringLiteral("MMMM")));
    const QImage image = shown.view.viewport()->grab().toImage();
    bool magenta = false;
    bool black = false;
    for (int y = 0; y < shown.view.fontMetrics().lineSpacing() + Margin; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            magenta = magenta || pixel == QColor(255, 0, 255);
            black = black || pixel == QColor(0, 0, 0);
        }
    EXPECT_TRUE(magenta);
    EXPECT_TRUE(black);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
}

// The leftmost column of pixels at least half inked, or -1. Half of the image's own background
// (its top left pixel): the heading's button colour and the text's white smooth the edges of a
// glyph alike.
int FirstInk(const QImage& image) {
    const int halfInked = qGray(image.pixel(0, 0)) / 2;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < halfInked) return x;
    return -1;
}

// The heading sits above the text, outside what scrolls up and down, and its characters stand
// over the text's columns, also once the text is scrolled sideways.
TEST(SpotLogView, TheHeadingStandsOverTheColumns) {
    ShownView shown;
    const std::string text = "            Spotter   kHz"; // still in view once scrolled
    shown.log.AddNewest(TextLine(text + std::string(200, ' ') + "end"));
    shown.view.SetHeading(QString::fromStdString(text));
    shown.Settle();
    auto* bar = shown.view.findChild<QWidget*>("columnHeading");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().bottom() + 1, shown.view.viewport()->geometry().top());
    EXPECT_EQ(bar->geometry().left(), shown.view.viewport()->geometry().left());
    EXPECT_GE(bar->height(), shown.view.fontMetrics().height());

    const auto rowImage = [&] {
        const int lineHeight = shown.view.fontMetrics().lineSpacing();
        return shown.view.viewport()
            ->grab(QRect(0, Margin, shown.view.viewport()->width(), lineHeight))
            .toImage();
    };
    const int headingInk = FirstInk(bar->grab().toImage());
    ASSERT_GT(headingInk, 0);
    EXPECT_EQ(headingInk, FirstInk(rowImage()));

    ASSERT_GT(shown.view.horizontalScrollBar()->maximum(), 30);
    shown.view.horizontalScrollBar()->setValue(30);
    QApplication::processEvents();
    const int scrolledInk = FirstInk(bar->grab().toImage());
    EXPECT_EQ(scrolledInk, headingInk - 30);
    EXPECT_EQ(scrolledInk, FirstInk(rowImage()));

    shown.view.SetHeading({});
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(shown.view.viewport()->geometry().top(), shown.view.frameWidth());
}

TEST(SpotLogView, SelectsWithTheMouseAndCopiesWhatIsSelected) {
    ShownView shown;
    shown.log.AddNewest(TextLine("DL1ABC  50110.0 EA7ABC   JN58KH<ES>IM76AB"));
    shown.log.AddNewest(TextLine("OK1XYZ 144300.0 I5ABC    JN79<ES>JN53"));
    shown.Settle();

    // A word: a call sign by a double click.
    QTest::mouseDClick(shown.view.viewport(), Qt::LeftButton, {}, shown.At(1, 17));
    EXPECT_EQ(shown.view.SelectedText().toStdString(), "EA7ABC");

    // A drag over two lines.
    QTest::mousePress(shown.view.viewport(), Qt::LeftButton, {}, shown.At(0, 7));
    QTest::mouseMove(shown.view.viewport(), shown.At(1, 2));
    QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, {}, shown.At(1, 2));
    EXPECT_EQ(shown.view.SelectedText().toStdString(), "144300.0 I5ABC    JN79<ES>JN53\nDL");

    // The selection stays on its text when a spot comes on top.
    shown.log.AddNewest(TextLine("newest"));
    shown.Settle();
    EXPECT_EQ(shown.view.SelectedText().toStdString(), "144300.0 I5ABC    JN79<ES>JN53\nDL");

    shown.view.setFocus();
    QTest::keyClick(&shown.view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&shown.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "newest\nOK1XYZ 144300.0 I5ABC    JN79<ES>JN53\nDL1ABC  50110.0 EA7ABC   JN58KH<ES>IM76AB");

    shown.log.Clear();
    shown.Settle();
    EXPECT_EQ(shown.view.SelectedText().toStdString(), "");
}

} // namespace
} // namespace velkaro
