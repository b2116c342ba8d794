#include "cli/map_picture.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "analysis/arrival_time.h"
#include "analysis/geometry.h"
#include "analysis/locator.h"
#include "map/map_style.h"
#include "map/projection.h"
#include "map/viewport.h"
#include "propagation/earth.h"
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

MapPictureRequest RequestFor(const std::string& locator, std::vector<int> alertBands = {50, 70, 144}) {
    MapPictureRequest request;
    request.OwnLocator = locator;
    request.Date = std::chrono::sys_days(std::chrono::year(2026) / 6 / 14);
    request.AlertBandsMHz = std::move(alertBands);
    return request;
}

TEST(MapSceneOfLines, TakesTheEsPathsOfTheSpotsAndSkipsArrivalTimes) {
    std::istringstream in(Opening);
    std::ostringstream err;
    const std::optional<MapScene> scene = MapSceneOfLines(in, RequestFor("JO40AA"), err);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->OwnLocator, "JO40AA");
    EXPECT_NEAR(scene->OwnStation.Latitude, 50.0208, 1e-3);
    ASSERT_EQ(scene->Paths.size(), 3U);
    EXPECT_EQ(scene->Paths[0].SpotterCall, "DL1ABC");
    EXPECT_EQ(scene->Paths[1].SpotterCall, "F5XYZ");
    EXPECT_EQ(scene->Paths[1].SpotterLocator, "JN03LL");
    EXPECT_EQ(scene->Paths[2].DXCall, "I5ABC");
    // Each path arrived at its recorded time, else at its own HHMMZ on the day given.
    EXPECT_EQ(FormatArrivalTime(scene->Paths[0].Arrival), "2026-06-14T12:46:00Z");
    EXPECT_EQ(FormatArrivalTime(scene->Paths[1].Arrival), "2026-06-14T12:47:05Z");
    EXPECT_TRUE(err.str().empty()) << err.str();
}

// Four spots on 6 m whose midpoints lie 40 km around centre, the last at 1240Z; the paths run
// across the line from the own station, so that neither they nor their dots cover the centre
// or the beam.
std::string CloudLines(LatLon own, LatLon centre) {
    const double towardsOwn = InitialBearing(centre, own);
    const struct {
        const char* Spotter;
        const char* DX;
        double KHz;
        double LengthKm;
        int Minute;
    } spots[] = {{"DL1AA", "EA1AA", 50110, 1100, 31},
                 {"OE1BB", "EA3BB", 50150, 1000, 34},
                 {"HB9CC", "CT1CC", 50313, 1200, 37},
                 {"F1DD", "YU1DD", 50125, 900, 40}};
    std::string lines;
    for (int i = 0; i < 4; ++i) {
        const double bearing = towardsOwn + 90.0 * i;
        const LatLon midpoint = DestinationPoint(centre, bearing, 40);
        const LatLon a = DestinationPoint(midpoint, bearing + 90, spots[i].LengthKm / 2);
        const LatLon b = DestinationPoint(midpoint, bearing - 90, spots[i].LengthKm / 2);
        const std::string comment = GridLocator(a) + " es " + GridLocator(b);
        char line[160];
        std::snprintf(line, sizeof line, "DX de %-9s%9.1f  %-13s%-31s12%02dZ\n",
                      (std::string(spots[i].Spotter) + ":").c_str(), spots[i].KHz, spots[i].DX,
                      comment.c_str(), spots[i].Minute);
        lines += line;
    }
    return lines;
}

const LatLon OwnAt = LocatorToLatLon("JO40AA").Centre;
const LatLon CloudAt{46.0, 15.0}; // about 700 km south-east of JO40AA, clear of rings and grid

TEST(MapSceneOfLines, HoldsTheEnginesCloudsAtTheEndOfTheInputWithTheAlertingOne) {
    const std::string lines = CloudLines(OwnAt, CloudAt);
    std::istringstream in(lines);
    std::ostringstream err;
    const std::optional<MapScene> scene = MapSceneOfLines(in, RequestFor("JO40AA"), err);
    ASSERT_TRUE(scene) << err.str();
    ASSERT_EQ(scene->Paths.size(), 4U) << lines;
    ASSERT_EQ(scene->Clouds.size(), 1U) << lines;
    const MapCloud& cloud = scene->Clouds[0];
    EXPECT_LT(DistanceKm(cloud.Centre, CloudAt), 10);
    EXPECT_EQ(cloud.PathIndices, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(cloud.LastSeen, "12:40Z");
    EXPECT_EQ(cloud.AgeMinutes, 0);
    EXPECT_EQ(scene->AlertingCloud, std::optional<std::size_t>(0));
    EXPECT_EQ(scene->FadeMinutes, 15);

    // 2 m is out of its reach: nothing alerts.
    std::istringstream again(lines);
    const std::optional<MapScene> only2m = MapSceneOfLines(again, RequestFor("JO40AA", {144}), err);
    ASSERT_TRUE(only2m);
    EXPECT_EQ(only2m->Clouds.size(), 1U);
    EXPECT_FALSE(only2m->AlertingCloud);
}

TEST(MapSceneOfLines, EndsAtALineWithABadArrivalTime) {
    std::istringstream in(CloudLines(OwnAt, CloudAt) + "2026-06-14T25:00:00Z DX de X\n");
    std::ostringstream err;
    EXPECT_FALSE(MapSceneOfLines(in, RequestFor("JO40AA"), err));
    EXPECT_NE(err.str().find("line 5: "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("is not an arrival time"), std::string::npos) << err.str();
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

QPoint PixelOf(LatLon point, QSize size) {
    const ScreenPoint at =
        MapViewport(size.width(), size.height()).ToScreen(AzimuthalProjection(OwnAt).Project(point));
    return {static_cast<int>(std::lround(at.X)), static_cast<int>(std::lround(at.Y))};
}

int ColourDistance(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The cloud's disc is its MUF colour laid over the map; the beam runs from the own station to
// its centre when it alerts.
TEST(MapPicture, DrawsTheCloudInItsMufColourAndTheBeamToTheAlertingOne) {
    QTemporaryDir folder;
    const QByteArray lines(CloudLines(OwnAt, CloudAt).c_str());
    std::istringstream in(lines.toStdString());
    std::ostringstream err;
    const std::optional<MapScene> scene = MapSceneOfLines(in, RequestFor("JO40AA"), err);
    ASSERT_TRUE(scene && scene->Clouds.size() == 1) << err.str();
    const MapCloud& cloud = scene->Clouds[0];

    const QString empty = folder.filePath("empty.png");
    const QString quiet = folder.filePath("quiet.png");
    const QString alerting = folder.filePath("alerting.png");
    const QStringList common{"--locator", "JO40AA", "--size", "800x600", "--date", "2026-06-14"};
    EXPECT_EQ(Analyse(QStringList{"--map", empty} + common + QStringList{"-"}).Status, 0);
    const Outcome quietRun =
        Analyse(QStringList{"--map", quiet, "--alert-bands", "144"} + common + QStringList{"-"}, lines);
    EXPECT_EQ(quietRun.Status, 0) << quietRun.Err;
    const Outcome alertingRun = Analyse(QStringList{"--map", alerting} + common + QStringList{"-"}, lines);
    EXPECT_EQ(alertingRun.Status, 0) << alertingRun.Err;

    const QImage background(empty);
    const QImage withCloud(quiet);
    const QImage withBeam(alerting);
    ASSERT_FALSE(background.isNull() || withCloud.isNull() || withBeam.isNull());
    const QPoint centre = PixelOf(cloud.Centre, withCloud.size());
    const QColor under = background.pixelColor(centre);
    const QColor muf = MufColour(cloud.MufMHz);
    const double alpha = 107 / 255.0; // a fresh cloud's fill
    auto mix = [alpha](int over, int base) {
        return static_cast<int>(std::lround(over * alpha + base * (1 - alpha)));
    };
    const QColor expected(mix(muf.red(), under.red()), mix(muf.green(), under.green()),
                          mix(muf.blue(), under.blue()));
    EXPECT_LE(ColourDistance(withCloud.pixelColor(centre), expected), 3)
        << withCloud.pixelColor(centre).name().toStdString() << " for " << expected.name().toStdString();

    // Half way out the beam covers the map; without an alert the map shows there.
    const QPoint own = PixelOf(OwnAt, withBeam.size());
    const QPoint halfWay = (own + centre) / 2;
    int nearest = 255;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            nearest = std::min(
                nearest, ColourDistance(withBeam.pixelColor(halfWay + QPoint(dx, dy)), map_colours::Beam));
    EXPECT_LE(nearest, 8);
    EXPECT_EQ(withCloud.pixelColor(halfWay), background.pixelColor(halfWay));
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

// velkaro-analyse draws through velkaro-map-picture beside it; without it --map fails in one line.
TEST(MapPicture, WithoutTheDrawingProgramMapEndsWithOneLineAndStatus1) {
    QTemporaryDir folder;
    const QString alone = folder.filePath("velkaro-analyse");
    ASSERT_TRUE(QFile::copy(VELKARO_ANALYSE_BINARY, alone));
    QProcess process;
    process.start(alone, {"--map", folder.filePath("x.png"), "--locator", "JO40AA", "-"});
    ASSERT_TRUE(process.waitForStarted(testing::EventGuardMs));
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(testing::EventGuardMs));
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(err, "velkaro-analyse: cannot run velkaro-map-picture, which draws the map: No such file or "
                   "directory\n");
    EXPECT_FALSE(QFile::exists(folder.filePath("x.png")));
}

} // namespace
} // namespace velkaro
