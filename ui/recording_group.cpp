#include "ui/recording_group.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velkaro {

RecordingGroup::RecordingGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Recording"), parent),
      recordSpots_(
          new QCheckBox(QStringLiteral("&Record every spot received, with its time, in a file of each day"))),
      folder_(new QLabel) {
    setObjectName(QStringLiteral("recordingGroup"));
    recordSpots_->setObjectName(QStringLiteral("recordSpotsBox"));
    folder_->setObjectName(QStringLiteral("recordingFolderLabel"));
    folder_->setTextFormat(Qt::PlainText);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(recordSpots_);
    layout->addWidget(folder_);
    layout->addWidget(new QLabel(QStringLiteral("The console's file button replays such a file; the pace is "
                                                "chosen in the File menu.")));
    layout->addStretch();

    connect(recordSpots_, &QCheckBox::toggled, this, &RecordingGroup::recordSpotsChanged);
}

bool RecordingGroup::RecordSpots() const {
    return recordSpots_->isChecked();
}

void RecordingGroup::SetRecordSpots(bool on) {
    const QSignalBlocker blocker(recordSpots_);
    recordSpots_->setChecked(on);
}

void RecordingGroup::ShowFolder(const QString& folder) {
    folder_->setText(QStringLiteral("Files go to %1").arg(QDir::toNativeSeparators(folder)));
}

} // namespace velkaro
