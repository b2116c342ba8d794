#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ui/main_window.h"
#include "ui/setup_dialog.h"
#include "ui/widget_look.h"

// The windows' own behaviour: size and layout, looks, the list's marking.
namespace velkaro {
namespace {

TEST(MainWindow, OpensWithTabsForAWholeSpotLineAndLetsThemFollowTheWindow) {
    SpotLog log;
    MainWindow window(log);
    window.show();
    // Room for a whole Es line (122 characters), as far as the screen allows.
    const QFontMetrics metrics = window.TabView(0).fontMetrics();
    EXPECT_GE(window.TabView(0).sizeHint().width(), 122 * metrics.horizontalAdvance(QLatin1Char('M')));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(window.width(), std::min(window.sizeHint().width(), screen.width()));
    EXPECT_EQ(window.Tabs().count(), 6);
    EXPECT_EQ(window.Tabs().tabText(0), "All");
    EXPECT_EQ(window.Tabs().tabText(3), "Es");
    EXPECT_EQ(window.Tabs().tabText(MapTab), "Map");
    EXPECT_EQ(window.Tabs().tabText(CloudsTab), "Es clouds");
    const QSize before = window.TabView(0).size();
    window.resize(window.size() + QSize(200, 100));
    QTest::qWait(10);
    EXPECT_EQ(window.TabView(0).size(), before + QSize(200, 100));
    window.resize(640, 360);
    QTest::qWait(10);
    EXPECT_LT(window.TabView(0).width(), 640);
}

TEST(MainWindow, HasTheDesignedColoursAndCommands) {
    SpotLog log;
    MainWindow window(log);
    window.show();
    EXPECT_EQ(BackgroundOf(*window.centralWidget()), QColor(0, 192, 192));
    EXPECT_EQ(BackgroundOf(window.OwnCallWidget()), QColor(0, 192, 192));
    EXPECT_EQ(BackgroundOf(window.ActivityWidget()), QColor(255, 255, 192));
    EXPECT_FALSE(window.StatusWidget().isVisible());
    EXPECT_EQ(window.EndButton().text(), "&EXIT");
    EXPECT_EQ(window.SetupAction().text(), "&Setup");
    EXPECT_EQ(window.ConsoleAction().text(), "&Console");
    EXPECT_EQ(window.AboutAction().text(), "&About");
    window.ShowOwnStation("QX1ABC", "JO62QM");
    EXPECT_EQ(window.OwnCallWidget().text(), "CALL QX1ABC");
    EXPECT_EQ(window.OwnLocatorWidget().text(), "LOC JO62QM");
}

TEST(MainWindow, TheStatusLineShowsPlainTextInItsColourAndReportsClicks) {
    SpotLog log;
    MainWindow window(log);
    window.show();
    window.ShowStatus("<b>node</b>\r\nnext", {255, 255, 0});
    EXPECT_TRUE(window.StatusWidget().isVisible());
    EXPECT_EQ(window.StatusWidget().text(), "<b>node</b>\nnext");
    EXPECT_EQ(window.StatusWidget().textFormat(), Qt::PlainText);
    EXPECT_EQ(BackgroundOf(window.StatusWidget()), QColor(255, 255, 0));
    QSignalSpy clicked(&window, &MainWindow::statusClicked);
    QTest::mouseClick(&window.StatusWidget(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    window.HideStatus();
    EXPECT_FALSE(window.StatusWidget().isVisible());
}

TEST(MainWindow, ACloseRequestAsksToEndUntilClosingIsAllowed) {
    SpotLog log;
    MainWindow window(log);
    window.show();
    QSignalSpy end(&window, &MainWindow::endRequested);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(end.count(), 1);
    window.AllowClose();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(end.count(), 1);
}

TEST(SetupDialog, MarksOneRowEveryRowOrNoneAndShowsItsTwoLooks) {
    SetupDialog dialog;
    dialog.FillClusterList(ParseClusterList("T\r\nA|a|1\r\nB|b|2\r\nC|c|3\r\n"));
    // Rows and columns count from 1 here, as in MarkListRow, while Qt counts from 0. Mind the
    // order: this lambda takes the row first, MarkListRow the column first. A cell counts as
    // marked when it is both blue and bold.
    const auto marked = [&](int row, int column) {
        const QTreeWidgetItem* item = dialog.ClusterList().topLevelItem(row - 1);
        return item->foreground(column - 1).color() == QColor(0, 0, 255) && item->font(column - 1).bold();
    };
    dialog.MarkListRow(QColor(0, 0, 255), 2, 2, true);
    EXPECT_TRUE(marked(2, 2));
    EXPECT_FALSE(marked(2, 1));
    EXPECT_FALSE(marked(1, 2));
    dialog.MarkListRow(QColor(0, 0, 255), 1, 4, true); // beyond the last row: nothing
    // Row 4 of 3 is not moved back to the last row.
    EXPECT_FALSE(marked(3, 1));
    dialog.MarkListRow(QColor(0, 0, 255), 1, 0, true); // below 1: every row
    EXPECT_TRUE(marked(1, 1) && marked(2, 1) && marked(3, 1));

    EXPECT_EQ(dialog.ClusterList().headerItem()->text(0), "DX-Cluster");
    EXPECT_EQ(dialog.ClusterList().headerItem()->text(1), "Host");
    EXPECT_EQ(dialog.ClusterList().headerItem()->text(2), "Port");
    EXPECT_FALSE(dialog.SaveButton().isEnabled());
    EXPECT_EQ(dialog.SaveButton().text(), "&S a v e");
    EXPECT_EQ(dialog.ExitButton().text(), "&E X I T");
    // Typing is a user's edit: it enables the save button and gives the exit button its warning
    // look.
    QTest::keyClicks(&dialog.CallField(), "x");
    EXPECT_TRUE(dialog.SaveButton().isEnabled());
    EXPECT_EQ(BackgroundOf(dialog.ExitButton()), QColor(0, 255, 0));
    EXPECT_EQ(dialog.ExitButton().text(), "&E X I T\n(disregard changes)");
    // The program's own filling is no edit.
    dialog.ShowUnchangedLook();
    // The look is set back first, so an enabled save button afterwards could come only from this
    // call.
    dialog.SetCallText("QX1ABC");
    EXPECT_FALSE(dialog.SaveButton().isEnabled());
}

TEST(SetupDialog, TheUpdateBoxReportsClicksAndChangesMadeByTheProgram) {
    SetupDialog dialog;
    dialog.show();
    QSignalSpy clicked(&dialog, &SetupDialog::autoUpdateClicked);
    dialog.SetAutoUpdateChecked(true);
    dialog.SetAutoUpdateChecked(true); // no change, no click
    // An ASSERT, as the next line reads the first recorded signal and needs it to exist.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toBool(), true);
    // Clicks near the left edge, where the box itself is; the middle of a wide widget may lie
    // beyond its caption, where a click does nothing. The box was checked, so this click clears
    // it.
    QTest::mouseClick(&dialog.AutoUpdateBox(), Qt::LeftButton, {},
                      QPoint(4, dialog.AutoUpdateBox().height() / 2));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked[1][0].toBool(), false);
    QSignalSpy check(&dialog, &SetupDialog::checkForUpdatesClicked);
    dialog.CheckForUpdatesButton().click();
    EXPECT_EQ(check.count(), 1);
}

} // namespace
} // namespace velkaro
