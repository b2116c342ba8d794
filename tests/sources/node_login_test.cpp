// The node-facing pieces together against the fake node over a real socket: telnet commands
// refused, the login request of every node kind answered once, its prompt recognised, history
// answers read as spots, drops and restarts seen as they happen, a silent link found dead.

#include <string>
#include <vector>

#include <QTcpSocket>

#include <gtest/gtest.h>

#include "analysis/text.h"
#include "sources/gap_fill.h"
#include "sources/keep_alive.h"
#include "sources/line_assembler.h"
#include "sources/node_text.h"
#include "sources/telnet_negotiation.h"
#include "support/cluster_lines.h"
#include "support/event_guard.h"
#include "support/fake_cluster_node.h"

namespace velkaro {
namespace {

using testing::FakeClusterNode;
using testing::NodeProfile;
using testing::WaitForEvent;

constexpr char OwnCall[] = "Q1ABC";

// The least a client does with the pieces: bytes through the negotiation, lines out of the
// assembler, each judged as node text; the login answered once, on a whole or a partial line,
// and an answered partial line ended there.
class Client {
public:
    explicit Client(quint16 port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
        socket_.connectToHost("127.0.0.1", port);
    }

    void SendLine(const std::string& text) {
        socket_.write((text + "\r\n").c_str());
        socket_.flush();
    }
    bool Open() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QAbstractSocket::SocketError Error() const { return socket_.error(); }

    std::vector<std::pair<NodeLineKind, std::string>> Lines;
    bool LoggedIn = false;
    int LoginAnswers = 0;
    NodeKind Node = NodeKind::Unknown;
    std::size_t BytesRead = 0;

    std::vector<std::string> LinesOf(NodeLineKind kind) const {
        std::vector<std::string> texts;
        for (const auto& [lineKind, text] : Lines)
            if (lineKind == kind) texts.push_back(text);
        return texts;
    }

private:
    void Read() {
        const QByteArray bytes = socket_.readAll();
        BytesRead += static_cast<std::size_t>(bytes.size());
        const TelnetBytes telnet = negotiation_.Feed(std::string_view(bytes.constData(), bytes.size()));
        if (!telnet.Replies.empty())
            socket_.write(telnet.Replies.data(), static_cast<qint64>(telnet.Replies.size()));
        assembler_.Append(telnet.Data, [this](std::string_view line) { Handle(DecodeBytes(line)); });
        if (!LoggedIn && AsksForLogin(DecodeBytes(assembler_.Partial()))) {
            AnswerLogin();
            Handle(DecodeBytes(assembler_.TakePartial()));
        }
    }
    void Handle(const std::string& line) {
        const NodeLineKind kind = ClassifyNodeLine(line, OwnCall, LoggedIn);
        Lines.emplace_back(kind, line);
        if (kind == NodeLineKind::LoginRequest && LoginAnswers == 0) AnswerLogin();
        if (kind == NodeLineKind::Prompt && !LoggedIn) {
            LoggedIn = true;
            Node = NodeKindOfPrompt(line);
        }
    }
    void AnswerLogin() {
        ++LoginAnswers;
        SendLine(OwnCall);
    }

    QTcpSocket socket_;
    TelnetNegotiation negotiation_;
    LineAssembler assembler_;
};

std::string ForCall(std::string text) {
    const auto at = text.find("{call}");
    return at == std::string::npos ? text : text.replace(at, 6, OwnCall);
}

TEST(NodeLogin, EveryNodeKindIsLoggedInOnceAndItsPromptKnown) {
    enum class Way { AsItComes, EveryByteApart, PromptRightAfterLogin };
    for (const NodeProfile& profile : testing::NodeProfiles()) {
        for (const Way way : {Way::AsItComes, Way::EveryByteApart, Way::PromptRightAfterLogin}) {
            const std::string name = profile.Name + " " + std::to_string(static_cast<int>(way));
            FakeClusterNode node(profile);
            if (way == Way::EveryByteApart) node.SplitEveryByte();
            if (way == Way::PromptRightAfterLogin) node.SendPromptRightAfterLogin();
            Client client(node.Port());
            ASSERT_TRUE(WaitForEvent([&] { return client.LoggedIn; })) << name;

            EXPECT_EQ(node.ReceivedLines(), std::vector<std::string>{OwnCall}) << name;
            EXPECT_EQ(client.LoginAnswers, 1) << name;
            EXPECT_EQ(client.Node, profile.Kind) << name;
            EXPECT_EQ(client.LinesOf(NodeLineKind::Prompt), std::vector<std::string>{ForCall(profile.Prompt)})
                << name;
            // The login request stands on a line of its own, the prompt after it on another.
            const auto logins = client.LinesOf(NodeLineKind::LoginRequest);
            ASSERT_EQ(logins.size(), 1U) << name;
            EXPECT_EQ(TrimSpaces(logins[0]), TrimSpaces(profile.LoginRequest)) << name;
            for (const auto& [kind, text] : client.Lines)
                EXPECT_EQ(text.find('\xFF'), std::string::npos) << name; // no telnet byte in the text

            // A command after the login is answered with the prompt again; "login:" is text now.
            node.Send("Q1ABC de Q3ABC: login: is what the talk says\r\n");
            client.SendLine("set/width 80");
            ASSERT_TRUE(WaitForEvent([&] { return client.LinesOf(NodeLineKind::Prompt).size() == 2; }))
                << name;
            EXPECT_EQ(client.LoginAnswers, 1) << name;
            EXPECT_EQ(client.LinesOf(NodeLineKind::Talk).size(), 1U) << name;
        }
    }
}

TEST(NodeLogin, TelnetOffersAreRefusedOneByOne) {
    const NodeProfile& negotiating = testing::NodeProfiles().back();
    ASSERT_FALSE(negotiating.Greeting.empty());
    FakeClusterNode node(negotiating);
    node.SplitEveryByte();
    Client client(node.Port());
    ASSERT_TRUE(WaitForEvent([&] { return client.LoggedIn && node.ReceivedCommands().size() >= 4; }));
    EXPECT_EQ(node.ReceivedCommands(),
              (std::vector<std::string>{"\xFF\xFC\x18", "\xFF\xFE\x01", "\xFF\xFE\x03", "\xFF\xFC\x1F"}));
}

TEST(NodeLogin, AHistoryAnswerFillsTheGapWithoutTheSpotsShown) {
    FakeClusterNode node(testing::NodeProfiles().front());
    node.SetHistory({
        "  50313.0 Q9AAA       18-Dec-2026 2124Z JN45<ES>KN22 new          <Q2XYZ>",
        "  50419.0 Q9LATA      18-Dec-2026 2105Z shown                     <Q2XYZ>",
        "  50200.0 Q9DDD       18-Dec-2026 2104Z missed                    <Q4XYZ>",
    });
    Client client(node.Port());
    ASSERT_TRUE(WaitForEvent([&] { return client.LoggedIn; }));
    client.SendLine("sh/dx 30");
    ASSERT_TRUE(WaitForEvent([&] { return client.LinesOf(NodeLineKind::Prompt).size() == 2; }));

    std::vector<HistorySpot> answer;
    for (const std::string& line : client.LinesOf(NodeLineKind::HistorySpot))
        answer.push_back(*ParseHistoryLine(line));
    ASSERT_EQ(answer.size(), 3U);
    const std::string shownLine = FormatSpotLine("Q2XYZ", 50419.0, "Q9LATA", "shown", "2105");
    const std::vector<SpotIdentity> shown = {*IdentifySpotLine(shownLine, answer[1].TimeUtc)};
    std::vector<std::string> filled;
    for (const HistorySpot& spot : SpotsMissed(answer, shown, answer.back().TimeUtc))
        filled.push_back(spot.SpotLine);
    EXPECT_EQ(filled, (std::vector<std::string>{answer[2].SpotLine, answer[0].SpotLine}));
}

TEST(NodeLogin, DropsRefusalsAndRestartsAreWhatTheClientSees) {
    FakeClusterNode node(testing::NodeProfiles().front());
    node.DropAfterSpots(2);
    auto client = std::make_unique<Client>(node.Port());
    ASSERT_TRUE(WaitForEvent([&] { return client->LoggedIn; }));
    const std::string spots =
        testing::ClusterSpot("Q2XYZ", 50110.0, "Q9AAA", "JN45<ES>KN22", "1200Z") + "\r\n" +
        testing::ClusterSpot("Q2XYZ", 50120.0, "Q9BBB", "JN45<ES>KN22", "1201Z") + "\r\n" +
        testing::ClusterSpot("Q2XYZ", 50130.0, "Q9CCC", "JN45<ES>KN22", "1202Z") + "\r\n";
    node.Send(spots);
    ASSERT_TRUE(WaitForEvent([&] { return !client->Open(); }));
    EXPECT_EQ(client->LinesOf(NodeLineKind::Spot).size(), 2U);
    EXPECT_FALSE(node.ConnectionOpen(0));

    // Down: connections are refused, on the port the node keeps.
    node.GoDown();
    client = std::make_unique<Client>(node.Port());
    ASSERT_TRUE(WaitForEvent([&] { return client->Error() == QAbstractSocket::ConnectionRefusedError; }));
    EXPECT_EQ(node.ConnectionCount(), 1);

    ASSERT_TRUE(node.ComeBack());
    client = std::make_unique<Client>(node.Port());
    ASSERT_TRUE(WaitForEvent([&] { return client->LoggedIn; }));
    EXPECT_EQ(node.ConnectionCount(), 2);

    // A restart ends the connection and takes new ones on the same port.
    ASSERT_TRUE(node.Restart());
    ASSERT_TRUE(WaitForEvent([&] { return !client->Open(); }));
    client = std::make_unique<Client>(node.Port());
    ASSERT_TRUE(WaitForEvent([&] { return client->LoggedIn; }));
    EXPECT_EQ(node.ConnectionCount(), 3);
}

TEST(NodeLogin, TheKeepAliveFindsASilentNodeDeadAndAnAnsweringOneAlive) {
    using namespace std::chrono_literals;
    const KeepAlive::Clock::time_point t0{};
    for (const bool silent : {false, true}) {
        FakeClusterNode node(testing::NodeProfiles().front());
        Client client(node.Port());
        ASSERT_TRUE(WaitForEvent([&] { return client.LoggedIn; }));
        if (silent) node.StopAnswering(); // the link dies without a close
        KeepAlive keepAlive;
        keepAlive.Start(t0);
        ASSERT_EQ(keepAlive.Check(t0 + 5min), KeepAlive::Action::SendLineEnd);
        const std::size_t before = client.BytesRead;
        client.SendLine("");
        ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 2; }));
        if (!silent) {
            ASSERT_TRUE(WaitForEvent([&] { return client.LinesOf(NodeLineKind::Prompt).size() == 2; }));
            keepAlive.BytesArrived(t0 + 5min + 1s);
        }
        EXPECT_EQ(client.BytesRead > before, !silent);
        EXPECT_EQ(keepAlive.Check(t0 + 6min), silent ? KeepAlive::Action::Dead : KeepAlive::Action::Wait);
    }
}

} // namespace
} // namespace velkaro
