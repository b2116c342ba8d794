/*
 * Builds the program's main window, with the tabbed panes above a row of status controls, and
 * turns user actions into signals for others to handle. The constructor creates the widgets, lays
 * them out, hides what is not needed yet, connects the signals and sets the first size last,
 * because that depends on the finished layout. Positions go in and out in twips, converted with
 * the primary screen's resolution. Closing takes two steps: a request is reported first, and the
 * window closes only once that has been allowed.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/tab_route.h"
#include "ui/widget_look.h"

namespace velkaro {

namespace {

const QColor WindowColour(0, 192, 192);
const QColor ActivityColour(255, 255, 192);

// The window's top edge must lie this far on a screen for the window to count as reachable.
constexpr int ReachableWidth = 40;
// Also the height of the strip that PlaceAt tests, so the strip must lie on a screen in its full
// height.
constexpr int ReachableHeight = 20;

// Needs a running QGuiApplication with a screen, since the pointer is used unchecked.
QScreen& Screen() {
    return *QGuiApplication::primaryScreen();
}

// The explicit hiding matters: Qt shows a window's children along with it, except those hidden by
// hand. The "&" in a caption marks the access key.
QCheckBox* HiddenFilterBox(const QString& caption, const QString& name, QWidget* parent) {
    // Filtering is not offered: the boxes stay hidden, disabled and clear in every mode.
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(false);
    box->setEnabled(false);
    box->setVisible(false);
    SetBackground(*box, WindowColour);
    return box;
}

} // namespace

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even if the pointer has left it. The
    // rect test lets a user drag off the label to cancel the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// Most widgets start without a parent and get one when the layouts are installed in the central
// widget, which then owns them. The wrappers such as status_ dereference the label pointers, so
// the labels must be declared before them in the class, as members are initialised in declaration
// order.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), tabs_(new QTabWidget), statusLabel_(new ClickableLabel),
      activityLabel_(new QLabel), ownCallLabel_(new QLabel), ownLocatorLabel_(new QLabel),
      esSpotsOnly_(
          HiddenFilterBox(QStringLiteral("only Es-spo&ts"), QStringLiteral("Check_EsSpotsOnly"), this)),
      over144MhzOnly_(HiddenFilterBox(QStringLiteral("only spots >= 144&MHz"),
                                      QStringLiteral("Check_Over144MHZOnly"), this)),
      replayProgress_(new QProgressBar), endButton_(new QPushButton(QStringLiteral("&EXIT"))),
      setupAction_(menuBar()->addAction(QStringLiteral("&Setup"))),
      aboutAction_(menuBar()->addAction(QStringLiteral("&About"))), panes_(this), status_(*statusLabel_),
      activity_(*activityLabel_), ownCall_(*ownCallLabel_), ownLocator_(*ownLocatorLabel_) {
    setupAction_->setObjectName(QStringLiteral("Setup"));
    aboutAction_->setObjectName(QStringLiteral("About"));
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    statusLabel_->setObjectName(QStringLiteral("Label_Telnet_Status"));
    activityLabel_->setObjectName(QStringLiteral("Label2"));
    ownCallLabel_->setObjectName(QStringLiteral("Label_OwnCall"));
    ownLocatorLabel_->setObjectName(QStringLiteral("Label_OwnLocator"));
    replayProgress_->setObjectName(QStringLiteral("ReplayProgress"));
    endButton_->setObjectName(QStringLiteral("Command_End"));

    for (int tab = 0; tab < TabCount; ++tab) {
        panes_.Shown(tab).setObjectName(QStringLiteral("RichTextBox1_%1").arg(tab));
        // Pages are added in tab order, so the tab widget's index is also the tab number that
        // SelectedTab and SetSelectedTab use.
        tabs_->addTab(&panes_.Shown(tab),
                      QString::fromUtf8(TabCaptions[static_cast<std::size_t>(tab)].data(),
                                        TabCaptions[static_cast<std::size_t>(tab)].size()));
    }
    // The tab control keeps the system's colours, as it has its own.
    tabs_->setPalette(QGuiApplication::palette());

    auto* central = new QWidget;
    SetBackground(*central, WindowColour);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives all spare height to the tabs, and the row below keeps its own height.
    layout->addWidget(tabs_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLabel_, 1);
    // Takes the status line's room while it is hidden, so the rest stays on the right.
    bottom->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(activityLabel_);
    bottom->addWidget(replayProgress_);
    bottom->addWidget(esSpotsOnly_);
    bottom->addWidget(over144MhzOnly_);
    bottom->addWidget(ownCallLabel_);
    bottom->addWidget(ownLocatorLabel_);
    bottom->addWidget(endButton_);
    layout->addLayout(bottom);
    setCentralWidget(central);

    // Hidden by hand, so showing the window does not bring them up while they are still empty.
    for (QLabel* label :
         {static_cast<QLabel*>(statusLabel_), activityLabel_, ownCallLabel_, ownLocatorLabel_}) {
        label->setMargin(2);
        label->setVisible(false);
    }
    // A fixed width policy holds these at the width their text needs and leaves the spare width to
    // the status line.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{activityLabel_, ownCallLabel_, ownLocatorLabel_, endButton_})
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    statusLabel_->setCursor(Qt::PointingHandCursor);
    SetBackground(*ownCallLabel_, WindowColour);
    SetBackground(*ownLocatorLabel_, WindowColour);
    SetBackground(*activityLabel_, ActivityColour);
    SetBackground(*endButton_, InactiveBorderColour());
    ResetStatusLine();
    replayProgress_->setVisible(false);
    replayProgress_->setMaximumWidth(160);
    // Qt replaces %p with the percentage, so half way reads "replay 50%".
    replayProgress_->setFormat(QStringLiteral("replay %p%"));

    connect(setupAction_, &QAction::triggered, this, &MainWindow::setupRequested);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::aboutRequested);
    connect(endButton_, &QPushButton::clicked, this, &MainWindow::endRequested);
    connect(statusLabel_, &ClickableLabel::clicked, this, &MainWindow::statusClicked);

    // Comes last, since the size hint counts only the controls that are already in the layout.
    SetFirstSize();
}

MainWindow::~MainWindow() = default;

// The designed size is set as the panes' minimum for a moment, so that the window's size hint has
// to include it. Afterwards the minimum drops to 120 by 60; otherwise the user could not make the
// window smaller than it opened.
void MainWindow::SetFirstSize() {
    // The panes get their designed size; the window adds what the controls need.
    const QSize pane(TwipsToPixels(PaneWidthTwips, Screen().logicalDotsPerInchX()),
                     TwipsToPixels(PaneHeightTwips, Screen().logicalDotsPerInchY()));
    for (int tab = 0; tab < TabCount; ++tab)
        panes_.Shown(tab).setMinimumSize(pane);
    // Makes the layout take in the new minimum sizes now, before sizeHint is asked.
    if (QLayout* layout = centralWidget()->layout()) layout->activate();
    resize(sizeHint());
    for (int tab = 0; tab < TabCount; ++tab)
        panes_.Shown(tab).setMinimumSize(120, 60);
}

int MainWindow::SelectedTab() const {
    return tabs_->currentIndex();
}

void MainWindow::SetSelectedTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

// Restores colours and hides the line; its caption and enabled state are left as they are.
void MainWindow::ResetStatusLine() {
    SetBackground(*statusLabel_, Qt::white);
    // Read after SetBackground, so writing the palette back keeps what that call may have put
    // there.
    QPalette palette = statusLabel_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    statusLabel_->setPalette(palette);
    statusLabel_->setVisible(false);
}

void MainWindow::ShowReplayProgress(qint64 done, qint64 total) {
    // Per mille: a progress bar counts in int, a file's size need not fit.
    replayProgress_->setRange(0, 1000);
    // The product is formed in 64 bits before the division: 1500000000 of 6000000000 bytes gives
    // 250, shown as 25%. A total of zero or less counts as finished, which also avoids dividing by
    // zero.
    replayProgress_->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
    replayProgress_->setVisible(true);
}

void MainWindow::HideReplayProgress() {
    replayProgress_->setVisible(false);
}

WindowPosition MainWindow::Position() const {
    // The frame's corner, not the content's, because move() in PlaceAt places the frame too; a
    // position read here can be given back there unchanged but for rounding.
    const QPoint topLeft = frameGeometry().topLeft();
    return WindowPosition{static_cast<float>(PixelsToTwips(topLeft.x(), Screen().logicalDotsPerInchX())),
                          static_cast<float>(PixelsToTwips(topLeft.y(), Screen().logicalDotsPerInchY())),
                          SelectedTab(), isMinimized()};
}

// Uses the wanted position only if the window could still be grasped there, and otherwise centres
// it on the primary screen. This covers a missing position as well as one on a screen that is no
// longer connected.
void MainWindow::PlaceAt(const std::optional<TwipsPoint>& topLeft) {
    const QSize size = frameGeometry().size();
    if (topLeft) {
        const QPoint point(TwipsToPixels(topLeft->Left, Screen().logicalDotsPerInchX()),
                           TwipsToPixels(topLeft->Top, Screen().logicalDotsPerInchY()));
        const QRect topEdge(point, QSize(size.width(), ReachableHeight));
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect reachable = topEdge.intersected(screen->availableGeometry());
            // On a single screen starting at 0, 0, a window 800 wide at x = -760 leaves 40 pixels
            // and passes, while -770 leaves 30 and fails. At y = -1 only 19 of the strip's 20 rows
            // are left, so that fails too.
            if (reachable.width() >= ReachableWidth && reachable.height() >= ReachableHeight) {
                move(point);
                return;
            }
        }
    }
    // The available area leaves out taskbars and the like: in 1920 by 1040, a window of 1020 by
    // 560 goes to 450, 240.
    const QRect screen = Screen().availableGeometry();
    move(screen.x() + (screen.width() - size.width()) / 2,
         screen.y() + (screen.height() - size.height()) / 2);
}

void MainWindow::ShowNormalAndRaise() {
    // Clears only these two states, so a maximised window returns to its normal size as well, and
    // other state bits stay.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
}

// Until AllowClose has been called, a close request gives the same signal as the exit button, so
// both ways of ending take one path.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeAllowed_) {
        event->accept();
        return;
    }
    // Ending the program stores the position first; it closes the window itself.
    event->ignore();
    emit endRequested();
}

} // namespace velkaro
