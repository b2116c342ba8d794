#include "ui/map_view.h"

#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "map/tooltip.h"

namespace velkaro {

namespace {

constexpr double ZoomStep = 1.25; // one wheel notch or one key press
constexpr double KeyPanPx = 60;   // one arrow key press
constexpr int WheelNotch = 120;   // angle delta of one notch

bool ItemExists(const MapScene& scene, MapItem item) {
    switch (item.Kind) {
    case MapItemKind::Path:
        return item.Index < scene.Paths.size();
    case MapItemKind::Cloud:
        return item.Index < scene.Clouds.size();
    case MapItemKind::None:
        return true;
    }
    return false;
}

// A cloud is followed by its id: its place in the list moves as others come and go.
MapItem KeptSelection(const MapScene& before, MapItem selected, const MapScene& after) {
    if (selected.Kind == MapItemKind::Cloud && selected.Index < before.Clouds.size()) {
        const int id = before.Clouds[selected.Index].Id;
        for (std::size_t index = 0; index < after.Clouds.size(); ++index)
            if (after.Clouds[index].Id == id) return {MapItemKind::Cloud, index};
        return {};
    }
    return ItemExists(after, selected) ? selected : MapItem{};
}

QString WholeMHz(double mhz) {
    return mhz > 0 ? QString::number(std::lround(mhz)) : QString("-");
}

} // namespace

MapCanvas::MapCanvas(LoadedCoast coast, QWidget* parent)
    : QWidget(parent), painter_(std::move(coast.Data), std::move(coast.Notice)),
      viewport_(width(), height()) {
    setObjectName("mapCanvas");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapCanvas::SetScene(MapScene scene) {
    painter_.SetScene(std::move(scene));
    update();
}

void MapCanvas::Select(MapItem item) {
    painter_.Select(ItemExists(painter_.Scene(), item) ? item : MapItem{});
    update();
}

void MapCanvas::Home() {
    viewport_.Home();
    update();
}

QString MapCanvas::ToolTipAt(QPoint point) const {
    const MapItem item =
        painter_.ItemAt(viewport_, {static_cast<double>(point.x()), static_cast<double>(point.y())});
    return QString::fromStdString(TooltipText(painter_.Scene(), item));
}

bool MapCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.Paint(painter, viewport_);
}

void MapCanvas::resizeEvent(QResizeEvent*) {
    viewport_.Resize(width(), height());
    if (!sized_) { // the first real size: start at home
        viewport_.Home();
        sized_ = true;
    }
}

void MapCanvas::ZoomAt(double factor, QPointF anchor) {
    viewport_.ZoomBy(factor, {anchor.x(), anchor.y()});
    update();
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / static_cast<double>(WheelNotch);
    if (notches != 0) ZoomAt(std::pow(ZoomStep, notches), event->position());
    event->accept();
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomAt(ZoomStep, middle);
        break;
    case Qt::Key_Minus:
        ZoomAt(1 / ZoomStep, middle);
        break;
    case Qt::Key_Home:
    case Qt::Key_H:
        Home();
        break;
    case Qt::Key_Left:
        viewport_.PanByPixels(KeyPanPx, 0);
        update();
        break;
    case Qt::Key_Right:
        viewport_.PanByPixels(-KeyPanPx, 0);
        update();
        break;
    case Qt::Key_Up:
        viewport_.PanByPixels(0, KeyPanPx);
        update();
        break;
    case Qt::Key_Down:
        viewport_.PanByPixels(0, -KeyPanPx);
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    dragging_ = false;
    pressAt_ = lastAt_ = event->position();
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    const QPointF at = event->position();
    if (!dragging_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
        QToolTip::hideText();
    }
    if (dragging_) {
        viewport_.PanByPixels(at.x() - lastAt_.x(), at.y() - lastAt_.y());
        lastAt_ = at;
        update();
    }
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    const QPointF at = event->position();
    const MapItem item = painter_.ItemAt(viewport_, {at.x(), at.y()});
    Select(item);
    emit selectionChanged(item);
}

MapView::MapView(QWidget* parent) : MapView(LoadCoastlines(), parent) {}

MapView::MapView(LoadedCoast coast, QWidget* parent) : QWidget(parent) {
    setObjectName("mapView");
    canvas_ = new MapCanvas(std::move(coast));

    details_ = new QLabel(tr("Click a path or a cloud to list its spots."));
    details_->setObjectName("mapDetails");
    details_->setTextFormat(Qt::PlainText);
    details_->setWordWrap(true);
    details_->setMargin(4);

    spotList_ = new QTreeWidget;
    spotList_->setObjectName("mapSpots");
    spotList_->setHeaderLabels(
        {tr("Time"), tr("Spotter"), tr("DX"), tr("MHz"), tr("Locators"), tr("MUF"), tr("FOT")});
    spotList_->setRootIsDecorated(false);
    spotList_->setUniformRowHeights(true);
    spotList_->setAlternatingRowColors(true);
    spotList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(details_);
    sideLayout->addWidget(spotList_, 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(canvas_);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setCollapsible(0, false);
    splitter->setSizes({900, 380});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(canvas_, &MapCanvas::selectionChanged, this, [this](MapItem item) {
        ShowSelection();
        emit selectionChanged(item);
    });
}

void MapView::SetScene(MapScene scene) {
    scene.Selected = KeptSelection(canvas_->Scene(), canvas_->Selection(), scene);
    canvas_->SetScene(std::move(scene));
    ShowSelection();
}

void MapView::Select(MapItem item) {
    canvas_->Select(item);
    ShowSelection();
}

void MapView::ShowSelection() {
    const MapScene& scene = canvas_->Scene();
    const MapItem item = scene.Selected;
    spotList_->clear();
    if (item.Kind == MapItemKind::None) {
        details_->setText(tr("Click a path or a cloud to list its spots."));
        return;
    }
    details_->setText(QString::fromStdString(TooltipText(scene, item)));
    QList<QTreeWidgetItem*> rows;
    for (std::size_t index : SpotsOf(scene, item)) {
        const MapPath& path = scene.Paths[index];
        rows << new QTreeWidgetItem(
            QStringList{QString::fromStdString(path.Time), QString::fromStdString(path.SpotterCall),
                        QString::fromStdString(path.DXCall), QString::number(path.FrequencyMHz, 'f', 3),
                        QString::fromStdString(path.SpotterLocator + " " + path.DXLocator),
                        WholeMHz(path.MufMHz), WholeMHz(path.FotMHz)});
    }
    spotList_->addTopLevelItems(rows);
}

} // namespace velkaro
