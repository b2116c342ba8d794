#include "sources/keep_alive.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace std::chrono_literals;
using Action = KeepAlive::Action;
using Clock = KeepAlive::Clock;

const Clock::time_point T0 = Clock::time_point{} + 1h;

TEST(KeepAlive, AsksAQuietNodeAndGivesUpWhenItStaysSilent) {
    KeepAlive keepAlive;
    EXPECT_EQ(keepAlive.Check(T0), Action::Wait); // nothing before the connection
    EXPECT_EQ(keepAlive.Due(), Clock::time_point::max());

    keepAlive.Start(T0);
    EXPECT_EQ(keepAlive.Due(), T0 + 5min);
    EXPECT_EQ(keepAlive.Check(T0 + 5min - 1ms), Action::Wait);
    EXPECT_EQ(keepAlive.Check(T0 + 5min), Action::SendLineEnd);
    EXPECT_EQ(keepAlive.Due(), T0 + 6min);
    EXPECT_EQ(keepAlive.Check(T0 + 5min + 30s), Action::Wait); // the line end is sent once
    EXPECT_EQ(keepAlive.Check(T0 + 6min), Action::Dead);
    EXPECT_EQ(keepAlive.Check(T0 + 7min), Action::Dead);
    EXPECT_EQ(keepAlive.Due(), Clock::time_point::max());
    keepAlive.BytesArrived(T0 + 7min); // too late: the connection is ended
    EXPECT_EQ(keepAlive.Check(T0 + 8min), Action::Dead);
}

TEST(KeepAlive, AnyByteFromTheNodeKeepsItAlive) {
    KeepAlive keepAlive;
    keepAlive.Start(T0);
    keepAlive.BytesArrived(T0 + 4min);
    EXPECT_EQ(keepAlive.Check(T0 + 5min), Action::Wait);
    EXPECT_EQ(keepAlive.Due(), T0 + 9min);
    EXPECT_EQ(keepAlive.Check(T0 + 9min), Action::SendLineEnd);
    keepAlive.BytesArrived(T0 + 9min + 59s); // the prompt answers the line end
    EXPECT_EQ(keepAlive.Check(T0 + 10min), Action::Wait);
    EXPECT_EQ(keepAlive.Check(T0 + 14min + 59s), Action::SendLineEnd);

    // A new connection starts from the beginning, whatever the last one came to.
    keepAlive.Check(T0 + 16min);
    keepAlive.Start(T0 + 20min);
    EXPECT_EQ(keepAlive.Check(T0 + 21min), Action::Wait);
    EXPECT_EQ(keepAlive.Due(), T0 + 25min);
}

TEST(KeepAlive, TheQuietTimeIsASetting) {
    KeepAlive keepAlive(90s, 20s);
    keepAlive.Start(T0);
    EXPECT_EQ(keepAlive.Check(T0 + 89s), Action::Wait);
    EXPECT_EQ(keepAlive.Check(T0 + 90s), Action::SendLineEnd);
    EXPECT_EQ(keepAlive.Check(T0 + 109s), Action::Wait);
    EXPECT_EQ(keepAlive.Check(T0 + 110s), Action::Dead);
}

} // namespace
} // namespace velkaro
