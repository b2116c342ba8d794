#include "cli/map_picture.h"

#include <algorithm>
#include <sstream>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "map/map_style.h"
#include "support/event_guard.h"

namespace velkaro {
namespace {

const std::string Opening =
    "login: \r\n"
    "DX de DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z\r\n"
    "2026-06-14T12:47:05Z DX de F5XYZ:     50110.0  9A1AA        jn03 es jn85 59+               1247Z JN03\n"
    "DX de SM5XYZ:   144370.0  OH1ABC       KP20 ms KP03 pings             1251Z\n"
    "DX de G0XYZ:     70200.0  EA5ABC       IO91 es                        1255Z IO91\n"
    "DX de OK1XYZ:   144300.0  I5ABC        JN79 es jn53 big sigs          1253Z\n";

TEST(MapSceneOfLines, TakesTheEsPathsOfTheSpotsAndSkipsArrivalTimes) {
    std::istringstream in(Opening);
    const MapScene scene = MapSceneOfLines(in, "JO40AA", false);
    EXPECT_EQ(scene.OwnLocator, "JO40AA");
    EXPECT_NEAR(scene.OwnStation.Latitude, 50.0208, 1e-3);
    ASSERT_EQ(scene.Paths.size(), 3U);
    EXPECT_EQ(scene.Paths[0].SpotterCall, "DL1ABC");
    EXPECT_EQ(scene.Paths[1].SpotterCall, "F5XYZ");
    EXPECT_EQ(scene.Paths[1].SpotterLocator, "JN03LL");
    EXPECT_EQ(scene.Paths[2].DXCall, "I5ABC");
    EXPECT_TRUE(scene.Clouds.empty());
}

TEST(ParsePictureSize, ReadsWidthByHeightWithinLimits) {
    EXPECT_EQ(ParsePictureSize("1200x900")->WidthPx, 1200);
    EXPECT_EQ(ParsePictureSize("1200x900")->HeightPx, 900);
    EXPECT_EQ(ParsePictureSize("64x6000")->HeightPx, 6000);
    for (const char* bad : {"", "x", "1200", "1200x", "x900", "1200X900", "63x900", "1200x6001", "12 00x900",
                            "-1200x900", "1200x900x2", "1e3x900"})
        EXPECT_FALSE(ParsePictureSize(bad)) << bad;
}

struct Outcome {
    int Status;
    std::string Err;
};

Outcome Analyse(const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    process.start(VELKARO_ANALYSE_BINARY, args);
    EXPECT_TRUE(process.waitForStarted(testing::EventGuardMs));
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(testing::EventGuardMs));
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

TEST(MapPicture, VelkaroAnalyseWritesAPngOfTheRequestedSize) {
    QTemporaryDir folder;
    const QString png = folder.filePath("opening.png");
    const Outcome run =
        Analyse({"--map", png, "--locator", "jo40aa", "--size", "320x240", "-"}, QByteArray(Opening.c_str()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 240);
    EXPECT_EQ(image.pixelColor(160, 120), map_colours::OwnStation); // the own station in the middle

    const QString wide = folder.filePath("wide.png");
    EXPECT_EQ(Analyse({"--locator=JO40AA", "--map=" + wide, VELKARO_EXAMPLES_DIR "/opening.txt"}).Status, 0);
    EXPECT_EQ(QImage(wide).size(), QSize(1200, 900));
}

TEST(MapPicture, BadRequestsEndWithOneLineAndStatus2Or1) {
    QTemporaryDir folder;
    const QString png = folder.filePath("x.png");
    const struct {
        QStringList Args;
        int Status;
        const char* Message;
    } cases[] = {
        {{"--map", png, "--locator", "JO40AA", "--size", "20x20"}, 2, "--size must be WIDTHxHEIGHT"},
        {{"--locator", "JO40AA", "--size", "320x240"}, 2, "--size needs --map"},
        {{"--locator", "JO40AA", "--map"}, 2, "--map needs the name of a PNG file"},
        {{"--map", png, "--locator", "XX99"}, 2, "is not a valid locator"},
        {{"--map", png, "--locator", "JO40AA", folder.filePath("missing.txt")}, 2, "cannot read"},
        {{"--map", folder.filePath("no/such/folder/x.png"), "--locator", "JO40AA", "-"},
         1,
         "cannot write the picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const Outcome run = Analyse(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    EXPECT_FALSE(QFile::exists(png));
}

} // namespace
} // namespace velkaro
