#include "sources/refresh_timer.h"

namespace velkaro {

RefreshTimer::RefreshTimer(std::chrono::milliseconds interval, QObject* parent) : QObject(parent) {
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &RefreshTimer::ticked);
}

void RefreshTimer::SetEnabled(bool enabled) {
    // Enabling a running timer must not restart its second.
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled)
        timer_.stop();
}

} // namespace velkaro
