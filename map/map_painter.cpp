#include "map/map_painter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

#include "map/map_style.h"
#include "map/tooltip.h"

namespace velkaro {

namespace {

namespace colours = map_colours;

constexpr double RingStepKm = 500;
constexpr int RingCount = 5;
constexpr double SimplifyPx = 1.2;            // points closer than this to the last one kept are dropped
constexpr std::size_t PiecePoints = 256;      // points per culled stretch of a long line
constexpr double SquareLinesKmPerPixel = 3.0; // squares (2° × 1°) at least about 40 px high
constexpr double SquareLabelsKmPerPixel = 1.4;
constexpr double GridStepDeg = 1.0;  // sampling of grid lines; they are curves on this map
constexpr double BaseMarginPx = 256; // how far the view may be dragged before the base is redrawn
constexpr double DotRadiusPx = 2.6;

QPointF Pixel(PlanePoint p, double kmPerPixel) {
    return {p.EastKm / kmPerPixel, -p.NorthKm / kmPerPixel};
}

QPointF ToQt(ScreenPoint p) {
    return {p.X, p.Y};
}

// The points of a line in pixels, without those that add less than SimplifyPx.
std::vector<QPointF> PixelPoints(const PlaneLine& line, double kmPerPixel) {
    std::vector<QPointF> points;
    points.reserve(line.Points.size());
    for (std::size_t i = 0; i < line.Points.size(); ++i) {
        const QPointF p = Pixel(line.Points[i], kmPerPixel);
        const bool last = i + 1 == line.Points.size();
        if (!points.empty() && !last && std::abs(p.x() - points.back().x()) < SimplifyPx &&
            std::abs(p.y() - points.back().y()) < SimplifyPx)
            continue;
        points.push_back(p);
    }
    return points;
}

template <typename Piece>
void AppendStroke(const std::vector<PlaneLine>& lines, double kmPerPixel, std::vector<Piece>& pieces) {
    for (const PlaneLine& line : lines) {
        const std::vector<QPointF> points = PixelPoints(line, kmPerPixel);
        for (std::size_t start = 0; start + 1 < points.size(); start += PiecePoints) {
            const std::size_t end = std::min(start + PiecePoints, points.size() - 1);
            QPainterPath path(points[start]);
            for (std::size_t i = start + 1; i <= end; ++i)
                path.lineTo(points[i]);
            pieces.push_back({path, path.boundingRect()});
        }
    }
}

template <typename Piece>
void AppendFill(const std::vector<PlaneLine>& lines, double kmPerPixel, std::vector<Piece>& pieces) {
    for (const PlaneLine& line : lines) {
        if (!line.Fill) continue;
        const std::vector<QPointF> points = PixelPoints(line, kmPerPixel);
        if (points.size() < 3) continue;
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
        path.closeSubpath();
        pieces.push_back({path, path.boundingRect()});
    }
}

template <typename Piece>
void FillPieces(QPainter& painter, const std::vector<Piece>& pieces, const QRectF& view,
                const QColor& colour) {
    for (const Piece& piece : pieces)
        if (piece.Bounds.intersects(view)) painter.fillPath(piece.Path, colour);
}

template <typename Piece>
void StrokePieces(QPainter& painter, const std::vector<Piece>& pieces, const QRectF& view, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const Piece& piece : pieces)
        if (piece.Bounds.intersects(view)) painter.drawPath(piece.Path);
}

GeoPolyline Meridian(double longitude, double fromLatitude, double toLatitude) {
    GeoPolyline line;
    for (double lat = fromLatitude; lat <= toLatitude + 1e-9; lat += GridStepDeg)
        line.push_back({std::min(lat, 89.999), longitude});
    return line;
}

GeoPolyline Parallel(double latitude, double fromLongitude, double toLongitude) {
    GeoPolyline line;
    for (double lon = fromLongitude; lon <= toLongitude + 1e-9; lon += GridStepDeg)
        line.push_back({latitude, lon});
    return line;
}

// The lines between the 18 × 18 fields of the Maidenhead grid (20° × 10°).
std::vector<GeoPolyline> FieldLines() {
    std::vector<GeoPolyline> lines;
    for (int lon = -180; lon < 180; lon += 20)
        lines.push_back(Meridian(lon, -90, 90));
    for (int lat = -80; lat <= 80; lat += 10)
        lines.push_back(Parallel(lat, -180, 180));
    return lines;
}

// The lines between the squares (2° × 1°) inside each field, field by field so that the
// pieces outside the view are skipped.
std::vector<GeoPolyline> SquareLines() {
    std::vector<GeoPolyline> lines;
    for (int fieldLon = -180; fieldLon < 180; fieldLon += 20)
        for (int fieldLat = -90; fieldLat < 90; fieldLat += 10) {
            for (int k = 1; k < 10; ++k) {
                lines.push_back(Meridian(fieldLon + 2 * k, fieldLat, fieldLat + 10));
                lines.push_back(Parallel(fieldLat + k, fieldLon, fieldLon + 20));
            }
        }
    return lines;
}

QFont MapFont(double pixelSize, bool bold = false) {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

// Text with a light halo, so that it reads over lines and clouds alike. The halo is the text
// itself drawn around it: glyphs come from the cache, where an outline path costs a stroke.
void HaloText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
              const QColor& colour, const QColor& halo = QColor(255, 255, 255, 235)) {
    painter.setFont(font);
    painter.setPen(halo);
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1),
                                 QPointF(-1, -1), QPointF(1, 1), QPointF(1, -1), QPointF(-1, 1)})
        painter.drawText(baseline + offset, text);
    painter.setPen(colour);
    painter.drawText(baseline, text);
}

int BandSlot(int band) {
    switch (band) {
    case 28:
        return 1;
    case 50:
        return 2;
    case 70:
        return 3;
    case 144:
        return 4;
    case 40:
        return 5;
    default:
        return 0;
    }
}

std::optional<int> BandOrNone(int band) {
    return band == 0 ? std::nullopt : std::optional<int>(band);
}

// A midpoint's dot: the band's colour in a white rim.
QImage Dot(const QColor& colour, qreal pixelRatio) {
    const int side = static_cast<int>(std::ceil((2 * DotRadiusPx + 2) * pixelRatio));
    QImage dot(side, side, QImage::Format_ARGB32_Premultiplied);
    dot.setDevicePixelRatio(pixelRatio);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 0.9));
    painter.setBrush(colour);
    const double middle = side / pixelRatio / 2;
    painter.drawEllipse(QPointF(middle, middle), DotRadiusPx, DotRadiusPx);
    return dot;
}

// The baseline that centres the text on a point.
QPointF CentredBaseline(QPointF centre, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {centre.x() - metrics.horizontalAdvance(text) / 2,
            centre.y() + (metrics.ascent() - metrics.descent()) / 2};
}

bool OnScreen(QPointF p, const MapViewport& viewport, double marginPx) {
    return p.x() >= -marginPx && p.y() >= -marginPx && p.x() <= viewport.WidthPx() + marginPx &&
           p.y() <= viewport.HeightPx() + marginPx;
}

double CloudOpacity(const MapCloud& cloud, double fadeMinutes) {
    if (!(fadeMinutes > 0)) return 1.0;
    return std::clamp(1.0 - 0.85 * cloud.AgeMinutes / fadeMinutes, 0.15, 1.0);
}

QString FieldName(int lonIndex, int latIndex) {
    return QString(QChar('A' + lonIndex)) + QChar('A' + latIndex);
}

// The longest round length (1, 2 or 5 times a power of ten) that fits in maxPx.
double ScaleBarKm(double kmPerPixel, double maxPx) {
    const double maxKm = kmPerPixel * maxPx;
    double best = 1;
    for (double power = 1; power <= 100000; power *= 10)
        for (double step : {1.0, 2.0, 5.0})
            if (step * power <= maxKm) best = step * power;
    return best;
}

void Panel(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(colours::PanelBorder, 1));
    painter.setBrush(colours::Panel);
    painter.drawRoundedRect(rect, 5, 5);
}

} // namespace

MapPainter::MapPainter(CoastData coast, std::string notice)
    : coast_(std::move(coast)), notice_(std::move(notice)), projection_(LatLon{0, 0}) {
    Reproject();
}

void MapPainter::SetScene(MapScene scene) {
    const bool moved = scene.OwnStation.Latitude != projection_.Centre().Latitude ||
                       scene.OwnStation.Longitude != projection_.Centre().Longitude;
    scene_ = std::move(scene);
    if (moved) {
        projection_ = AzimuthalProjection(scene_.OwnStation);
        Reproject();
    }
    geometry_ = ProjectScene(scene_, projection_);
}

void MapPainter::Reproject() {
    plane_ = {};
    plane_.Land = ProjectPolylines(projection_, coast_.Land, true);
    plane_.Lakes = ProjectPolylines(projection_, coast_.Lakes, true);
    plane_.Fields = ProjectPolylines(projection_, FieldLines(), false);
    pixels_ = {};
    base_ = {};
}

void MapPainter::PreparePixels(double kmPerPixel) {
    if (pixels_.KmPerPixel != kmPerPixel) {
        pixels_ = {};
        pixels_.KmPerPixel = kmPerPixel;
        AppendFill(plane_.Land, kmPerPixel, pixels_.LandFill);
        AppendFill(plane_.Lakes, kmPerPixel, pixels_.LakeFill);
        AppendStroke(plane_.Land, kmPerPixel, pixels_.Coast);
        AppendStroke(plane_.Lakes, kmPerPixel, pixels_.Coast);
        AppendStroke(plane_.Fields, kmPerPixel, pixels_.Fields);
    }
    if (kmPerPixel <= SquareLinesKmPerPixel && !pixels_.SquaresBuilt) {
        if (!plane_.SquaresProjected) {
            plane_.Squares = ProjectPolylines(projection_, SquareLines(), false);
            plane_.SquaresProjected = true;
        }
        AppendStroke(plane_.Squares, kmPerPixel, pixels_.Squares);
        pixels_.SquaresBuilt = true;
    }
}

void MapPainter::PrepareBase(const MapViewport& viewport, qreal pixelRatio) {
    const QPointF origin = ToQt(viewport.ToScreen({0, 0}));
    const QPointF shift = origin - base_.Origin;
    if (base_.KmPerPixel == viewport.KmPerPixel() && base_.WidthPx == viewport.WidthPx() &&
        base_.HeightPx == viewport.HeightPx() && base_.PixelRatio == pixelRatio &&
        std::abs(shift.x()) <= BaseMarginPx && std::abs(shift.y()) <= BaseMarginPx)
        return;
    base_ = {};
    base_.KmPerPixel = viewport.KmPerPixel();
    base_.WidthPx = viewport.WidthPx();
    base_.HeightPx = viewport.HeightPx();
    base_.PixelRatio = pixelRatio;
    base_.Origin = origin;
    const QSize size(static_cast<int>(std::ceil((viewport.WidthPx() + 2 * BaseMarginPx) * pixelRatio)),
                     static_cast<int>(std::ceil((viewport.HeightPx() + 2 * BaseMarginPx) * pixelRatio)));
    base_.Picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    base_.Picture.setDevicePixelRatio(pixelRatio);
    base_.Picture.fill(colours::OffGlobe);
    QPainter painter(&base_.Picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(BaseMarginPx, BaseMarginPx);
    // The cached layers live in pixel coordinates around the own station.
    const QRectF view(-origin.x() - BaseMarginPx - 2, -origin.y() - BaseMarginPx - 2,
                      viewport.WidthPx() + 2 * BaseMarginPx + 4, viewport.HeightPx() + 2 * BaseMarginPx + 4);
    PaintBackground(painter, viewport, view);
    PaintGrid(painter, viewport, view, BaseMarginPx);
    PaintRings(painter, viewport);
}

void MapPainter::Paint(QPainter& painter, const MapViewport& viewport) {
    PreparePixels(viewport.KmPerPixel());
    PrepareBase(viewport, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    painter.save();
    painter.setClipRect(QRectF(0, 0, viewport.WidthPx(), viewport.HeightPx()));
    const QPointF shift = ToQt(viewport.ToScreen({0, 0})) - base_.Origin;
    // Whole pixels: a fractional offset would send the copy through the slow, filtered path.
    painter.drawImage(QPointF(std::round(shift.x()) - BaseMarginPx, std::round(shift.y()) - BaseMarginPx),
                      base_.Picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintClouds(painter, viewport);
    PaintPaths(painter, viewport);
    PaintCloudLabels(painter, viewport); // over the paths, so that they stay readable
    PaintBeam(painter, viewport);
    PaintOwnStation(painter, viewport);
    PaintPanels(painter, viewport);
    painter.restore();
}

void MapPainter::PaintBackground(QPainter& painter, const MapViewport& viewport, const QRectF& view) {
    const QPointF origin = ToQt(viewport.ToScreen({0, 0}));
    const double rimPx = MapRimKm / viewport.KmPerPixel();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::Sea);
    painter.drawEllipse(origin, rimPx, rimPx);

    painter.save();
    painter.translate(origin);
    // The antialiased coastline drawn over it smooths the edge; filling without costs half as much.
    painter.setRenderHint(QPainter::Antialiasing, false);
    FillPieces(painter, pixels_.LandFill, view, colours::Land);
    FillPieces(painter, pixels_.LakeFill, view, colours::Sea);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen coast(colours::Coast, 1.0);
    coast.setCosmetic(true);
    StrokePieces(painter, pixels_.Coast, view, coast);
    painter.restore();
}

void MapPainter::PaintGrid(QPainter& painter, const MapViewport& viewport, const QRectF& view,
                           double marginPx) {
    const double kmPerPixel = viewport.KmPerPixel();
    const QPointF origin = ToQt(viewport.ToScreen({0, 0}));
    painter.save();
    painter.translate(origin);
    if (kmPerPixel <= SquareLinesKmPerPixel) {
        QPen squares(colours::SquareLine, 1.0);
        squares.setCosmetic(true);
        StrokePieces(painter, pixels_.Squares, view, squares);
    }
    QPen fields(colours::FieldLine, 1.0);
    fields.setCosmetic(true);
    StrokePieces(painter, pixels_.Fields, view, fields);
    painter.restore();

    // Field labels where a field is large enough on screen; square labels when zoomed in.
    const double fieldPx = 10 * 111.2 / kmPerPixel;
    if (fieldPx < 48) return;
    const QFont fieldFont = MapFont(std::clamp(fieldPx / 7, 13.0, 30.0), true);
    const QFont squareFont = MapFont(11);
    for (int lonIndex = 0; lonIndex < 18; ++lonIndex)
        for (int latIndex = 0; latIndex < 18; ++latIndex) {
            const LatLon centre{-90 + 10 * latIndex + 5.0, -180 + 20 * lonIndex + 10.0};
            if (projection_.DistanceKm(centre) > 0.75 * MapRimKm) continue;
            const QPointF at = ToQt(viewport.ToScreen(projection_.Project(centre)));
            if (!OnScreen(at, viewport, fieldPx + marginPx)) continue;
            const QString field = FieldName(lonIndex, latIndex);
            if (OnScreen(at, viewport, marginPx)) {
                painter.setPen(colours::FieldLabel);
                painter.setFont(fieldFont);
                painter.drawText(CentredBaseline(at, field, fieldFont), field);
            }
            if (kmPerPixel > SquareLabelsKmPerPixel) continue;
            for (int lonDigit = 0; lonDigit < 10; ++lonDigit)
                for (int latDigit = 0; latDigit < 10; ++latDigit) {
                    const LatLon square{centre.Latitude - 5 + latDigit + 0.5,
                                        centre.Longitude - 10 + 2 * lonDigit + 1.0};
                    const QPointF squareAt = ToQt(viewport.ToScreen(projection_.Project(square)));
                    if (!OnScreen(squareAt, viewport, marginPx)) continue;
                    const QString name = field + QString::number(lonDigit) + QString::number(latDigit);
                    painter.setFont(squareFont);
                    painter.setPen(colours::FieldLabel);
                    painter.drawText(CentredBaseline(squareAt, name, squareFont), name);
                }
        }
}

void MapPainter::PaintRings(QPainter& painter, const MapViewport& viewport) {
    const double kmPerPixel = viewport.KmPerPixel();
    const QPointF origin = ToQt(viewport.ToScreen({0, 0}));
    const QFont font = MapFont(11);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= RingCount; ++ring) {
        const double km = RingStepKm * ring;
        const double radiusPx = km / kmPerPixel;
        if (radiusPx < 12) continue;
        QPen pen(colours::Ring, ring == RingCount ? 1.3 : 1.0);
        if (ring % 2 == 1 && ring != RingCount) pen.setDashPattern({6, 4});
        painter.setPen(pen);
        painter.drawEllipse(origin, radiusPx, radiusPx);
        // Labels need room between the rings; from afar only the outer ring keeps its label.
        if (RingStepKm / kmPerPixel < 24 && ring != RingCount) continue;
        const QString label = QString("%1 km").arg(QLocale(QLocale::English).toString(static_cast<int>(km)));
        HaloText(painter, CentredBaseline(origin + QPointF(0, -radiusPx), label, font), label, font,
                 colours::Text);
    }

    // Beam headings around the outer ring: a tick every 10°, a label every 30°.
    const double outerPx = RingStepKm * RingCount / kmPerPixel;
    if (outerPx < 60) return;
    const QFont headingFont = MapFont(11, true);
    painter.setPen(QPen(colours::Ring, 1.0));
    for (int bearing = 0; bearing < 360; bearing += 10) {
        const double a = bearing * RadPerDeg;
        const QPointF direction(std::sin(a), -std::cos(a));
        const double tick = bearing % 30 == 0 ? 9 : 5;
        painter.drawLine(origin + direction * outerPx, origin + direction * (outerPx + tick));
        if (bearing % 30 == 0 && bearing != 0) {
            const QString label = QString("%1\u00B0").arg(bearing);
            HaloText(painter, CentredBaseline(origin + direction * (outerPx + 19), label, headingFont), label,
                     headingFont, colours::Text);
        }
    }
    HaloText(painter, CentredBaseline(origin + QPointF(0, -outerPx - 19), "N", headingFont), "N", headingFont,
             colours::Text);
}

void MapPainter::PaintClouds(QPainter& painter, const MapViewport& viewport) {
    // The older the cloud the fainter, and the faintest first, so fresh clouds stay on top.
    std::vector<std::size_t> order(scene_.Clouds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return scene_.Clouds[a].AgeMinutes > scene_.Clouds[b].AgeMinutes;
    });
    for (std::size_t index : order) {
        const MapCloud& cloud = scene_.Clouds[index];
        const double opacity = CloudOpacity(cloud, scene_.FadeMinutes);
        QPolygonF outline;
        for (const PlanePoint& p : geometry_.CloudOutlines[index])
            outline << ToQt(viewport.ToScreen(p));
        const QColor colour = MufColour(cloud.MufMHz);
        QColor fill = colour;
        fill.setAlphaF(static_cast<float>(0.42 * opacity));
        QColor edge = colour.darker(125);
        edge.setAlphaF(static_cast<float>(0.9 * opacity));
        // Filled without antialiasing under an antialiased one-pixel edge: the edge hides the
        // steps, and wider or smoothed drawing costs several times as much.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(outline);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(edge, 1.0));
        painter.drawPolygon(outline);
        if (scene_.Selected == MapItem{MapItemKind::Cloud, index}) {
            painter.setPen(QPen(colours::Text, 2.5));
            painter.drawPolygon(outline);
        }
    }
}

void MapPainter::PaintCloudLabels(QPainter& painter, const MapViewport& viewport) {
    const QFont font = MapFont(11, true);
    for (std::size_t index = 0; index < scene_.Clouds.size(); ++index) {
        const MapCloud& cloud = scene_.Clouds[index];
        QPolygonF outline;
        for (const PlanePoint& p : geometry_.CloudOutlines[index])
            outline << ToQt(viewport.ToScreen(p));
        if (outline.boundingRect().width() < 44 || cloud.Locator.empty()) continue;
        const QString label = QString::fromStdString(cloud.Locator);
        const QPointF centre = ToQt(viewport.ToScreen(geometry_.CloudCentres[index]));
        QColor text = colours::Text;
        text.setAlphaF(static_cast<float>(CloudOpacity(cloud, scene_.FadeMinutes)));
        HaloText(painter, CentredBaseline(centre, label, font), label, font, text);
    }
}

void MapPainter::PaintPaths(QPainter& painter, const MapViewport& viewport) {
    // Grouped by band and line style, so the pen changes a handful of times.
    struct Style {
        int Band;
        bool Dashed;
        bool operator<(const Style& o) const { return Band != o.Band ? Band < o.Band : Dashed < o.Dashed; }
    };
    std::map<Style, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < scene_.Paths.size(); ++i) {
        const MapPath& path = scene_.Paths[i];
        groups[{BandOf(path.FrequencyMHz).value_or(0), path.DoubleHop}].push_back(i);
    }
    painter.setBrush(Qt::NoBrush);
    std::vector<QPointF> points;
    for (const auto& [style, members] : groups) {
        QColor colour = BandColour(BandOrNone(style.Band));
        colour.setAlpha(210);
        // One pixel wide: the rasteriser draws such lines directly, wider ones through its stroker
        // at many times the cost.
        QPen pen(colour, 1.0);
        if (style.Dashed) pen.setDashPattern({5, 3});
        painter.setPen(pen);
        for (std::size_t i : members)
            for (const PlaneLine& piece : geometry_.PathLines[i]) {
                points.clear();
                for (const PlanePoint& p : piece.Points)
                    points.push_back(ToQt(viewport.ToScreen(p)));
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
            }
    }
    const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const auto& [style, members] : groups) {
        if (style.Dashed) continue; // a double hop has no one reflection point
        QImage& dot = dotCache_[BandSlot(style.Band)];
        if (dot.isNull() || dot.devicePixelRatio() != pixelRatio)
            dot = Dot(BandColour(BandOrNone(style.Band)), pixelRatio);
        const QPointF corner(DotRadiusPx + 1, DotRadiusPx + 1);
        for (std::size_t i : members)
            painter.drawImage(ToQt(viewport.ToScreen(geometry_.Midpoints[i])) - corner, dot);
    }

    const MapItem& selected = scene_.Selected;
    if (selected.Kind == MapItemKind::Path && selected.Index < scene_.Paths.size()) {
        QPainterPath line;
        for (const PlaneLine& piece : geometry_.PathLines[selected.Index]) {
            line.moveTo(ToQt(viewport.ToScreen(piece.Points.front())));
            for (std::size_t k = 1; k < piece.Points.size(); ++k)
                line.lineTo(ToQt(viewport.ToScreen(piece.Points[k])));
        }
        const MapPath& path = scene_.Paths[selected.Index];
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 5.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(line);
        painter.setPen(QPen(BandColour(BandOf(path.FrequencyMHz)), 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(line);
        const QFont font = MapFont(11, true);
        const QPointF spotter = ToQt(viewport.ToScreen(projection_.Project(path.Spotter)));
        const QPointF dx = ToQt(viewport.ToScreen(projection_.Project(path.DX)));
        HaloText(painter, spotter + QPointF(6, -6), QString::fromStdString(path.SpotterCall), font,
                 colours::Text);
        HaloText(painter, dx + QPointF(6, -6), QString::fromStdString(path.DXCall), font, colours::Text);
    }
}

void MapPainter::PaintBeam(QPainter& painter, const MapViewport& viewport) {
    const std::optional<MapBeam> beam = BeamOf(scene_);
    if (!beam) return;
    // On this map the own hop's far point lies on the straight line, twice as far out.
    const PlanePoint target = projection_.Project(beam->Target);
    const QPointF own = ToQt(viewport.ToScreen({0, 0}));
    const QPointF at = ToQt(viewport.ToScreen(target));
    const QPointF far = ToQt(viewport.ToScreen({2 * target.EastKm, 2 * target.NorthKm}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(own, at);
    painter.setPen(QPen(colours::Beam, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(own, at);
    QPen onward(colours::Beam, 1.8);
    onward.setDashPattern({4, 3});
    painter.setPen(onward);
    painter.drawLine(at, far);
    painter.setPen(QPen(colours::Beam, 1.8));
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(far, 4.5, 4.5);

    const QFont font = MapFont(12, true);
    if (!beam->FarLocator.empty())
        HaloText(painter, far + QPointF(8, 4), QString::fromStdString(beam->FarLocator), font, colours::Beam);
    const double length = std::hypot(at.x() - own.x(), at.y() - own.y());
    if (length > 1) {
        const QPointF unit = (at - own) / length;
        const QString heading =
            QString("%1\u00B0")
                .arg(static_cast<int>(std::lround(projection_.BearingDeg(beam->Target))) % 360);
        // Part way out and to the side, clear of the own station's own label.
        const QPointF labelAt =
            own + unit * std::max(std::min(90.0, length * 0.55), 30.0) + QPointF(-unit.y(), unit.x()) * 13;
        HaloText(painter, CentredBaseline(labelAt, heading, font), heading, font, colours::Beam);
    }
}

void MapPainter::PaintOwnStation(QPainter& painter, const MapViewport& viewport) {
    const QPointF own = ToQt(viewport.ToScreen({0, 0}));
    painter.setPen(QPen(QColor(255, 255, 255), 2.0));
    painter.setBrush(colours::OwnStation);
    painter.drawEllipse(own, 6.0, 6.0);
    painter.setPen(QPen(colours::Text, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(own, 7.5, 7.5);
    if (!scene_.OwnLocator.empty())
        HaloText(painter, own + QPointF(11, 15), QString::fromStdString(scene_.OwnLocator), MapFont(12, true),
                 colours::Text);
}

void MapPainter::PaintPanels(QPainter& painter, const MapViewport& viewport) {
    const double width = viewport.WidthPx();
    const double height = viewport.HeightPx();
    const QFont font = MapFont(12);
    const QFont bold = MapFont(12, true);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    // Header: where the map is centred and what it holds; the notice below it.
    const QString header = QString("%1   %2 Es paths, %3 clouds")
                               .arg(QString::fromStdString(scene_.OwnLocator))
                               .arg(scene_.Paths.size())
                               .arg(scene_.Clouds.size());
    const QString notice = QString::fromStdString(notice_);
    const double headerWidth = std::max(QFontMetricsF(bold).horizontalAdvance(header),
                                        notice.isEmpty() ? 0.0 : metrics.horizontalAdvance(notice));
    Panel(painter, QRectF(8, 8, headerWidth + 16, line * (notice.isEmpty() ? 1 : 2) + 10));
    painter.setFont(bold);
    painter.setPen(colours::Text);
    painter.drawText(QPointF(16, 13 + metrics.ascent()), header);
    if (!notice.isEmpty()) {
        painter.setFont(font);
        painter.setPen(QColor(150, 30, 20));
        painter.drawText(QPointF(16, 13 + line + metrics.ascent()), notice);
    }

    // Legend: the MUF scale of the clouds and the colours of the bands.
    const double barWidth = 210;
    const struct {
        std::optional<int> Band;
        const char* Name;
    } bands[] = {{28, "10 m"}, {40, "8 m"}, {50, "6 m"}, {70, "4 m"}, {144, "2 m"}};
    double bandsWidth = 12 + 4;
    for (const auto& band : bands)
        bandsWidth += 17 + metrics.horizontalAdvance(band.Name) + 8;
    const double legendWidth = std::max(barWidth + 28, bandsWidth);
    const double legendHeight = line * 4 + 36;
    const QRectF legend(8, height - legendHeight - 8, legendWidth, legendHeight);
    if (legend.top() > line * 2 + 24) {
        Panel(painter, legend);
        painter.setFont(bold);
        painter.setPen(colours::Text);
        painter.drawText(QPointF(legend.left() + 10, legend.top() + 6 + metrics.ascent()), "Cloud MUF (MHz)");
        const QRectF bar(legend.left() + 14, legend.top() + line + 10, barWidth, 10);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        for (int i = 0; i <= 24; ++i) {
            const double t = i / 24.0;
            gradient.setColorAt(t, MufColour(MufScaleLowMHz * std::pow(MufScaleHighMHz / MufScaleLowMHz, t)));
        }
        painter.setPen(QPen(colours::PanelBorder, 1));
        painter.setBrush(gradient);
        painter.drawRect(bar);
        painter.setFont(MapFont(10));
        painter.setPen(colours::Text);
        for (int mhz : {28, 50, 70, 144, 200}) {
            const double x = bar.left() + MufScalePosition(mhz) * bar.width();
            painter.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 3));
            const QString label = QString::number(mhz);
            painter.drawText(
                QPointF(x - QFontMetricsF(MapFont(10)).horizontalAdvance(label) / 2, bar.bottom() + 14),
                label);
        }
        const double bandsTop = bar.bottom() + 22;
        painter.setFont(font);
        double x = legend.left() + 12;
        for (const auto& band : bands) {
            const double y = bandsTop + line / 2;
            painter.setPen(QPen(BandColour(band.Band), 2.5));
            painter.drawLine(QPointF(x, y), QPointF(x + 14, y));
            painter.setPen(colours::Text);
            painter.drawText(QPointF(x + 17, bandsTop + metrics.ascent()), band.Name);
            x += 17 + metrics.horizontalAdvance(band.Name) + 8;
        }
        const double y2 = bandsTop + line + 4;
        QPen dashed(colours::Text, 1.5);
        dashed.setDashPattern({4, 2.5});
        painter.setPen(dashed);
        painter.drawLine(QPointF(legend.left() + 12, y2 + line / 2),
                         QPointF(legend.left() + 28, y2 + line / 2));
        painter.setPen(colours::Text);
        painter.drawText(QPointF(legend.left() + 32, y2 + metrics.ascent()), "double hop");
        painter.setPen(QPen(colours::Beam, 2));
        painter.drawLine(QPointF(legend.left() + 124, y2 + line / 2),
                         QPointF(legend.left() + 140, y2 + line / 2));
        painter.setPen(colours::Text);
        painter.drawText(QPointF(legend.left() + 144, y2 + metrics.ascent()), "beam");
    }

    // Scale bar: true along every line through the own station.
    const double km = ScaleBarKm(viewport.KmPerPixel(), 140);
    const double barPx = km / viewport.KmPerPixel();
    const QString label = QString("%1 km").arg(QLocale(QLocale::English).toString(km, 'f', 0));
    const QRectF scale(width - barPx - 30, height - line - 30, barPx + 22, line + 22);
    if (scale.left() > legendWidth + 16) {
        Panel(painter, scale);
        const double y = scale.bottom() - 9;
        painter.setPen(QPen(colours::Text, 1.5));
        painter.drawLine(QPointF(scale.left() + 11, y), QPointF(scale.right() - 11, y));
        painter.drawLine(QPointF(scale.left() + 11, y - 4), QPointF(scale.left() + 11, y));
        painter.drawLine(QPointF(scale.right() - 11, y - 4), QPointF(scale.right() - 11, y));
        painter.setFont(font);
        painter.drawText(QPointF(scale.center().x() - metrics.horizontalAdvance(label) / 2,
                                 scale.top() + 4 + metrics.ascent()),
                         label);
    }
}

MapItem MapPainter::ItemAt(const MapViewport& viewport, ScreenPoint point) const {
    return velkaro::ItemAt(geometry_, viewport, point);
}

} // namespace velkaro
