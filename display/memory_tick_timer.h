#pragma once

#include "display/tick_timer.h"

namespace velkaro {

// The one-second timer as a switch held in memory, for tests and headless use.
class MemoryTickTimer : public TickTimer {
public:
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }

private:
    bool enabled_ = false;
};

} // namespace velkaro
