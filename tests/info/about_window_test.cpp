#include "info/about_window.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

#include "info/about_links.h"
#include "info/about_window_launcher.h"
#include "tests/info/info_fakes.h"
#include "tests/support/scripted_presenter.h"

namespace velkaro {
namespace {

using testing::WaitForEvent;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests below repeat these values as literals in their expected texts and addresses, so a
// change here must be made there too.
const AboutDetails Details{"1.30", "10.01.2025", "https://www.example.org/qx9zzv",
                           "mailto:qx9zzv@example.org"};

TEST(InformationText, LinesWithVersionDateAndTheMapDataCredit) {
    EXPECT_EQ(InformationText(Details), "VELKARO  MUF Calculator\r\n"
                                        "Version V1.30  10.01.2025\r\n"
                                        "\r\n"
                                        "Made by QX9ZZV for sporadic-E chasers on the VHF bands.\r\n"
                                        "Map coastlines: Micro World Data Bank II (public domain), from Debian's "
                                        "marble-qt-data (LGPL-2.1+).");
}

// A label 40 high with a text 20 high: the band lies strictly between 10 and 30.
struct Links {
    // Only the height of the pointer is passed on; its horizontal place plays no part in whether a
    // link is hot.
    void Move(AboutLink link, double y) { links.MouseMoveOnLink(link, y, 40, 20); }

    RecordingUrlOpener opener;
    ScriptedPresenter presenter;
    // Declared last because it works on the opener and presenter above: they exist before it and
    // outlive it, and a test can still switch the opener to failing after construction.
    AboutLinks links{Details.WebPage, Details.MailAddress, opener, presenter};
};

TEST(AboutLinks, ALabelIsHotOnlyInsideTheBandOfItsText) {
    const struct {
        double Y;
        bool Hot;
    } cases[] = {{0, false}, {10, false}, {10.5, true}, {20, true}, {29.5, true}, {30, false}, {39, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Y);
        // A fresh fixture per case, since an underline left by a hot case would otherwise show up
        // in the cold one after it.
        Links f;
        f.Move(AboutLink::Hyperlink, c.Y);
        EXPECT_EQ(f.links.HyperlinkHot(), c.Hot);
        EXPECT_EQ(f.links.HandPointer(AboutLink::Hyperlink), c.Hot);
        EXPECT_EQ(f.links.Underlined(AboutLink::Hyperlink), c.Hot);
        EXPECT_FALSE(f.links.EmaillinkHot());
        // The click carries no position: whether it opens anything depends on the flag the last
        // move left behind.
        f.links.ClickOnLink(AboutLink::Hyperlink);
        EXPECT_EQ(f.opener.Opened.size(), c.Hot ? 1U : 0U);
    }
}

TEST(AboutLinks, TheUnderlineStaysUntilThePointerCrossesTheBackground) {
    Links f;
    f.Move(AboutLink::Hyperlink, 20);
    f.Move(AboutLink::Hyperlink, 35); // out of the band
    EXPECT_FALSE(f.links.HyperlinkHot());
    EXPECT_FALSE(f.links.HandPointer(AboutLink::Hyperlink));
    EXPECT_TRUE(f.links.Underlined(AboutLink::Hyperlink));

    f.Move(AboutLink::Hyperlink, 20);
    // No move outside the band is reported to the first label on this path, so it stays hot along
    // with the second one.
    f.Move(AboutLink::Emaillink, 20); // straight to the other label
    EXPECT_TRUE(f.links.Underlined(AboutLink::Hyperlink));
    EXPECT_TRUE(f.links.Underlined(AboutLink::Emaillink));
    EXPECT_TRUE(f.links.HyperlinkHot());

    f.links.MouseMoveOnBackground();
    EXPECT_FALSE(f.links.Underlined(AboutLink::Hyperlink));
    EXPECT_FALSE(f.links.Underlined(AboutLink::Emaillink));
    EXPECT_TRUE(f.links.HyperlinkHot()); // the flags stay
    EXPECT_TRUE(f.links.EmaillinkHot());
}

TEST(AboutLinks, AClickOpensTheAddressAndAFailureIsShownForEachLink) {
    Links f;
    f.Move(AboutLink::Hyperlink, 20);
    // Both links are hot after these two moves, which is why both clicks below open something
    // without another move.
    f.Move(AboutLink::Emaillink, 20);
    f.links.ClickOnLink(AboutLink::Hyperlink);
    f.links.ClickOnLink(AboutLink::Emaillink);
    EXPECT_THAT(f.opener.Opened, ElementsAre("https://www.example.org/qx9zzv", "mailto:qx9zzv@example.org"));
    EXPECT_THAT(f.presenter.Shown, IsEmpty());

    // The opener still records the address when it fails; only its return value changes, and that
    // alone brings up the error box.
    f.opener.Succeeds = false;
    f.links.ClickOnLink(AboutLink::Hyperlink);
    f.links.ClickOnLink(AboutLink::Emaillink);
    ASSERT_EQ(f.presenter.Shown.size(), 2U);
    EXPECT_EQ(f.presenter.Shown[0].Text, "There was an error when trying to open the default browser");
    EXPECT_EQ(f.presenter.Shown[1].Text, "There was an error when trying to open the default email client");
    for (const Message& box : f.presenter.Shown) {
        EXPECT_EQ(box.Title, "Error");
        EXPECT_EQ(box.Icon, MessageIcon::Critical);
        EXPECT_EQ(box.Buttons, MessageButtons::Ok);
    }
}

// Delivers the event straight to the widget, before the call returns, without asking which widget
// lies under the point. The point is in the widget's own coordinates. As Qt defines it, the set of
// held buttons includes the button during a press but no longer during its release, hence the two
// separate values.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void MoveOver(QWidget* widget, int y) {
    SendMouse(widget, QEvent::MouseMove, QPoint(5, y));
}

// Half the height lies inside the band as long as the label is taller than zero and its text is
// centred: a height of 40 gives 20, between 10 and 30.
int BandMiddle(QLabel* label) {
    return label->height() / 2;
}

struct Window {
    Window() : window(new AboutWindow(Details, opener, presenter)) { window->show(); }
    // Runs before the members are destroyed, so the window goes while its opener and presenter
    // still exist. If the window has already destroyed itself, the pointer is null and the delete
    // does nothing.
    ~Window() { delete window; }

    RecordingUrlOpener opener;
    ScriptedPresenter presenter;
    QPointer<AboutWindow> window;
};

TEST(AboutWindow, ShowsItsTextsAndBlueLinks) {
    Window f;
    AboutWindow& w = *f.window;
    EXPECT_EQ(w.objectName(), "aboutWindow");
    EXPECT_EQ(w.windowTitle(), "VELKARO by QX9ZZV");
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.Information()->toPlainText().toStdString(),
              "VELKARO  MUF Calculator\nVersion V1.30  10.01.2025\n\n"
              "Made by QX9ZZV for sporadic-E chasers on the VHF bands.\n" +
                  std::string(MapDataCredit));
    EXPECT_EQ(w.OkButton()->text(), "&Ok");
    EXPECT_EQ(w.WebPageLink()->text(), "https://www.example.org/qx9zzv");
    EXPECT_EQ(w.MailLink()->text(), "mailto:qx9zzv@example.org");
    for (QLabel* label : {w.WebPageLink(), w.MailLink()}) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_FALSE(label->font().underline());
        EXPECT_GT(label->height(), label->fontMetrics().height()); // room for the band's margins
    }
    EXPECT_FALSE(w.Links().HyperlinkHot());
    EXPECT_FALSE(w.Links().EmaillinkHot());
}

TEST(AboutWindow, ThePointerOverALinksTextUnderlinesItAndShowsTheHand) {
    Window f;
    AboutWindow& w = *f.window;
    QLabel* web = w.WebPageLink();
    QLabel* mail = w.MailLink();

    MoveOver(web, BandMiddle(web));
    EXPECT_TRUE(w.Links().HyperlinkHot());
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(web->cursor().shape(), Qt::PointingHandCursor);

    MoveOver(web, 1); // above the band
    EXPECT_FALSE(w.Links().HyperlinkHot());
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(web->cursor().shape(), Qt::ArrowCursor);

    MoveOver(mail, BandMiddle(mail));
    // Through the window system, as the pointer really moves: the text box is not the
    // background, the line is only decoration on it.
    QTest::mouseMove(&w, w.Information()->geometry().center());
    EXPECT_TRUE(web->font().underline());
    EXPECT_TRUE(mail->font().underline());
    auto* line = w.findChild<QWidget*>("separator");
    ASSERT_NE(line, nullptr);
    QTest::mouseMove(&w, line->geometry().center());
    EXPECT_FALSE(web->font().underline());
    EXPECT_FALSE(mail->font().underline());
    EXPECT_TRUE(w.Links().EmaillinkHot());
    EXPECT_EQ(mail->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST(AboutWindow, AClickOnAHotLinkOpensItsAddress) {
    Window f;
    QLabel* mail = f.window->MailLink();
    const QPoint middle(5, BandMiddle(mail));
    const auto click = [&] {
        SendMouse(mail, QEvent::MouseButtonPress, middle, Qt::LeftButton);
        SendMouse(mail, QEvent::MouseButtonRelease, middle, Qt::LeftButton);
    };

    click(); // never moved over: not hot
    EXPECT_THAT(f.opener.Opened, IsEmpty());

    MoveOver(mail, middle.y());
    click();
    EXPECT_THAT(f.opener.Opened, ElementsAre("mailto:qx9zzv@example.org"));

    f.opener.Succeeds = false;
    click();
    ASSERT_EQ(f.presenter.Shown.size(), 1U);
    EXPECT_EQ(f.presenter.Shown[0].Text, "There was an error when trying to open the default email client");
}

TEST(AboutWindow, OkClosesAndDestroysTheWindow) {
    Window f;
    QTest::mouseClick(f.window->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitForEvent([&] { return f.window.isNull(); }));
}

TEST(AboutWindowLauncher, OpensOneWindowCentredOnTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 80, 900, 700);
    main.show();
    RecordingUrlOpener opener;
    ScriptedPresenter presenter;
    AboutWindowLauncher about(opener, presenter, Details);

    about.OpenAboutWindow(main);
    QPointer<AboutWindow> window = about.Window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    const QPoint offset = window->frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    about.OpenAboutWindow(main);
    EXPECT_EQ(about.Window(), window.data());

    window->close();
    ASSERT_TRUE(WaitForEvent([&] { return window.isNull(); }));
    EXPECT_EQ(about.Window(), nullptr);
    about.OpenAboutWindow(main);
    EXPECT_NE(about.Window(), nullptr);
}

} // namespace
} // namespace velkaro
