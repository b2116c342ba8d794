#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;

namespace velkaro {

// Responsible for the setup dialog's choice of recording the spots received, with the folder
// the recordings go to. It reports each change; storing it is the program's business.
class RecordingGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RecordingGroup(QWidget* parent = nullptr);

    bool RecordSpots() const;
    void SetRecordSpots(bool on);
    void ShowFolder(const QString& folder);

    QCheckBox& RecordSpotsBox() { return *recordSpots_; }
    QLabel& FolderLabel() { return *folder_; }

signals:
    void recordSpotsChanged();

private:
    QCheckBox* recordSpots_;
    QLabel* folder_;
};

} // namespace velkaro
