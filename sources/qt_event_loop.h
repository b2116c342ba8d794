#pragma once

#include <QObject>

#include "display/event_loop.h"

namespace velkaro {

// Posts tasks to Qt's event loop; tasks still pending when it goes are dropped.
class QtEventLoop : public EventLoop {
public:
    void Post(std::function<void()> task) override;

private:
    QObject context_;
};

} // namespace velkaro
