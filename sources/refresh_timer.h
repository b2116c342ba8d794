#pragma once

#include <chrono>

#include <QObject>
#include <QTimer>

#include "display/tick_timer.h"

namespace velkaro {

// The one-second timer of the web source; disabled until switched on.
class RefreshTimer : public QObject, public TickTimer {
    Q_OBJECT
public:
    explicit RefreshTimer(std::chrono::milliseconds interval = std::chrono::seconds(1), QObject* parent = nullptr);
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return timer_.isActive(); }

signals:
    void ticked();

private:
    QTimer timer_;
};

} // namespace velkaro
