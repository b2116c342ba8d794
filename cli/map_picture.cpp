#include "cli/map_picture.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "analysis/fields.h"
#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "map/coastline_files.h"
#include "map/log_paths.h"
#include "map/map_painter.h"
#include "map/spot_paths.h"

namespace velkaro {

namespace {

constexpr int MinPictureSide = 64;
constexpr int MaxPictureSide = 6000;

// "2026-06-14T12:46:05Z " at the start of a recorded line.
std::string_view WithoutArrivalTime(std::string_view line) {
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ ";
    if (line.size() < pattern.size()) return line;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = line[i];
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != pattern[i]) return line;
    }
    return line.substr(pattern.size());
}

// Qt's own remarks (such as a missing XDG_RUNTIME_DIR) are no concern of a command-line user;
// what goes wrong with the picture is reported by this program itself.
void KeepSeriousQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "velkaro-analyse: %s\n", qPrintable(message));
}

// Offscreen drawing needs a QGuiApplication; velkaro-analyse makes one only for this mode.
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

std::optional<PictureSize> ParsePictureSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            value < MinPictureSide || value > MaxPictureSide)
            return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PictureSize{*width, *height};
}

MapScene MapSceneOfLines(std::istream& in, const std::string& ownLocator, bool webColumns) {
    MapScene scene = SceneAround(ownLocator);
    SpotAnalyser analyser(webColumns ? WebColumns : TelnetColumns, ownLocator);
    std::string line;
    while (std::getline(in, line)) {
        if (line.ends_with('\r')) line.pop_back();
        const std::string decoded = DecodeBytes(WithoutArrivalTime(line));
        if (webColumns) {
            if (!analyser.AnalyseSpotLine(DecodeWebLine(TrimSpaces(decoded)))) continue;
        } else {
            const std::string chunk = RemoveBellPairs(decoded);
            if (!IsTelnetSpotLine(chunk) || !analyser.AnalyseSpotLine(PrepareLiveLine(chunk))) continue;
        }
        if (auto path = MapPathOf(analyser.CurrentSpot(), ownLocator))
            scene.Paths.push_back(std::move(*path));
    }
    // The Es engine's clouds (scene.Clouds, scene.AlertingCloud) join the picture here once the
    // engine is wired into velkaro-analyse; until then the picture shows the paths alone.
    return scene;
}

int WriteMapPicture(const MapPictureRequest& request, std::istream& in, std::ostream& err) {
    const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
    MapScene scene = MapSceneOfLines(in, request.OwnLocator, request.WebColumns);
    if (in.bad()) {
        err << "velkaro-analyse: cannot read '" << request.InputName << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    LoadedCoast coast = LoadCoastlines();
    if (!coast.Notice.empty()) err << "velkaro-analyse: " << coast.Notice << "\n";
    MapPainter painter(std::move(coast.Data), std::move(coast.Notice));
    painter.SetScene(std::move(scene));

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
