#pragma once

#include <optional>

#include <QLabel>
#include <QMainWindow>

#include "config/window_placement.h"
#include "ui/qt_label.h"
#include "ui/qt_tab_panes.h"

class QAction;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace velkaro {

// A label that reports clicks while it is enabled.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Responsible for the main window's widgets: the four tabs with their panes, the status
// line, the activity label, the own call and locator, the EXIT button and the menu commands.
// It only shows what it is given and reports what the user does.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Where the panes lie in the window's design, in twips.
    static constexpr double PaneWidthTwips = 15100;
    static constexpr double PaneHeightTwips = 6840;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QtTabPanes& Panes() { return panes_; }
    LabelView& StatusLabel() { return status_; }
    LabelView& ActivityLabel() { return activity_; }
    LabelView& OwnCallLabel() { return ownCall_; }
    LabelView& OwnLocatorLabel() { return ownLocator_; }

    int SelectedTab() const;
    void SetSelectedTab(int tab);
    // The status line as every source mode starts it: white, black text, hidden.
    void ResetStatusLine();
    void ShowReplayProgress(qint64 done, qint64 total);
    void HideReplayProgress();

    // The position as the settings file keeps it: twips, with the selected tab.
    WindowPosition Position() const;
    // At the stored point when the window's top edge then lies on a screen, else centred.
    void PlaceAt(const std::optional<TwipsPoint>& topLeft);
    void ShowNormalAndRaise();
    // From now on a close request closes the window instead of asking to end the program.
    void AllowClose() { closeAllowed_ = true; }

    QTabWidget& Tabs() { return *tabs_; }
    ClickableLabel& StatusWidget() { return *statusLabel_; }
    QLabel& ActivityWidget() { return *activityLabel_; }
    QPushButton& EndButton() { return *endButton_; }
    QAction& SetupAction() { return *setupAction_; }
    QAction& AboutAction() { return *aboutAction_; }
    QProgressBar& ReplayProgress() { return *replayProgress_; }

signals:
    void setupRequested();
    void aboutRequested();
    // The EXIT button, or the window closed by the title bar or the window manager.
    void endRequested();
    void statusClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetFirstSize();

    QTabWidget* tabs_;
    ClickableLabel* statusLabel_;
    QLabel* activityLabel_;
    QLabel* ownCallLabel_;
    QLabel* ownLocatorLabel_;
    QCheckBox* esSpotsOnly_;
    QCheckBox* over144MhzOnly_;
    QProgressBar* replayProgress_;
    QPushButton* endButton_;
    QAction* setupAction_;
    QAction* aboutAction_;
    // Made after the widgets it shows in and gone before them.
    QtTabPanes panes_;
    QtLabel status_;
    QtLabel activity_;
    QtLabel ownCall_;
    QtLabel ownLocator_;
    bool closeAllowed_ = false;
};

} // namespace velkaro
