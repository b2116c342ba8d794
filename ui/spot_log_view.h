#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include "display/spot_log.h"

class QMenu;
class QTextLayout;

namespace velkaro {

// Responsible for showing one tab of the spot log: the lines routed to the tab, the newest
// on top, each in its coloured pieces, in a fixed-pitch font. Only the lines in view are
// painted, so a spot costs the same however many the tab holds. The reader's place is kept
// while new lines come in above it; text can be selected with the mouse and copied.
class SpotLogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // New lines are shown at most this often.
    static constexpr int MinRepaintIntervalMs = 40;

    SpotLogView(SpotLog& log, int tab, QWidget* parent = nullptr);
    ~SpotLogView() override;

    const SpotLog& Log() const { return log_; }
    int Tab() const { return tab_; }
    void SetPointSize(int points);
    // The titles over the columns, in a line of their own above the text that does not scroll
    // with it (but sideways); empty: none.
    void SetHeading(const QString& heading);
    QString Heading() const { return heading_; }

    // The row shown at the top (0: the newest line is in view).
    int TopRow() const { return topRow_; }
    // Whether lines have come that the view has yet to show.
    bool CatchingUp() const { return sync_.isActive(); }
    QString SelectedText() const;
    void SelectAll();
    void ClearSelection();
    // Puts the selected text on the clipboard.
    void Copy() const;

    // Room for a spot line with all its columns, and a screenful of them.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A place in the text: a line (by its number in the log) and a character position in it.
    struct Place {
        std::uint64_t Line = 0;
        int Column = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };

    void LogChanged(const SpotLog::Change& change);
    void SyncScrollBars();
    void PlaceHeading();
    void FitHeadingBar();
    void PaintHeading(QWidget& bar) const;
    int VisibleRows() const;
    int LineHeight() const;
    // The row laid out with its colours, kept while it is in view: a repaint lays out only
    // the lines that have come into view since.
    const QTextLayout& LayoutOf(std::size_t row) const;
    QString RowText(std::size_t row) const;
    std::optional<Place> PlaceAt(const QPoint& point) const;
    // Selection ends in reading order; none while nothing is selected.
    std::optional<std::pair<Place, Place>> SelectionInOrder() const;
    bool Before(const Place& a, const Place& b) const;
    // The columns of the row that are selected, [from, to); to is -1 for the line's end.
    std::optional<std::pair<int, int>> SelectedColumns(std::size_t row) const;
    void SelectWordAt(const QPoint& point);
    void OfferSelection() const;

    const SpotLog& log_;
    int tab_;
    QString heading_;
    QWidget* headingBar_;
    int topRow_ = 0;
    int widestPixels_ = 0; // the widest line painted so far
    QTimer sync_;          // the view follows the log at most once a frame, not once a line
    QElapsedTimer sincePaint_;
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<QTextLayout>> layouts_; // by line number
    std::optional<Place> anchor_;
    std::optional<Place> cursor_;
    bool selecting_ = false;
};

} // namespace velkaro
