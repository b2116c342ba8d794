#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QLabel>
#include <QMainWindow>

#include "config/window_placement.h"
#include "display/palette.h"
#include "display/spot_log.h"
#include "sources/replay_speed.h"
#include "ui/alert_bar.h"
#include "ui/clouds_view.h"
#include "ui/map_view.h"
#include "ui/spot_log_view.h"

class QAction;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace velkaro {

inline constexpr int MapTab = TabCount; // after the four spot tabs
inline constexpr int CloudsTab = MapTab + 1;
inline constexpr int WebPointSize = 8;     // the tabs' points with the web page
inline constexpr int TelnetPointSize = 10; // with a telnet node and a replayed file

// A label that reports clicks.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Responsible for the main window's widgets: the Es alert bar, the four tabs over the spot log,
// the map, the Es clouds list, the status
// line, the activity label, the own call and locator, the EXIT button and the menu commands.
// It only shows what it is given and reports what the user does.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(SpotLog& log, QWidget* parent = nullptr);
    ~MainWindow() override;

    SpotLogView& TabView(int tab) { return *views_[static_cast<std::size_t>(tab)]; }
    MapView& Map() { return *map_; }
    AlertBar& Alerts() { return *alertBar_; }
    CloudsView& Clouds() { return *clouds_; }
    bool MapShown() const;
    int SelectedTab() const;
    void SetSelectedTab(int tab);
    void SetSpotPointSize(int points);
    // The titles over the tabs' columns, for the layout of the lines they show.
    void SetColumnHeading(std::string_view heading);

    void ShowStatus(std::string_view text, Colour background);
    // What a click on the status line does, shown as its tool tip.
    void SetStatusHint(std::string_view hint);
    // The status line as every source starts: hidden.
    void HideStatus();
    void ShowActivity(std::string_view text);
    void HideActivity();
    void ShowOwnStation(std::string_view call, std::string_view locator);
    // The node's last announcement, on a line of its own above the status line.
    void ShowAnnouncement(std::string_view text);
    void HideAnnouncement();
    void ShowReplayProgress(qint64 done, qint64 total);
    void HideReplayProgress();
    // The pace ticked in the File menu.
    void ShowReplaySpeed(ReplaySpeed speed);

    // The position as the settings file keeps it: twips, with the selected tab.
    WindowPosition Position() const;
    // At the stored point when the window's top edge then lies on a screen, else centred.
    void PlaceAt(const std::optional<TwipsPoint>& topLeft);
    void ShowNormalAndRaise();
    // From now on a close request closes the window instead of asking to end the program.
    void AllowClose() { closeAllowed_ = true; }

    QTabWidget& Tabs() { return *tabs_; }
    ClickableLabel& StatusWidget() { return *statusLine_; }
    QLabel& ActivityWidget() { return *activityLabel_; }
    QLabel& AnnouncementWidget() { return *announcementLine_; }
    QLabel& OwnCallWidget() { return *ownCallLabel_; }
    QLabel& OwnLocatorWidget() { return *ownLocatorLabel_; }
    QPushButton& EndButton() { return *exitButton_; }
    QAction& SetupAction() { return *setupAction_; }
    QAction& ConsoleAction() { return *consoleAction_; }
    QAction& AboutAction() { return *aboutAction_; }
    QAction& ReplayFileAction() { return *replayFileAction_; }
    QAction& ReplaySpeedAction(ReplaySpeed speed);
    QProgressBar& ReplayProgress() { return *replayProgress_; }

signals:
    void setupRequested();
    void consoleRequested();
    void aboutRequested();
    // File, Replay a file.
    void replayFileRequested();
    // A pace chosen in the File menu.
    void replaySpeedChosen(velkaro::ReplaySpeed speed);
    // The EXIT button, or the window closed by the title bar or the window manager.
    void endRequested();
    void statusClicked();
    // The map tab came into view.
    void mapShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetFirstSize();

    QTabWidget* tabs_;
    std::array<SpotLogView*, TabCount> views_{};
    MapView* map_;
    AlertBar* alertBar_;
    CloudsView* clouds_;
    ClickableLabel* statusLine_;
    QLabel* activityLabel_;
    QLabel* announcementLine_;
    QLabel* ownCallLabel_;
    QLabel* ownLocatorLabel_;
    QProgressBar* replayProgress_;
    QPushButton* exitButton_;
    QAction* setupAction_;
    QAction* consoleAction_;
    QAction* aboutAction_;
    QAction* replayFileAction_;
    std::array<QAction*, std::size(ReplaySpeeds)> speedActions_{};
    bool closeAllowed_ = false;
};

} // namespace velkaro
