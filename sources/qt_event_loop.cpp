/*
 * Queues tasks for context_'s thread, never running them inside Post.
 */
#include "sources/qt_event_loop.h"

namespace velkaro {

void QtEventLoop::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

} // namespace velkaro
