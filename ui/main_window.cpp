#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/column_heading.h"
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

QLabel* NamedLabel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // what a node or page sends is never markup
    label->setMargin(2);
    label->setVisible(false);
    return label;
}

} // namespace

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even if the pointer has left it. The
    // rect test lets a user drag off the label to cancel the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

MainWindow::MainWindow(SpotLog& log, QWidget* parent)
    : QMainWindow(parent), tabs_(new QTabWidget), statusLine_(new ClickableLabel),
      activityLabel_(NamedLabel(QStringLiteral("activityLabel"))),
      announcementLine_(NamedLabel(QStringLiteral("announcementLine"))),
      ownCallLabel_(NamedLabel(QStringLiteral("ownCallLabel"))),
      ownLocatorLabel_(NamedLabel(QStringLiteral("ownLocatorLabel"))), replayProgress_(new QProgressBar),
      exitButton_(new QPushButton(QStringLiteral("&EXIT"))) {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    replayFileAction_ = file->addAction(QStringLiteral("&Replay a file..."));
    replayFileAction_->setObjectName(QStringLiteral("replayFileAction"));
    QMenu* pace = file->addMenu(QStringLiteral("Replay &pace"));
    auto* paces = new QActionGroup(this);
    const std::array<QString, std::size(ReplaySpeeds)> paceNames = {
        QStringLiteral("&At once"), QStringLiteral("At the &recorded pace"), QStringLiteral("\u00d71&0"),
        QStringLiteral("\u00d7&60")};
    for (std::size_t i = 0; i < std::size(ReplaySpeeds); ++i) {
        const ReplaySpeed speed = ReplaySpeeds[i];
        QAction* action = pace->addAction(paceNames[i]);
        action->setObjectName(QStringLiteral("replaySpeedAction%1").arg(SpeedFactor(speed)));
        action->setCheckable(true);
        paces->addAction(action);
        speedActions_[i] = action;
        connect(action, &QAction::triggered, this, [this, speed] { emit replaySpeedChosen(speed); });
    }
    speedActions_[0]->setChecked(true);
    setupAction_ = menuBar()->addAction(QStringLiteral("&Setup"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    consoleAction_ = view->addAction(QStringLiteral("&Console"));
    aboutAction_ = menuBar()->addAction(QStringLiteral("&About"));
    setupAction_->setObjectName(QStringLiteral("setupAction"));
    consoleAction_->setObjectName(QStringLiteral("consoleAction"));
    aboutAction_->setObjectName(QStringLiteral("aboutAction"));
    tabs_->setObjectName(QStringLiteral("spotTabs"));
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setMargin(2);
    replayProgress_->setObjectName(QStringLiteral("replayProgress"));
    exitButton_->setObjectName(QStringLiteral("exitButton"));

    for (int tab = 0; tab < TabCount; ++tab) {
        auto* tabView = new SpotLogView(log, tab);
        tabView->setObjectName(QStringLiteral("spotView%1").arg(tab));
        views_[static_cast<std::size_t>(tab)] = tabView;
        const std::string_view caption = TabCaptions[static_cast<std::size_t>(tab)];
        tabs_->addTab(tabView, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    }
    map_ = new MapView;
    map_->setObjectName(QStringLiteral("mapView"));
    tabs_->addTab(map_, QStringLiteral("Map"));
    clouds_ = new CloudsView;
    tabs_->addTab(clouds_, QStringLiteral("Es clouds"));
    alertBar_ = new AlertBar;

    auto* central = new QWidget;
    SetBackground(*central, WindowColour);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(alertBar_);
    layout->addWidget(tabs_, 1);
    // One line, however long the announcement: the tabs keep their room.
    announcementLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(announcementLine_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLine_, 1);
    // Takes the status line's room while it is hidden, so the rest stays on the right.
    bottom->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(activityLabel_);
    bottom->addWidget(replayProgress_);
    bottom->addWidget(ownCallLabel_);
    bottom->addWidget(ownLocatorLabel_);
    bottom->addWidget(exitButton_);
    layout->addLayout(bottom);
    setCentralWidget(central);

    for (QWidget* widget :
         std::initializer_list<QWidget*>{activityLabel_, ownCallLabel_, ownLocatorLabel_, exitButton_})
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    statusLine_->setCursor(Qt::PointingHandCursor);
    SetBackground(*ownCallLabel_, WindowColour);
    SetBackground(*ownLocatorLabel_, WindowColour);
    SetBackground(*activityLabel_, ActivityColour);
    SetBackground(*announcementLine_, Qt::white);
    SetBackground(*exitButton_, InactiveBorderColour());
    HideStatus();
    replayProgress_->setVisible(false);
    replayProgress_->setMaximumWidth(160);
    replayProgress_->setFormat(QStringLiteral("replay %p%"));

    connect(replayFileAction_, &QAction::triggered, this, &MainWindow::replayFileRequested);
    connect(setupAction_, &QAction::triggered, this, &MainWindow::setupRequested);
    connect(consoleAction_, &QAction::triggered, this, &MainWindow::consoleRequested);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::aboutRequested);
    connect(exitButton_, &QPushButton::clicked, this, &MainWindow::endRequested);
    connect(statusLine_, &ClickableLabel::clicked, this, &MainWindow::statusClicked);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == MapTab) emit mapShown();
    });

    // Sized for the larger of the sources' fonts.
    SetSpotPointSize(TelnetPointSize);
    SetColumnHeading(ColumnHeading(TelnetColumns));
    SetFirstSize();
}

MainWindow::~MainWindow() = default;

void MainWindow::SetFirstSize() {
    // The tabs' own size: a whole spot line wide, but never beyond the screen.
    if (QLayout* layout = centralWidget()->layout()) layout->activate();
    resize(sizeHint().boundedTo(Screen().availableGeometry().size()));
}

int MainWindow::SelectedTab() const {
    return tabs_->currentIndex();
}

bool MainWindow::MapShown() const {
    return tabs_->currentIndex() == MapTab && isVisible() && !isMinimized();
}

void MainWindow::SetSelectedTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

void MainWindow::SetSpotPointSize(int points) {
    for (SpotLogView* view : views_)
        view->SetPointSize(points);
}

void MainWindow::SetColumnHeading(std::string_view heading) {
    for (SpotLogView* view : views_)
        view->SetHeading(QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size())));
}

void MainWindow::ShowStatus(std::string_view text, Colour background) {
    statusLine_->setText(ToDisplayText(text));
    SetBackground(*statusLine_, ToQColor(background));
    QPalette palette = statusLine_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    statusLine_->setPalette(palette);
    statusLine_->setVisible(true);
}

void MainWindow::HideStatus() {
    statusLine_->clear();
    SetBackground(*statusLine_, Qt::white);
    statusLine_->setVisible(false);
}

void MainWindow::ShowActivity(std::string_view text) {
    activityLabel_->setText(ToDisplayText(text));
    activityLabel_->setVisible(true);
}

void MainWindow::SetStatusHint(std::string_view hint) {
    statusLine_->setToolTip(ToDisplayText(hint));
}

void MainWindow::ShowAnnouncement(std::string_view text) {
    announcementLine_->setText(ToDisplayText(text));
    announcementLine_->setToolTip(announcementLine_->text());
    announcementLine_->setVisible(true);
}

void MainWindow::HideAnnouncement() {
    announcementLine_->clear();
    announcementLine_->setVisible(false);
}

void MainWindow::HideActivity() {
    activityLabel_->setVisible(false);
}

void MainWindow::ShowOwnStation(std::string_view call, std::string_view locator) {
    ownCallLabel_->setText(ToDisplayText("CALL " + std::string(call)));
    ownCallLabel_->setVisible(true);
    ownLocatorLabel_->setText(ToDisplayText("LOC " + std::string(locator)));
    ownLocatorLabel_->setVisible(true);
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

QAction& MainWindow::ReplaySpeedAction(ReplaySpeed speed) {
    for (std::size_t i = 0; i < std::size(ReplaySpeeds); ++i)
        if (ReplaySpeeds[i] == speed) return *speedActions_[i];
    return *speedActions_[0];
}

void MainWindow::ShowReplaySpeed(ReplaySpeed speed) {
    ReplaySpeedAction(speed).setChecked(true);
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
