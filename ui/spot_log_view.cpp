#include "ui/spot_log_view.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextLayout>

#include "display/spot_lines.h"
#include "ui/widget_look.h"

namespace velkaro {

namespace {

constexpr int Margin = 4;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The strip above the text that holds the column titles; the view paints it.
class HeadingBar : public QWidget {
public:
    HeadingBar(QWidget* parent, std::function<void(QWidget&)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        setObjectName("columnHeading");
    }

protected:
    void paintEvent(QPaintEvent*) override { paint_(*this); }

private:
    std::function<void(QWidget&)> paint_;
};

} // namespace

SpotLogView::SpotLogView(SpotLog& log, int tab, QWidget* parent)
    : QAbstractScrollArea(parent), log_(log), tab_(tab),
      headingBar_(new HeadingBar(this, [this](QWidget& bar) { PaintHeading(bar); })) {
    headingBar_->hide();
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette palette = viewport()->palette();
    // The spot colours are chosen for a white ground, whatever the desktop's theme.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    sync_.setSingleShot(true);
    connect(&sync_, &QTimer::timeout, this, [this] {
        SyncScrollBars();
        viewport()->update();
    });
    sincePaint_.start();
    log.AddListener([view = QPointer<SpotLogView>(this)](const SpotLog::Change& change) {
        if (view) view->LogChanged(change);
    });
    SyncScrollBars();
}

SpotLogView::~SpotLogView() = default;

void SpotLogView::SetPointSize(int points) {
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
    widestPixels_ = 0;
    layouts_.clear();
    PlaceHeading();
    SyncScrollBars();
    viewport()->update();
}

void SpotLogView::SetHeading(const QString& heading) {
    heading_ = heading;
    PlaceHeading();
    SyncScrollBars();
}

void SpotLogView::PlaceHeading() {
    setViewportMargins(0, heading_.isEmpty() ? 0 : LineHeight() + 2 * Margin, 0, 0);
    FitHeadingBar();
    headingBar_->setVisible(!heading_.isEmpty());
    headingBar_->update();
}

// Just above the text and as wide: the scroll bars come and go.
void SpotLogView::FitHeadingBar() {
    const QRect text = viewport()->geometry();
    const int height = viewportMargins().top();
    headingBar_->setGeometry(text.left(), text.top() - height, text.width(), height);
}

bool SpotLogView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) FitHeadingBar();
    return QAbstractScrollArea::viewportEvent(event);
}

void SpotLogView::PaintHeading(QWidget& bar) const {
    QPainter painter(&bar);
    const QPalette& colours = palette();
    painter.fillRect(bar.rect(), colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(0, bar.height() - 1, bar.width(), bar.height() - 1);
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.setFont(font());
    // Over the text's columns, wherever the text has been scrolled to sideways.
    const int left = Margin - horizontalScrollBar()->value();
    painter.drawText(QPoint(left, Margin + fontMetrics().ascent()), heading_);
}

QSize SpotLogView::sizeHint() const {
    constexpr int Columns = 132;
    constexpr int Rows = 30;
    const QFontMetrics metrics = fontMetrics();
    return {Columns * metrics.horizontalAdvance(QLatin1Char('M')) + 2 * Margin + 2 * frameWidth() +
                verticalScrollBar()->sizeHint().width(),
            Rows * metrics.lineSpacing() + 2 * Margin + 2 * frameWidth() +
                (heading_.isEmpty() ? 0 : metrics.lineSpacing() + 2 * Margin)};
}

int SpotLogView::LineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int SpotLogView::VisibleRows() const {
    return std::max(1, (viewport()->height() - Margin) / LineHeight());
}

const QTextLayout& SpotLogView::LayoutOf(std::size_t row) const {
    std::unique_ptr<QTextLayout>& held = layouts_[log_.LineNumber(tab_, row)];
    if (held) return *held;
    QString text;
    QList<QTextLayout::FormatRange> colours;
    for (const Piece& piece : ShownPieces(log_.Line(tab_, row))) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(text.size());
        text += FromUtf8(piece.Text);
        range.length = static_cast<int>(text.size()) - range.start;
        range.format.setForeground(ToQColor(piece.Colour));
        colours.append(range);
    }
    held = std::make_unique<QTextLayout>(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    held->setTextOption(option);
    held->setFormats(colours);
    held->setCacheEnabled(true);
    held->beginLayout();
    QTextLine line = held->createLine();
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    held->endLayout();
    return *held;
}

QString SpotLogView::RowText(std::size_t row) const {
    return LayoutOf(row).text();
}

void SpotLogView::LogChanged(const SpotLog::Change& change) {
    const auto tab = static_cast<std::size_t>(tab_);
    if (change.Replaced) {
        topRow_ = 0;
        widestPixels_ = 0;
        layouts_.clear();
        anchor_.reset();
        cursor_.reset();
    } else {
        if (change.Added[tab] == 0 && change.Trimmed[tab] == 0) return;
        // Away from the top the reader's line stays where it is; at the top the newest shows.
        if (topRow_ > 0) topRow_ += static_cast<int>(change.Added[tab]);
    }
    topRow_ = std::min(topRow_, std::max(0, static_cast<int>(log_.LineCount(tab_)) - 1));
    // A flood shows its spots at a frame rate rather than one repaint per turn of the loop.
    if (!sync_.isActive()) sync_.start(std::max<qint64>(0, MinRepaintIntervalMs - sincePaint_.elapsed()));
}

void SpotLogView::SyncScrollBars() {
    const int wanted = topRow_;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, static_cast<int>(log_.LineCount(tab_)) - VisibleRows()));
    vertical->setPageStep(VisibleRows());
    vertical->setValue(wanted);
    topRow_ = vertical->value();
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, widestPixels_ + 2 * Margin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(charWidth);
}

void SpotLogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    SyncScrollBars();
}

void SpotLogView::scrollContentsBy(int, int) {
    topRow_ = verticalScrollBar()->value();
    viewport()->update();
    headingBar_->update();
}

void SpotLogView::paintEvent(QPaintEvent*) {
    sincePaint_.restart();
    QPainter painter(viewport());
    const int lineHeight = LineHeight();
    const int left = Margin - horizontalScrollBar()->value();
    const std::size_t count = log_.LineCount(tab_);
    const QPalette& colours = palette();
    int widestPixels = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<QTextLayout>> inView;
    for (int i = 0; i <= VisibleRows(); ++i) {
        const std::size_t row = static_cast<std::size_t>(topRow_) + static_cast<std::size_t>(i);
        if (row >= count) break;
        const QTextLayout& layout = LayoutOf(row);
        const QTextLine line = layout.lineAt(0);
        widestPixels = std::max(widestPixels, static_cast<int>(line.naturalTextWidth()));
        QList<QTextLayout::FormatRange> selection;
        if (const auto selected = SelectedColumns(row)) {
            QTextLayout::FormatRange range;
            range.start = selected->first;
            range.length =
                (selected->second < 0 ? static_cast<int>(layout.text().size()) : selected->second) -
                selected->first;
            range.format.setBackground(colours.color(QPalette::Highlight));
            range.format.setForeground(colours.color(QPalette::HighlightedText));
            selection.append(range);
        }
        layout.draw(&painter, QPointF(left, Margin + i * lineHeight), selection);
        const std::uint64_t number = log_.LineNumber(tab_, row);
        inView[number] = std::move(layouts_[number]);
    }
    // Only the lines in view stay laid out.
    layouts_ = std::move(inView);
    // The lines in view tell how far the text reaches; the scroll bar follows on the next turn.
    if (widestPixels > widestPixels_) {
        widestPixels_ = widestPixels;
        QTimer::singleShot(0, this, &SpotLogView::SyncScrollBars);
    }
}

std::optional<SpotLogView::Place> SpotLogView::PlaceAt(const QPoint& point) const {
    const int count = static_cast<int>(log_.LineCount(tab_));
    if (count == 0) return std::nullopt;
    const int offset = (point.y() - Margin) < 0 ? -1 : (point.y() - Margin) / LineHeight();
    const int row = std::clamp(topRow_ + offset, 0, count - 1);
    const QTextLine line = LayoutOf(static_cast<std::size_t>(row)).lineAt(0);
    const int column = line.xToCursor(point.x() - Margin + horizontalScrollBar()->value());
    return Place{log_.LineNumber(tab_, static_cast<std::size_t>(row)), column};
}

bool SpotLogView::Before(const Place& a, const Place& b) const {
    return a.Line > b.Line || (a.Line == b.Line && a.Column < b.Column);
}

std::optional<std::pair<SpotLogView::Place, SpotLogView::Place>> SpotLogView::SelectionInOrder() const {
    if (!anchor_ || !cursor_ || *anchor_ == *cursor_) return std::nullopt;
    return Before(*anchor_, *cursor_) ? std::pair{*anchor_, *cursor_} : std::pair{*cursor_, *anchor_};
}

std::optional<std::pair<int, int>> SpotLogView::SelectedColumns(std::size_t row) const {
    const auto selection = SelectionInOrder();
    if (!selection) return std::nullopt;
    const std::size_t count = log_.LineCount(tab_);
    // An end whose line has gone at the bottom lies beyond the last row.
    const auto startRow = log_.RowOf(tab_, selection->first.Line);
    const auto endRow = log_.RowOf(tab_, selection->second.Line);
    if (!startRow) return std::nullopt;
    const std::size_t lastRow = endRow.value_or(count);
    if (row < *startRow || row > lastRow) return std::nullopt;
    const int from = row == *startRow ? selection->first.Column : 0;
    const int to = endRow && row == *endRow ? selection->second.Column : -1;
    return std::pair{from, to};
}

QString SpotLogView::SelectedText() const {
    const auto selection = SelectionInOrder();
    if (!selection) return {};
    const auto startRow = log_.RowOf(tab_, selection->first.Line);
    if (!startRow) return {};
    QStringList lines;
    for (std::size_t row = *startRow; row < log_.LineCount(tab_); ++row) {
        const auto columns = SelectedColumns(row);
        if (!columns) break;
        const QString text = RowText(row);
        lines.push_back(columns->second < 0 ? text.mid(columns->first)
                                            : text.mid(columns->first, columns->second - columns->first));
    }
    return lines.join(QLatin1Char('\n'));
}

void SpotLogView::SelectAll() {
    const std::size_t count = log_.LineCount(tab_);
    if (count == 0) return;
    anchor_ = Place{log_.LineNumber(tab_, 0), 0};
    cursor_ = Place{log_.LineNumber(tab_, count - 1), static_cast<int>(RowText(count - 1).size())};
    viewport()->update();
    OfferSelection();
}

void SpotLogView::ClearSelection() {
    anchor_.reset();
    cursor_.reset();
    viewport()->update();
}

void SpotLogView::Copy() const {
    const QString text = SelectedText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// The X11 way: what is selected can be pasted with the middle button.
void SpotLogView::OfferSelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    const QString text = SelectedText();
    if (clipboard->supportsSelection() && !text.isEmpty()) clipboard->setText(text, QClipboard::Selection);
}

void SpotLogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const auto place = PlaceAt(event->position().toPoint());
    if (!place) return;
    if (!(event->modifiers() & Qt::ShiftModifier) || !anchor_) anchor_ = place;
    cursor_ = place;
    selecting_ = true;
    viewport()->update();
}

void SpotLogView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    const QPoint point = event->position().toPoint();
    // Dragging past the edge scrolls on.
    if (point.y() < 0)
        verticalScrollBar()->setValue(topRow_ - 1);
    else if (point.y() > viewport()->height())
        verticalScrollBar()->setValue(topRow_ + 1);
    cursor_ = PlaceAt(point);
    viewport()->update();
}

void SpotLogView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        OfferSelection();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void SpotLogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SelectWordAt(event->position().toPoint());
}

// A word is what stands between blanks: a call sign, a locator, a frequency.
void SpotLogView::SelectWordAt(const QPoint& point) {
    const auto place = PlaceAt(point);
    if (!place) return;
    const auto row = log_.RowOf(tab_, place->Line);
    if (!row) return;
    const QString text = RowText(*row);
    int from = std::min(place->Column, static_cast<int>(text.size()));
    int to = from;
    while (from > 0 && !text.at(from - 1).isSpace())
        --from;
    while (to < text.size() && !text.at(to).isSpace())
        ++to;
    anchor_ = Place{place->Line, from};
    cursor_ = Place{place->Line, to};
    selecting_ = false;
    viewport()->update();
    OfferSelection();
}

void SpotLogView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SpotLogView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &SpotLogView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(SelectionInOrder().has_value());
    QAction* all = menu.addAction(tr("Select &All"), this, &SpotLogView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

} // namespace velkaro
