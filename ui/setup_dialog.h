#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "config/source_mode.h"
#include "sources/cluster_list.h"
#include "ui/es_alert_group.h"
#include "ui/pskreporter_group.h"
#include "ui/recording_group.h"
#include "ui/web_feed_group.h"

class QCheckBox;
class QTabWidget;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace velkaro {

// How the telnet connection is kept, as the dialog shows it.
struct TelnetDialogValues {
    bool Failover = false;
    bool GapFill = true;
    std::string Commands; // ";"-separated; empty: the node kind's own
    int KeepAliveMinutes = 5;
    friend bool operator==(const TelnetDialogValues&, const TelnetDialogValues&) = default;
};

// Responsible for the setup dialog's widgets: call sign, locator, the telnet group (the
// cluster list with its editing fields, how the connection is kept), the web spot feed, the
// PSKreporter reports, the update switch and the Save and EXIT buttons. It keeps its own look
// (an edit shows the changed look) and reports the user's actions; what they do is the
// program's business.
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
    // The telnet page, the list with it.
    void SetClusterListVisible(bool visible);
    // The page of the source's settings comes to the front.
    void ShowPageOf(SourceMode mode);
    // The row selected, from 1; 0 for none.
    int SelectedListRow() const;
    // The name, host and port typed for Add and Change.
    ClusterListEntry NodeFields() const;
    void SetNodeFields(const ClusterListEntry& entry);
    // Why the list could not be changed as asked; an empty text hides it.
    void ShowNodeProblem(std::string_view text);

    TelnetDialogValues TelnetValues() const;
    void SetTelnetValues(const TelnetDialogValues& values);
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
    QGroupBox& TelnetGroup() { return *telnetGroup_; }
    QLineEdit& NodeNameField() { return *nodeName_; }
    QLineEdit& NodeHostField() { return *nodeHost_; }
    QLineEdit& NodePortField() { return *nodePort_; }
    QPushButton& AddNodeButton() { return *addNode_; }
    QPushButton& ChangeNodeButton() { return *changeNode_; }
    QPushButton& RemoveNodeButton() { return *removeNode_; }
    QLabel& NodeProblem() { return *nodeProblem_; }
    QCheckBox& FailoverBox() { return *failover_; }
    QCheckBox& GapFillBox() { return *gapFill_; }
    QLineEdit& CommandsField() { return *commands_; }
    QSpinBox& KeepAliveBox() { return *keepAlive_; }
    WebFeedGroup& FeedGroup() { return *feedGroup_; }
    PskReporterGroup& PskReporter() { return *pskReporterGroup_; }
    EsAlertGroup& AlertGroup() { return *alertGroup_; }
    RecordingGroup& Recording() { return *recordingGroup_; }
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
    // The list's editing buttons; the fields and the selected row say with what.
    void addNodeClicked();
    void changeNodeClicked();
    void removeNodeClicked();

private:
    QLabel* callLabel_;
    QLineEdit* callField_;
    QLabel* locatorLabel_;
    QLineEdit* locatorField_;
    QTabWidget* pages_;
    QGroupBox* telnetGroup_;
    QTreeWidget* clusterList_;
    QLineEdit* nodeName_;
    QLineEdit* nodeHost_;
    QLineEdit* nodePort_;
    QPushButton* addNode_;
    QPushButton* changeNode_;
    QPushButton* removeNode_;
    QLabel* nodeProblem_;
    QCheckBox* failover_;
    QCheckBox* gapFill_;
    QLineEdit* commands_;
    QSpinBox* keepAlive_;
    WebFeedGroup* feedGroup_;
    PskReporterGroup* pskReporterGroup_;
    EsAlertGroup* alertGroup_;
    RecordingGroup* recordingGroup_;
    QFrame* frame_;
    QCheckBox* autoUpdate_;
    QPushButton* checkForUpdates_;
    QPushButton* save_;
    QPushButton* exit_;
};

} // namespace velkaro
