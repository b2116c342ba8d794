#pragma once

#include <array>
#include <vector>

#include <QGroupBox>

class QCheckBox;
class QSpinBox;

namespace velkaro {

// Responsible for the setup dialog's choice of the Es alerts: the bands to alert on, the
// engine's window, the desktop notification and the sound. It reports each change; storing
// it is the program's business.
class EsAlertGroup : public QGroupBox {
    Q_OBJECT
public:
    // The bands offered, in MHz, as the check boxes stand.
    static constexpr std::array<int, 5> OfferedBandsMHz = {28, 40, 50, 70, 144};

    explicit EsAlertGroup(QWidget* parent = nullptr);

    std::vector<int> AlertBands() const;
    void SetAlertBands(const std::vector<int>& bandsMHz);
    int WindowMinutes() const;
    void SetWindowMinutes(int minutes);
    bool Notify() const;
    void SetNotify(bool on);
    bool Sound() const;
    void SetSound(bool on);

    QCheckBox& BandBox(int bandMHz);
    QSpinBox& WindowField() { return *window_; }
    QCheckBox& NotifyBox() { return *notify_; }
    QCheckBox& SoundBox() { return *sound_; }

signals:
    void alertBandsChanged();
    void windowChanged();
    void notifyChanged();
    void soundChanged();

private:
    std::array<QCheckBox*, OfferedBandsMHz.size()> bands_{};
    QSpinBox* window_;
    QCheckBox* notify_;
    QCheckBox* sound_;
};

} // namespace velkaro
