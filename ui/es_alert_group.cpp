#include "ui/es_alert_group.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "config/settings.h"
#include "map/tooltip.h"

namespace velkaro {

EsAlertGroup::EsAlertGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Es alerts"), parent), window_(new QSpinBox),
      notify_(new QCheckBox(QStringLiteral("&Desktop notification"))),
      sound_(new QCheckBox(QStringLiteral("S&ound"))) {
    setObjectName(QStringLiteral("esAlertGroup"));
    window_->setObjectName(QStringLiteral("esWindowField"));
    notify_->setObjectName(QStringLiteral("esNotifyBox"));
    sound_->setObjectName(QStringLiteral("esSoundBox"));
    window_->setRange(MinEsWindowMinutes, MaxEsWindowMinutes);
    window_->setSuffix(QStringLiteral(" min"));

    auto* bandRow = new QHBoxLayout;
    for (std::size_t i = 0; i < OfferedBandsMHz.size(); ++i) {
        const int band = OfferedBandsMHz[i];
        bands_[i] = new QCheckBox(QString::fromStdString(BandName(band)));
        bands_[i]->setObjectName(QStringLiteral("esBand%1").arg(band));
        bandRow->addWidget(bands_[i]);
        connect(bands_[i], &QCheckBox::toggled, this, &EsAlertGroup::alertBandsChanged);
    }
    bandRow->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Alert on")), 0, 0);
    layout->addLayout(bandRow, 0, 1);
    auto* windowLabel = new QLabel(QStringLiteral("Spots of the last"));
    windowLabel->setBuddy(window_);
    layout->addWidget(windowLabel, 1, 0);
    auto* windowRow = new QHBoxLayout;
    windowRow->addWidget(window_);
    windowRow->addSpacing(12);
    windowRow->addWidget(notify_);
    windowRow->addWidget(sound_);
    windowRow->addStretch();
    layout->addLayout(windowRow, 1, 1);

    connect(window_, &QSpinBox::valueChanged, this, &EsAlertGroup::windowChanged);
    connect(notify_, &QCheckBox::toggled, this, &EsAlertGroup::notifyChanged);
    connect(sound_, &QCheckBox::toggled, this, &EsAlertGroup::soundChanged);
}

std::vector<int> EsAlertGroup::AlertBands() const {
    std::vector<int> bands;
    for (std::size_t i = 0; i < OfferedBandsMHz.size(); ++i)
        if (bands_[i]->isChecked()) bands.push_back(OfferedBandsMHz[i]);
    return bands;
}

void EsAlertGroup::SetAlertBands(const std::vector<int>& bandsMHz) {
    for (std::size_t i = 0; i < OfferedBandsMHz.size(); ++i) {
        const QSignalBlocker blocker(bands_[i]);
        bands_[i]->setChecked(std::find(bandsMHz.begin(), bandsMHz.end(), OfferedBandsMHz[i]) !=
                              bandsMHz.end());
    }
}

int EsAlertGroup::WindowMinutes() const {
    return window_->value();
}

void EsAlertGroup::SetWindowMinutes(int minutes) {
    const QSignalBlocker blocker(window_);
    window_->setValue(minutes);
}

bool EsAlertGroup::Notify() const {
    return notify_->isChecked();
}

void EsAlertGroup::SetNotify(bool on) {
    const QSignalBlocker blocker(notify_);
    notify_->setChecked(on);
}

bool EsAlertGroup::Sound() const {
    return sound_->isChecked();
}

void EsAlertGroup::SetSound(bool on) {
    const QSignalBlocker blocker(sound_);
    sound_->setChecked(on);
}

QCheckBox& EsAlertGroup::BandBox(int bandMHz) {
    for (std::size_t i = 0; i < OfferedBandsMHz.size(); ++i)
        if (OfferedBandsMHz[i] == bandMHz) return *bands_[i];
    return *bands_.front();
}

} // namespace velkaro
