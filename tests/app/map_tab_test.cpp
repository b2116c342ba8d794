#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "tests/support/cluster_lines.h"

// The map tab: the paths of the spots the program shows, around the own station.
namespace velkaro::testing {
namespace {

class MapTabTest : public ProgramTest {
protected:
    QString RecordedFile(const std::string& name, const std::string& lines) {
        const QString path = dir.filePath(QString::fromStdString(name));
        WriteBytes(path.toStdString(), lines);
        return path;
    }
    const MapScene& Scene() { return Window().Map().Scene(); }
    std::vector<std::string> DXCalls() {
        std::vector<std::string> calls;
        for (const MapPath& path : Scene().Paths)
            calls.push_back(path.DXCall);
        return calls;
    }
};

TEST_F(MapTabTest, ShowsThePathsOfTheShownSpotsWhileInView) {
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO62QM"));
    chosenFile = RecordedFile(
        "first.txt", ClusterSpot("QX1AA", 50313.0, "QZ2BB", "JN58KH<ES>IM78AB", "1246Z") + "\r\n" +
                         ClusterSpot("QX3CC", 144300.0, "QZ4DD", "JO62 KP20 ms 26 pings", "1247Z") + "\r\n" +
                         ClusterSpot("QX5EE", 50150.0, "QZ6FF", "JN11CK<ES>IO91VL 55", "1252Z") + "\r\n");
    ASSERT_TRUE(Start({"/FILE"}));
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));

    // Drawn when the tab comes into view: the Es paths, oldest first; the meteor scatter
    // spot has none.
    Window().Tabs().setCurrentIndex(MapTab);
    EXPECT_EQ(DXCalls(), (std::vector<std::string>{"QZ2BB", "QZ6FF"}));
    EXPECT_EQ(Scene().OwnLocator, "JO62QM");

    // Out of view a new replay leaves the map as it was until it is looked at again.
    Window().Tabs().setCurrentIndex(0);
    chosenFile = RecordedFile("second.txt",
                              ClusterSpot("QX7GG", 50200.0, "QZ8HH", "JO40AA<ES>IN52PE", "1301Z") + "\r\n");
    program->Console().LoadDebugFileButton().click();
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_EQ(DXCalls().size(), 2u);
    Window().Tabs().setCurrentIndex(MapTab);
    EXPECT_EQ(DXCalls(), (std::vector<std::string>{"QZ8HH"}));

    // In view, a new own station moves the centre soon after the setup is saved, and the
    // node's spots that follow come onto the map.
    Window().SetupAction().trigger();
    Dialog().LocatorField().selectAll();
    QTest::keyClicks(&Dialog().LocatorField(), "IO91");
    Dialog().SaveButton().click();
    ASSERT_EQ(program->Mode(), SourceMode::Telnet);
    ASSERT_TRUE(WaitFor([&] { return Scene().OwnLocator == "IO91" && Scene().Paths.empty(); }));
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    node.Send(ClusterSpot("QX9JJ", 50110.0, "QZ1KK", "JN03<ES>JN85", "1310Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return DXCalls() == std::vector<std::string>{"QZ1KK"}; }));
}

} // namespace
} // namespace velkaro::testing
