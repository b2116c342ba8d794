#pragma once

#include <functional>

namespace velkaro {

// The program's event loop, as long work sees it: a posted task runs once the loop has
// handled what is pending (paints, clicks, socket data), so the window stays responsive
// between the slices of the work.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual void Post(std::function<void()> task) = 0;
};

} // namespace velkaro
