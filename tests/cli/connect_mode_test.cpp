#include "cli/connect_mode.h"

#include <csignal>
#include <regex>
#include <sstream>

#include <QProcess>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/cluster_lines.h"
#include "support/event_guard.h"
#include "support/fake_cluster_node.h"
#include "support/json_check.h"
#include "support/test_clock.h"

// velkaro-analyse --connect: in this process with time moved by the test, and as the built
// binary against the fake node through a drop and a restart.
namespace velkaro {
namespace {

using namespace std::chrono_literals;
using testing::ClusterSpot;
using ::testing::ContainsRegex;
using testing::FakeClusterNode;
using ::testing::HasSubstr;
using testing::WaitForEvent;

const std::string EsSpot = ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JN58KH<ES>IM78AB tnx fb sig", "1246Z");
const std::string MsSpot = ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z");

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ConnectModeTest : public ::testing::Test {
protected:
    void Start(OutputFormat format = OutputFormat::Text) {
        const auto address = NodeOfAddress("127.0.0.1:" + node.PortText(), "qx1abc");
        ASSERT_TRUE(address);
        printer = std::make_unique<LivePrinter>(format, "JO40AA", out, err);
        mode = std::make_unique<ConnectMode>(
            *address, *printer, [this](int status) { quitStatus = status; }, time.Clock());
        mode->Start();
    }
    bool WaitForErr(const std::string& part, std::size_t times = 1) {
        return WaitForEvent([&] {
            std::size_t count = 0;
            const std::string text = err.str();
            for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
                ++count;
            return count >= times;
        });
    }
    std::string Where() const { return "127.0.0.1:" + node.PortText(); }

    testing::TestClock time;
    FakeClusterNode node;
    std::ostringstream out;
    std::ostringstream err;
    std::optional<int> quitStatus;
    std::unique_ptr<LivePrinter> printer;
    std::unique_ptr<ConnectMode> mode;
};

TEST_F(ConnectModeTest, PrintsEachSpotAndTellsWhatTheConnectionDoesOnceAChange) {
    Start();
    ASSERT_TRUE(WaitForErr("logged in at " + Where() + " as QX1ABC"));
    EXPECT_EQ(node.Call(), "QX1ABC");
    node.Send(EsSpot + "\r\nTo ALL de QX9ZZ: 6m open\r\n" + MsSpot + "\r\n");
    ASSERT_TRUE(WaitForEvent([&] { return Lines(out.str()) == 2; }));
    EXPECT_EQ(out.str(), EsSpot.substr(6) + "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3\n" +
                             "SM5XYZ:   144370.0  OH1ABC       KP20<MS>26 pings               1251Z\n");

    node.DropConnection();
    ASSERT_TRUE(WaitForErr("lost the connection"));
    const std::size_t told = Lines(err.str());
    EXPECT_THAT(err.str(),
                ContainsRegex("velkaro-analyse: lost the connection to 127\\.0\\.0\\.1:[0-9]+ \\(closed by "
                              "the node\\) \u2013 reconnecting in [4-6] s \\(attempt 1\\)\n$"));
    // The wait counts down without a line for each second.
    time.Advance(1s);
    QTest::qWait(100);
    EXPECT_EQ(Lines(err.str()), told);
    time.Advance(5s);
    ASSERT_TRUE(WaitForErr("logged in at", 2));
    EXPECT_THAT(err.str(), HasSubstr("velkaro-analyse: connecting to " + Where() + " (attempt 1)\n"));
    node.Send(EsSpot + "\r\n");
    ASSERT_TRUE(WaitForEvent([&] { return Lines(out.str()) == 3; }));
    EXPECT_FALSE(quitStatus);

    // The node turns the call away: the mode ends with status 1.
    node.Send("Reconnected as QX1ABC on another port, this instance is disconnected\r\n");
    ASSERT_TRUE(WaitForEvent([&] { return quitStatus.has_value(); }));
    EXPECT_EQ(*quitStatus, 1);
    EXPECT_THAT(err.str(),
                HasSubstr("velkaro-analyse: not connected to " + Where() +
                          ": the node says \"Reconnected as QX1ABC on another port, this instance is "
                          "disconnected\" \u2013 not trying again\n"));
}

TEST_F(ConnectModeTest, JsonIsOneObjectPerSpot) {
    Start(OutputFormat::Json);
    ASSERT_TRUE(WaitForErr("logged in"));
    node.Send(EsSpot + "\r\n" + MsSpot + "\r\n");
    ASSERT_TRUE(WaitForEvent([&] { return Lines(out.str()) == 2; }));
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        const auto object = testsupport::ParseJsonObject(line, &error);
        ASSERT_TRUE(object) << error << ": " << line;
        EXPECT_TRUE(object->Strings.count("DXCall")) << line;
    }
    EXPECT_THAT(out.str(), HasSubstr("\"Muf\":"));
}

TEST(NodeOfAddress, TakesHostAndPort) {
    EXPECT_EQ(NodeOfAddress("dx.example.org:7300", "q1abc"),
              (TelnetSettings{"dx.example.org", "dx.example.org", "7300", "Q1ABC"}));
    EXPECT_EQ(NodeOfAddress("[::1]:7300", "Q1ABC"), (TelnetSettings{"::1", "::1", "7300", "Q1ABC"}));
    for (const char* address : {"dx.example.org", ":7300", "dx.example.org:", "dx.example.org:73OO",
                                "[::1]7300", "dx.example.org:0"})
        EXPECT_FALSE(NodeOfAddress(address, "Q1ABC")) << address;
}

// The built program, as a script or a terminal user runs it: logged in, a spot, the node
// drops the connection, the program comes back by itself, the node restarts, again; SIGINT
// ends it with status 0. The waits are the real back-off: this is the one test that has them.
TEST(ConnectModeProgram, StaysConnectedThroughADropAndARestartAndEndsOnSigint) {
    FakeClusterNode node;
    QProcess program;
    program.start(QStringLiteral(VELKARO_ANALYSE_BINARY),
                  {"--connect", QString::fromStdString("127.0.0.1:" + node.PortText()), "--call", "qx1abc",
                   "--locator", "JO40AA", "--format", "json"});
    ASSERT_TRUE(program.waitForStarted());
    std::string out;
    std::string err;
    auto read = [&] {
        out += program.readAllStandardOutput().toStdString();
        err += program.readAllStandardError().toStdString();
    };
    auto waitFor = [&](const std::function<bool()>& condition) {
        return WaitForEvent([&] {
            read();
            return condition();
        });
    };
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };

    ASSERT_TRUE(waitFor([&] { return node.Call() == "QX1ABC" && count(err, "logged in") == 1; })) << err;
    node.Send(EsSpot + "\r\n");
    ASSERT_TRUE(waitFor([&] { return Lines(out) == 1; }));
    node.DropConnection();
    ASSERT_TRUE(waitFor([&] { return count(err, "logged in") == 2; })) << err;
    node.Send(MsSpot + "\r\n");
    ASSERT_TRUE(waitFor([&] { return Lines(out) == 2; }));
    ASSERT_TRUE(node.Restart());
    ASSERT_TRUE(waitFor([&] { return count(err, "logged in") == 3; })) << err;
    node.Send(EsSpot + "\r\n");
    ASSERT_TRUE(waitFor([&] { return Lines(out) == 3; }));

    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(program.waitForFinished(testing::EventGuardMs));
    read();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(testsupport::ParseJsonObject(line, nullptr)) << line;
    const std::string where = "127\\.0\\.0\\.1:" + node.PortText();
    EXPECT_THAT(err, ContainsRegex(
                         "^velkaro-analyse: connecting to " + where +
                         "\n"
                         "velkaro-analyse: logged in at " +
                         where +
                         " as QX1ABC\n"
                         "velkaro-analyse: lost the connection to " +
                         where +
                         " \\(closed by the node\\) \u2013 reconnecting in [4-6] s \\(attempt 1\\)\n"
                         "velkaro-analyse: connecting to " +
                         where +
                         " \\(attempt 1\\)\n"
                         "velkaro-analyse: logged in at " +
                         where +
                         " as QX1ABC\n"
                         "velkaro-analyse: lost the connection to " +
                         where +
                         " \\(closed by the node\\) \u2013 reconnecting in ([89]|1[0-2]) s \\(attempt 2\\)\n"
                         "velkaro-analyse: connecting to " +
                         where +
                         " \\(attempt 2\\)\n"
                         "velkaro-analyse: logged in at " +
                         where + " as QX1ABC\n$"));
}

} // namespace
} // namespace velkaro
