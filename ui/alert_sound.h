#pragma once

#include <memory>

class QSoundEffect;

namespace velkaro {

// Responsible for the short sound of an alert: the program's own, played on the default audio
// output, or the system's bell where there is no audio output or the sound cannot be played.
// The audio system is only woken for the first sound.
class AlertSound {
public:
    AlertSound();
    ~AlertSound();

    void Play();
    // Sounds asked for so far, whichever way they were played.
    int Played() const { return played_; }

private:
    std::unique_ptr<QSoundEffect> effect_;
    int played_ = 0;
};

} // namespace velkaro
