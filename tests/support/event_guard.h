#pragma once

#include <functional>

#include <QTest>

namespace velkaro::testing {

// How long a test waits for an event before it gives up: minutes, so a sanitizer build on
// two busy cores still gets there. A test asserts what happened, never how fast.
inline constexpr int EventGuardMs = 5 * 60 * 1000;

// Runs the event loop until the condition holds; false when the guard ran out first.
inline bool WaitForEvent(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, EventGuardMs);
}

} // namespace velkaro::testing
