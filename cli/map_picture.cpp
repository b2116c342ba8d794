#include "cli/map_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "cli/events_mode.h"
#include "map/coastline_files.h"
#include "map/engine_clouds.h"
#include "map/log_paths.h"
#include "map/map_painter.h"
#include "map/spot_paths.h"

namespace velkaro {

namespace {

// Qt's own remarks (such as a missing XDG_RUNTIME_DIR) are no concern of a command-line user;
// what goes wrong with the picture is reported by this program itself.
void KeepSeriousQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "velkaro-analyse: %s\n", qPrintable(message));
}

// Offscreen drawing needs a QGuiApplication; it is made only for this mode.
std::unique_ptr<QGuiApplication> MakeGuiApplication() {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepSeriousQtMessages);
    static int argc = 1;
    static char name[] = "velkaro-analyse";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

std::optional<MapScene> MapSceneOfLines(std::istream& in, const MapPictureRequest& request,
                                        std::ostream& err) {
    MapScene scene = SceneAround(request.OwnLocator);
    RecordedSpotReader reader(request.OwnLocator, request.WebColumns, request.Date);
    EsEngine engine({request.OwnLocator, request.Window, request.AlertBandsMHz});
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (line.ends_with('\r')) line.pop_back();
        const RecordedSpotReader::Result read = reader.Read(line);
        if (read.BadArrivalTime) {
            ReportBadArrivalTime(number, line, err);
            return std::nullopt;
        }
        if (!read.Spot) continue;
        engine.Feed(*read.Spot);
        if (auto path = MapPathOf(reader.CurrentSpot(), request.OwnLocator)) {
            path->Arrival = read.Spot->ArrivalTime;
            scene.Paths.push_back(std::move(*path));
        }
    }
    // The clouds as they stand at the end of the input: the engine's Finish would let them go.
    scene.Clouds = MapCloudsOf(engine, scene.Paths, engine.Now());
    scene.AlertingCloud = AlertingCloudOf(engine, scene.Clouds);
    scene.FadeMinutes = std::chrono::duration<double, std::ratio<60>>(engine.Settings().Window).count();
    return scene;
}

int WriteMapPicture(const MapPictureRequest& request, std::istream& in, std::ostream& err) {
    const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
    std::optional<MapScene> scene = MapSceneOfLines(in, request, err);
    if (!scene) return 2;
    if (in.bad()) {
        err << "velkaro-analyse: cannot read '" << request.InputName << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    LoadedCoast coast = LoadCoastlines();
    if (!coast.Notice.empty()) err << "velkaro-analyse: " << coast.Notice << "\n";
    MapPainter painter(std::move(coast.Data), std::move(coast.Notice));
    painter.SetScene(std::move(*scene));

    QImage image(request.Size.WidthPx, request.Size.HeightPx, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter qp(&image);
        painter.Paint(qp, MapViewport(request.Size.WidthPx, request.Size.HeightPx));
    }
    if (!image.save(QString::fromStdString(request.PngFile), "PNG")) {
        err << "velkaro-analyse: cannot write the picture '" << request.PngFile << "'\n";
        return 1;
    }
    return 0;
}

} // namespace velkaro
