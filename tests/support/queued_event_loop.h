#pragma once

#include <deque>
#include <functional>

#include "display/event_loop.h"

namespace velkaro {

// An event loop that runs posted tasks only when told, so a test can act between them.
class QueuedEventLoop : public EventLoop {
public:
    void Post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
    bool Pending() const { return !tasks_.empty(); }
    // Runs the oldest task; false when there was none.
    bool RunOne() {
        if (tasks_.empty())
            return false;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        task();
        return true;
    }
    // Runs tasks, those they post included, until none is left; returns how many ran.
    int RunAll() {
        int count = 0;
        while (RunOne())
            ++count;
        return count;
    }

private:
    std::deque<std::function<void()>> tasks_;
};

} // namespace velkaro
