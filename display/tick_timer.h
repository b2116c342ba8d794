#pragma once

namespace velkaro {

// The main window's one-second timer, as the web refresh cycle switches it.
class TickTimer {
public:
    virtual ~TickTimer() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

} // namespace velkaro
