#include "ui/setup_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/widget_look.h"

namespace velkaro {

namespace {

const QString ExitCaption = QStringLiteral("&E X I T");
// Holds a line break and passes through ToDisplayText when shown; the constructor reserves button
// height for its two lines.
const std::string_view ExitChangedCaption = "&E X I T\r\n(disregard changes)";
const QColor ChangedGreen(0, 255, 0);

// The list's columns in characters: name, host, port.
constexpr int NameChars = 16;
constexpr int HostChars = 26;
constexpr int PortChars = 8;

QFont TextFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QFont ListFont() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace

SetupDialog::SetupDialog(QWidget* parent)
    : QDialog(parent), callLabel_(new QLabel(QStringLiteral("Call"))), callField_(new QLineEdit),
      locatorLabel_(new QLabel(QStringLiteral("Locator"))), locatorField_(new QLineEdit),
      pages_(new QTabWidget), telnetGroup_(new QGroupBox(QStringLiteral("Telnet cluster"))),
      clusterList_(new QTreeWidget), nodeName_(new QLineEdit), nodeHost_(new QLineEdit),
      nodePort_(new QLineEdit), addNode_(new QPushButton(QStringLiteral("&Add"))),
      changeNode_(new QPushButton(QStringLiteral("C&hange"))),
      removeNode_(new QPushButton(QStringLiteral("&Remove"))), nodeProblem_(new QLabel),
      failover_(
          new QCheckBox(QStringLiteral("When this node cannot be reached, try the next ones of the list"))),
      gapFill_(
          new QCheckBox(QStringLiteral("After a reconnect, fetch the spots missed meanwhile (DXSpider)"))),
      commands_(new QLineEdit), keepAlive_(new QSpinBox), feedGroup_(new WebFeedGroup),
      pskReporterGroup_(new PskReporterGroup), alertGroup_(new EsAlertGroup),
      recordingGroup_(new RecordingGroup), frame_(new QFrame),
      autoUpdate_(new QCheckBox(QStringLiteral("&Check for Updates"))),
      checkForUpdates_(new QPushButton(QStringLiteral("&Check for Updates"))),
      save_(new QPushButton(QStringLiteral("&S a v e"))), exit_(new QPushButton(ExitCaption)) {
    setWindowTitle(QStringLiteral("Setup"));
    setModal(false);
    setFont(TextFont());
    callLabel_->setObjectName(QStringLiteral("callLabel"));
    callField_->setObjectName(QStringLiteral("callField"));
    locatorLabel_->setObjectName(QStringLiteral("locatorLabel"));
    locatorField_->setObjectName(QStringLiteral("locatorField"));
    clusterList_->setObjectName(QStringLiteral("clusterList"));
    telnetGroup_->setObjectName(QStringLiteral("telnetGroup"));
    nodeName_->setObjectName(QStringLiteral("nodeNameField"));
    nodeHost_->setObjectName(QStringLiteral("nodeHostField"));
    nodePort_->setObjectName(QStringLiteral("nodePortField"));
    addNode_->setObjectName(QStringLiteral("addNodeButton"));
    changeNode_->setObjectName(QStringLiteral("changeNodeButton"));
    removeNode_->setObjectName(QStringLiteral("removeNodeButton"));
    nodeProblem_->setObjectName(QStringLiteral("nodeProblem"));
    failover_->setObjectName(QStringLiteral("failoverBox"));
    gapFill_->setObjectName(QStringLiteral("gapFillBox"));
    commands_->setObjectName(QStringLiteral("commandsField"));
    keepAlive_->setObjectName(QStringLiteral("keepAliveBox"));
    frame_->setObjectName(QStringLiteral("updateFrame"));
    autoUpdate_->setObjectName(QStringLiteral("autoUpdateBox"));
    checkForUpdates_->setObjectName(QStringLiteral("checkForUpdatesButton"));
    save_->setObjectName(QStringLiteral("saveButton"));
    exit_->setObjectName(QStringLiteral("closeButton"));

    clusterList_->setFont(ListFont());
    clusterList_->setRootIsDecorated(false);
    clusterList_->setSelectionMode(QAbstractItemView::SingleSelection);
    const int charWidth = clusterList_->fontMetrics().averageCharWidth();
    clusterList_->setMinimumWidth(charWidth * (NameChars + HostChars + PortChars + 4));
    clusterList_->setHeaderLabels(
        {QStringLiteral("DX-Cluster"), QStringLiteral("Host"), QStringLiteral("Port")});
    clusterList_->setColumnWidth(0, charWidth * NameChars);
    clusterList_->setColumnWidth(1, charWidth * HostChars);
    clusterList_->setColumnWidth(2, charWidth * PortChars);

    frame_->setFont(ListFont());
    frame_->setFrameShape(QFrame::Box);
    autoUpdate_->setFont(TextFont());
    checkForUpdates_->setFont(TextFont());
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(autoUpdate_);
    frameLayout->addWidget(checkForUpdates_);

    telnetGroup_->setFont(ListFont());
    nodeName_->setPlaceholderText(QStringLiteral("name"));
    nodeHost_->setPlaceholderText(QStringLiteral("host"));
    nodePort_->setPlaceholderText(QStringLiteral("port"));
    nodeProblem_->setTextFormat(Qt::PlainText);
    nodeProblem_->setWordWrap(true);
    nodeProblem_->setVisible(false);
    QPalette problemPalette = nodeProblem_->palette();
    problemPalette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    nodeProblem_->setPalette(problemPalette);
    commands_->setPlaceholderText(
        QStringLiteral("set/width 80 on DXSpider nodes; lines separated by ; (a lone ; sends none)"));
    keepAlive_->setRange(1, 60);
    keepAlive_->setSuffix(QStringLiteral(" min"));
    auto* telnetLayout = new QGridLayout(telnetGroup_);
    telnetLayout->addWidget(clusterList_, 0, 0, 1, 4);
    telnetLayout->addWidget(nodeName_, 1, 0);
    telnetLayout->addWidget(nodeHost_, 1, 1, 1, 2);
    telnetLayout->addWidget(nodePort_, 1, 3);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(addNode_);
    editButtons->addWidget(changeNode_);
    editButtons->addWidget(removeNode_);
    editButtons->addStretch(1);
    telnetLayout->addLayout(editButtons, 2, 0, 1, 4);
    telnetLayout->addWidget(nodeProblem_, 3, 0, 1, 4);
    telnetLayout->addWidget(failover_, 4, 0, 1, 4);
    telnetLayout->addWidget(gapFill_, 5, 0, 1, 4);
    telnetLayout->addWidget(new QLabel(QStringLiteral("Commands after the login:")), 6, 0);
    telnetLayout->addWidget(commands_, 6, 1, 1, 3);
    telnetLayout->addWidget(new QLabel(QStringLiteral("Ask a quiet node after:")), 7, 0);
    telnetLayout->addWidget(keepAlive_, 7, 1);
    telnetLayout->setRowStretch(0, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(callLabel_, 0, 0);
    layout->addWidget(callField_, 0, 1);
    layout->addWidget(locatorLabel_, 1, 0);
    layout->addWidget(locatorField_, 1, 1);
    // One page for each source, one for the alerts and one for the recording: the dialog
    // stays as tall as its tallest page, whatever is added to the others.
    pages_->setObjectName(QStringLiteral("setupPages"));
    for (QGroupBox* group : std::initializer_list<QGroupBox*>{telnetGroup_, feedGroup_, pskReporterGroup_,
                                                              alertGroup_, recordingGroup_}) {
        const QString title = group->title();
        group->setTitle({});
        group->setFlat(true);
        pages_->addTab(group, title);
    }
    layout->addWidget(pages_, 2, 0, 1, 2);
    layout->addWidget(frame_, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(exit_);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setRowStretch(2, 1);

    for (QWidget* widget :
         std::initializer_list<QWidget*>{this, frame_, callLabel_, locatorLabel_, save_, exit_, autoUpdate_})
        SetBackground(*widget, Qt::white);
    // Room for the exit button's second line.
    const int twoLines = exit_->fontMetrics().lineSpacing() * 2 + 10;
    save_->setMinimumHeight(twoLines);
    exit_->setMinimumHeight(twoLines);
    ShowUnchangedLook();
    resize(sizeHint());

    connect(callField_, &QLineEdit::textEdited, this, &SetupDialog::ShowChangedLook);
    connect(locatorField_, &QLineEdit::textEdited, this, &SetupDialog::ShowChangedLook);
    connect(feedGroup_, &WebFeedGroup::edited, this, &SetupDialog::ShowChangedLook);
    connect(pskReporterGroup_, &PskReporterGroup::edited, this, &SetupDialog::ShowChangedLook);
    connect(save_, &QPushButton::clicked, this, &SetupDialog::saveClicked);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(autoUpdate_, &QCheckBox::clicked, this, &SetupDialog::autoUpdateClicked);
    connect(checkForUpdates_, &QPushButton::clicked, this, &SetupDialog::checkForUpdatesClicked);
    connect(clusterList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int index = clusterList_->indexOfTopLevelItem(item);
        if (index < 0) return;
        SetNodeFields(ListRow(index + 1));
        emit clusterRowClicked(index + 1);
    });
    connect(addNode_, &QPushButton::clicked, this, &SetupDialog::addNodeClicked);
    connect(changeNode_, &QPushButton::clicked, this, &SetupDialog::changeNodeClicked);
    connect(removeNode_, &QPushButton::clicked, this, &SetupDialog::removeNodeClicked);
    // How the connection is kept is saved with the rest.
    connect(failover_, &QCheckBox::clicked, this, &SetupDialog::ShowChangedLook);
    connect(gapFill_, &QCheckBox::clicked, this, &SetupDialog::ShowChangedLook);
    connect(commands_, &QLineEdit::textEdited, this, &SetupDialog::ShowChangedLook);
    connect(keepAlive_, &QSpinBox::valueChanged, this, [this] { ShowChangedLook(); });
}

// Returns the text as it stands in the field, in UTF-8, without trimming or changing case.
std::string SetupDialog::CallText() const {
    return callField_->text().toStdString();
}

void SetupDialog::SetCallText(std::string_view text) {
    callField_->setText(ToDisplayText(text));
}

std::string SetupDialog::LocatorText() const {
    return locatorField_->text().toStdString();
}

void SetupDialog::SetLocatorText(std::string_view text) {
    locatorField_->setText(ToDisplayText(text));
}

bool SetupDialog::AutoUpdateChecked() const {
    return autoUpdate_->isChecked();
}

void SetupDialog::SetAutoUpdateChecked(bool checked) {
    // Setting the present state again sends no signal, so listeners hear of real changes only.
    if (autoUpdate_->isChecked() == checked) return;
    autoUpdate_->setChecked(checked);
    emit autoUpdateClicked(checked);
}

void SetupDialog::FillClusterList(const std::vector<ClusterListEntry>& entries) {
    clusterList_->setVisible(false);
    // Deletes the old items, so item pointers taken before a fill must not be used after it, and
    // colours and bold set by MarkListRow are lost.
    clusterList_->clear();
    for (const ClusterListEntry& entry : entries) {
        // Constructing the item with the list as its parent appends it and hands over ownership.
        auto* item = new QTreeWidgetItem(
            clusterList_, {ToDisplayText(entry.Name), ToDisplayText(entry.Host), ToDisplayText(entry.Port)});
        // The key has no column; it travels with the row as hidden data so that ListRow can return
        // it.
        item->setData(0, Qt::UserRole, QString::fromStdString(entry.Key));
    }
    clusterList_->setVisible(true);
}

void SetupDialog::SetClusterListVisible(bool visible) {
    pages_->setTabVisible(pages_->indexOf(telnetGroup_), visible);
}

void SetupDialog::ShowPageOf(SourceMode mode) {
    switch (mode) {
    case SourceMode::Telnet:
    case SourceMode::File:
        pages_->setCurrentWidget(telnetGroup_);
        return;
    case SourceMode::Web:
        pages_->setCurrentWidget(feedGroup_);
        return;
    case SourceMode::PskReporter:
        pages_->setCurrentWidget(pskReporterGroup_);
        return;
    }
}

int SetupDialog::SelectedListRow() const {
    const QList<QTreeWidgetItem*> selected = clusterList_->selectedItems();
    return selected.isEmpty() ? 0 : clusterList_->indexOfTopLevelItem(selected.front()) + 1;
}

ClusterListEntry SetupDialog::NodeFields() const {
    return ClusterListEntry{{},
                            nodeName_->text().toStdString(),
                            nodeHost_->text().toStdString(),
                            nodePort_->text().toStdString()};
}

void SetupDialog::SetNodeFields(const ClusterListEntry& entry) {
    nodeName_->setText(ToDisplayText(entry.Name));
    nodeHost_->setText(ToDisplayText(entry.Host));
    nodePort_->setText(ToDisplayText(entry.Port));
}

void SetupDialog::ShowNodeProblem(std::string_view text) {
    nodeProblem_->setText(ToDisplayText(text));
    nodeProblem_->setVisible(!text.empty());
}

TelnetDialogValues SetupDialog::TelnetValues() const {
    return {failover_->isChecked(), gapFill_->isChecked(), commands_->text().trimmed().toStdString(),
            keepAlive_->value()};
}

void SetupDialog::SetTelnetValues(const TelnetDialogValues& values) {
    const QSignalBlocker noChange(keepAlive_);
    failover_->setChecked(values.Failover);
    gapFill_->setChecked(values.GapFill);
    commands_->setText(ToDisplayText(values.Commands));
    keepAlive_->setValue(values.KeepAliveMinutes);
}

void SetupDialog::MarkListRow(const QColor& colour, int column, int row, bool bold) {
    const int count = clusterList_->topLevelItemCount();
    // With 5 entries, row 0 covers indexes 0 to 4 and row 3 covers index 2 only. Row 9 gives first
    // 8 and last 4, so the loop does not run; an empty list gives last -1 with the same effect.
    const int first = row < 1 ? 0 : row - 1;
    const int last = row < 1 ? count - 1 : std::min(row - 1, count - 1);
    for (int index = first; index <= last; ++index) {
        QTreeWidgetItem* item = clusterList_->topLevelItem(index);
        item->setForeground(column - 1, colour);
        // Starts from the list's own font, so passing false for bold brings a cell back to normal.
        QFont font = clusterList_->font();
        font.setBold(bold);
        item->setFont(column - 1, font);
    }
    clusterList_->viewport()->update();
}

ClusterListEntry SetupDialog::ListRow(int row) const {
    const QTreeWidgetItem* item = clusterList_->topLevelItem(row - 1);
    // A row outside the list yields an entry whose strings are all empty.
    if (!item) return {};
    return ClusterListEntry{item->data(0, Qt::UserRole).toString().toStdString(), item->text(0).toStdString(),
                            item->text(1).toStdString(), item->text(2).toStdString()};
}

int SetupDialog::ListRowCount() const {
    return clusterList_->topLevelItemCount();
}

void SetupDialog::ShowChangedLook() {
    exit_->setText(ToDisplayText(ExitChangedCaption));
    save_->setEnabled(true);
    SetBackground(*save_, ChangedGreen);
    SetBackground(*exit_, ChangedGreen);
}

// Apart from the constructor nothing in this class calls it, so the owner has to do so once edits
// are saved or reloaded.
void SetupDialog::ShowUnchangedLook() {
    exit_->setText(ExitCaption);
    SetBackground(*exit_, ChangedGreen);
    SetBackground(*save_, Qt::white);
    save_->setEnabled(false);
}

// Leaves the colour alone: enabled from the unchanged look, the button stays white.
void SetupDialog::SetSaveEnabled(bool enabled) {
    save_->setEnabled(enabled);
}

} // namespace velkaro
