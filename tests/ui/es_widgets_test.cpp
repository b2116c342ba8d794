#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/alert_bar.h"
#include "ui/alert_sound.h"
#include "ui/clouds_view.h"

// The alert bar, the clouds list and the alert's sound on their own.
namespace velkaro {
namespace {

TEST(AlertBar, ShowsTheFirstAlertsAndCountsTheRest) {
    AlertBar bar;
    bar.show();
    std::vector<AlertBarLine> lines;
    for (int cloud = 1; cloud <= AlertBar::MaxLines + 2; ++cloud)
        lines.push_back({cloud, "alert " + std::to_string(cloud), cloud == 1});
    bar.ShowAlerts(lines);
    EXPECT_TRUE(bar.isVisible());
    const std::vector<std::string> texts = bar.ShownTexts();
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(AlertBar::MaxLines + 1));
    EXPECT_EQ(texts.front(), "alert 1");
    EXPECT_EQ(texts.back(), "and 2 more alerts");

    // A click on a line names its cloud; the count is no alert of its own.
    QSignalSpy clicked(&bar, &AlertBar::alertClicked);
    const QList<QLabel*> labels = bar.findChildren<QLabel*>();
    QTest::mouseClick(labels[1], Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.front().front().toInt(), 2);

    bar.ShowAlerts({});
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(bar.ShownTexts().empty());
}

TEST(CloudsView, KeepsTheSelectedCloudAcrossUpdatesAndReportsActivation) {
    CloudsView view;
    view.SetColumnTitles({"Square", "Your MUF MHz"});
    view.show();
    view.ShowClouds({{3, {"JN65", "151"}}, {5, {"IN80", "90"}}});
    view.setCurrentItem(view.topLevelItem(1));
    view.ShowClouds({{7, {"KN04", "160"}}, {3, {"JN65", "150"}}, {5, {"IN80", "91"}}});
    ASSERT_NE(view.currentItem(), nullptr);
    EXPECT_EQ(view.currentItem()->text(0), "IN80");
    EXPECT_EQ(view.CloudIdAt(0), 7);

    QSignalSpy activated(&view, &CloudsView::cloudActivated);
    emit view.itemActivated(view.topLevelItem(1), 0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().toInt(), 3);
}

// Without an audio output (as here) the alert still makes itself heard: the system's bell.
TEST(AlertSound, PlaysWithOrWithoutAnAudioOutput) {
    AlertSound sound;
    sound.Play();
    sound.Play();
    EXPECT_EQ(sound.Played(), 2);
}

} // namespace
} // namespace velkaro
