#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "tests/support/private_session_bus.h"

// The Es engine in the window: the alerts in the bar, on the desktop and from the speaker,
// the clouds list, and the choices of the setup dialog's alert group.
namespace velkaro::testing {
namespace {

using ::testing::ElementsAre;

// Three spots in six minutes whose paths meet over JN67: for JO62QM a cloud that opens 6 m,
// then 4 m, and rises fast enough for 2 m to be expected.
const std::string Opening = "DX de F8KL:      50137.0  SP2NPX       JN23NE es JO90WB 59 qsb        1230Z\r\n"
                            "DX de F0TU:      50103.0  YO2FQZ       IN98<ES>KN24XP cq cq           1233Z\r\n"
                            "DX de DL3HK:     70225.0  9A2VWY       JO30<ES>JN83CO 59 qsb          1236Z\r\n";

class EsAlertsTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        notificationBus = bus.Connect(QStringLiteral("velkaro-test-program"));
        ASSERT_TRUE(listener.Listening());
    }
    void Replay(const std::string& lines) {
        chosenFile = dir.filePath(QStringLiteral("opening.txt"));
        WriteBytes(chosenFile.toStdString(), lines);
        program->Console().LoadDebugFileButton().click();
        ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    }
    std::vector<std::string> Squares() {
        std::vector<std::string> squares;
        for (int row = 0; row < Window().Clouds().topLevelItemCount(); ++row)
            squares.push_back(Window().Clouds().topLevelItem(row)->text(0).toStdString());
        return squares;
    }
    EsAlertGroup& Group() { return Dialog().AlertGroup(); }

    PrivateSessionBus bus;
    NotificationListener listener{bus.Connect(QStringLiteral("velkaro-test-listener"))};
};

TEST_F(EsAlertsTest, AnOpeningRaisesAlertsInTheBarOnTheDesktopAndFromTheSpeaker) {
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO62QM"));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Window().Alerts().isVisible());
    Replay(Opening);

    ASSERT_TRUE(WaitFor([&] { return Window().Alerts().isVisible(); }));
    const std::vector<std::string> bar = Window().Alerts().ShownTexts();
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_TRUE(bar[0].starts_with(
        "JN67: 2 m early, 4 m and 6 m confirmed \u2013 beam 188\u00B0, elevation 7\u00B0, your MUF 97 MHz, "))
        << bar[0];
    EXPECT_THAT(Squares(), ElementsAre("JN67"));

    // One notification and one sound for each alert, as it was raised.
    EXPECT_EQ(program->Notifier().Sent(), 3);
    ASSERT_TRUE(WaitFor([&] { return listener.Received().size() == 3; }));
    EXPECT_EQ(listener.Received()[0].App, "VELKARO");
    EXPECT_EQ(listener.Received()[0].Summary, "6 m is open for you: beam 187\u00B0");
    EXPECT_EQ(listener.Received()[1].Summary, "4 m is open for you: beam 188\u00B0");
    EXPECT_TRUE(listener.Received()[1].Body.startsWith("Cloud over JN67, your MUF 97 MHz"))
        << listener.Received()[1].Body.toStdString();
    EXPECT_EQ(listener.Received()[2].Summary, "2 m may open for you: beam 188\u00B0");
    EXPECT_EQ(alertSounds, 3);

    // A click on an alert shows its cloud on the map.
    QTest::mouseClick(Window().Alerts().findChildren<QLabel*>().front(), Qt::LeftButton);
    EXPECT_EQ(Window().Tabs().currentIndex(), MapTab);
}

// A replayed spot arrives at its recorded time, or else at its own HHMMZ: the clouds are those
// of the hour the spots were made in, not of the moment of the replay.
TEST_F(EsAlertsTest, ReplayedSpotsArriveAtTheirRecordedOrOwnTimes) {
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO62QM"));
    ASSERT_TRUE(Start());
    const auto column = [&](const QString& title) {
        const QTreeWidgetItem* header = Window().Clouds().headerItem();
        for (int c = 0; c < header->columnCount(); ++c)
            if (header->text(c) == title) return c;
        return -1;
    };
    const int firstSeen = column(QStringLiteral("First seen"));
    const int lastSeen = column(QStringLiteral("Last seen"));
    ASSERT_GE(firstSeen, 0);
    ASSERT_GE(lastSeen, 0);
    const auto seen = [&] {
        const QTreeWidgetItem* row = Window().Clouds().topLevelItem(0);
        return row->text(firstSeen).toStdString() + " " + row->text(lastSeen).toStdString();
    };

    Replay(Opening);
    ASSERT_TRUE(WaitFor([&] { return Window().Clouds().topLevelItemCount() == 1; }));
    EXPECT_EQ(seen(), "12:30Z 12:36Z");

    // The recorded arrival time wins over the spot's own; the lines without one follow their
    // HHMMZ on the same day.
    Replay("2026-06-14T12:25:05Z " + Opening);
    ASSERT_TRUE(WaitFor([&] {
        return Window().Clouds().topLevelItemCount() == 1 && seen().starts_with("12:25Z");
    })) << seen();
    EXPECT_EQ(seen(), "12:25Z 12:36Z");
}

// The alert's cloud is selected on the map: the list beside it shows the cloud's spots and the
// beam points at it.
TEST_F(EsAlertsTest, AClickOnAnAlertSelectsItsCloudOnTheMap) {
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO62QM"));
    ASSERT_TRUE(Start());
    Replay(Opening);
    ASSERT_TRUE(WaitFor([&] { return Window().Alerts().isVisible(); }));

    QTest::mouseClick(Window().Alerts().findChildren<QLabel*>().front(), Qt::LeftButton);
    ASSERT_EQ(Window().Tabs().currentIndex(), MapTab);
    const MapView& map = Window().Map();
    const MapScene& scene = map.Scene();
    ASSERT_EQ(scene.Clouds.size(), 1u);
    EXPECT_EQ(scene.Clouds[0].Locator, "JN67");
    EXPECT_EQ(scene.Selected, (MapItem{MapItemKind::Cloud, 0}));
    EXPECT_EQ(scene.AlertingCloud, std::optional<std::size_t>(0));
    EXPECT_EQ(scene.FadeMinutes, 15);
    std::vector<std::string> spots;
    for (int row = 0; row < map.SpotList()->topLevelItemCount(); ++row)
        spots.push_back(map.SpotList()->topLevelItem(row)->text(2).toStdString());
    EXPECT_THAT(spots, ElementsAre("SP2NPX", "YO2FQZ", "9A2VWY"));
    EXPECT_TRUE(map.Details()->text().startsWith("Cloud ")) << map.Details()->text().toStdString();
    const std::optional<MapBeam> beam = BeamOf(scene);
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->Target.Latitude, scene.Clouds[0].Centre.Latitude);
    EXPECT_EQ(beam->Target.Longitude, scene.Clouds[0].Centre.Longitude);
    EXPECT_EQ(beam->FarLocator, scene.Clouds[0].FarLocator);
}

// Each choice is stored at once; new alert bands and a new window take effect at once, with
// the clouds of the spots shown; without notifications or sound the bar still tells.
TEST_F(EsAlertsTest, TheAlertGroupChoosesBandsWindowNotificationAndSound) {
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO62QM"));
    ASSERT_TRUE(Start());
    Window().SetupAction().trigger();
    EXPECT_EQ(Group().AlertBands(), (std::vector<int>{50, 70, 144}));
    EXPECT_EQ(Group().WindowMinutes(), 15);
    EXPECT_TRUE(Group().Notify());
    EXPECT_TRUE(Group().Sound());

    Group().NotifyBox().click();
    Group().SoundBox().click();
    Group().BandBox(70).click();
    Group().WindowField().setValue(30);
    EXPECT_NE(Settings().find("[EsAlerts]"), std::string::npos) << Settings();
    for (const char* stored :
         {"Notify=off\r\n", "Sound=off\r\n", "AlertBands=50,144\r\n", "WindowMinutes=30\r\n"})
        EXPECT_NE(Settings().find(stored), std::string::npos) << stored << "\n" << Settings();

    Replay(Opening);
    ASSERT_TRUE(WaitFor([&] { return Window().Alerts().isVisible(); }));
    const std::vector<std::string> bar = Window().Alerts().ShownTexts();
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_TRUE(bar[0].starts_with("JN67: 2 m early, 6 m confirmed \u2013")) << bar[0];
    EXPECT_EQ(program->Notifier().Sent(), 0);
    EXPECT_EQ(alertSounds, 0);

    // No bands: the clouds are still listed, nothing alerts.
    Group().BandBox(50).click();
    Group().BandBox(144).click();
    EXPECT_NE(Settings().find("AlertBands=none\r\n"), std::string::npos);
    EXPECT_FALSE(Window().Alerts().isVisible());
    EXPECT_THAT(Squares(), ElementsAre("JN67"));

    // The stored choices are read at the next start.
    program.reset();
    ASSERT_TRUE(Start());
    Window().SetupAction().trigger();
    EXPECT_TRUE(Group().AlertBands().empty());
    EXPECT_EQ(Group().WindowMinutes(), 30);
    EXPECT_FALSE(Group().Notify());
    EXPECT_FALSE(Group().Sound());
}

} // namespace
} // namespace velkaro::testing
