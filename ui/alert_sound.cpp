#include "ui/alert_sound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace velkaro {

AlertSound::AlertSound() = default;
AlertSound::~AlertSound() = default;

void AlertSound::Play() {
    ++played_;
    if (!effect_ && !QMediaDevices::audioOutputs().isEmpty()) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl(QStringLiteral("qrc:/velkaro/sounds/alert.wav")));
        effect_->setVolume(0.8F);
    }
    if (!effect_ || effect_->status() == QSoundEffect::Error) {
        QApplication::beep();
        return;
    }
    effect_->play();
}

} // namespace velkaro
