#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "sources/cluster_list.h"
#include "ui/es_alert_group.h"
#include "ui/pskreporter_group.h"
#include "ui/web_feed_group.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velkaro {

// Responsible for the setup dialog's widgets: call sign, locator, the cluster list, the web
// spot feed, the PSKreporter reports, the update switch and the Save and EXIT buttons. It keeps
// its own look (an edit shows the changed look) and reports the user's actions; what they do is
// the program's business.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);

    std::string CallText() const;
    void SetCallText(std::string_view text);
    std::string LocatorText() const;
    void SetLocatorText(std::string_view text);
    bool AutoUpdateChecked() const;
    // A change made here counts as a click on the box, as the settings load expects.
    void SetAutoUpdateChecked(bool checked);

    // Replaces the list's entries (the list is shown afterwards).
    void FillClusterList(const std::vector<ClusterListEntry>& entries);
    void SetClusterListVisible(bool visible);
    // Colours and boldens one cell: column 1 is the name, 2 the host, 3 the port; row counts
    // from 1, a row below 1 means every row, one beyond the last none.
    void MarkListRow(const QColor& colour, int column, int row, bool bold);
    // The name, host and port of a row counted from 1.
    ClusterListEntry ListRow(int row) const;
    int ListRowCount() const;

    // Save enabled, both buttons green, the exit button saying that changes are dropped.
    void ShowChangedLook();
    // Save disabled and white, the exit button green.
    void ShowUnchangedLook();
    void SetSaveEnabled(bool enabled);

    QLineEdit& CallField() { return *callField_; }
    QLineEdit& LocatorField() { return *locatorField_; }
    QTreeWidget& ClusterList() { return *clusterList_; }
    WebFeedGroup& FeedGroup() { return *feedGroup_; }
    PskReporterGroup& PskReporter() { return *pskReporterGroup_; }
    EsAlertGroup& AlertGroup() { return *alertGroup_; }
    QCheckBox& AutoUpdateBox() { return *autoUpdate_; }
    QPushButton& CheckForUpdatesButton() { return *checkForUpdates_; }
    QPushButton& SaveButton() { return *save_; }
    QPushButton& ExitButton() { return *exit_; }

signals:
    void saveClicked();
    // A click on a list row, counted from 1.
    void clusterRowClicked(int row);
    void autoUpdateClicked(bool checked);
    void checkForUpdatesClicked();

private:
    QLabel* callLabel_;
    QLineEdit* callField_;
    QLabel* locatorLabel_;
    QLineEdit* locatorField_;
    QTreeWidget* clusterList_;
    WebFeedGroup* feedGroup_;
    PskReporterGroup* pskReporterGroup_;
    EsAlertGroup* alertGroup_;
    QFrame* frame_;
    QCheckBox* autoUpdate_;
    QPushButton* checkForUpdates_;
    QPushButton* save_;
    QPushButton* exit_;
};

} // namespace velkaro
