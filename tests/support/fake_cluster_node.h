#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "sources/node_text.h"

namespace velkaro::testing {

// How a node program greets a new connection, asks for the call sign, welcomes the user and
// prompts. "{call}" in the texts stands for the call sign that logged in.
struct NodeProfile {
    std::string Name;
    std::string Greeting;              // sent on connect, before the login request
    std::string LoginRequest;          // left without a line end, as nodes do
    std::string Welcome;               // after the call sign, before the prompt
    std::string Prompt;                // with its line end
    NodeKind Kind = NodeKind::Unknown; // what the prompt says the node is
};

// What the fake node has always sent: "login: ", two welcome lines and NodePromptFor the call.
NodeProfile ClassicProfile();
// The node programs as they log a user in: DXSpider, AR-Cluster, CC Cluster, the Reverse
// Beacon Network, a node that asks "Enter your callsign:", and a node that opens with telnet
// option offers and a subnegotiation.
const std::vector<NodeProfile>& NodeProfiles();

// A DX-cluster node for tests, on 127.0.0.1 and a free port, behaving as real nodes do:
// it sends the login request with no line end, expects the call sign and CR LF, answers with
// welcome lines and the prompt, and sends the prompt again after every command (a bare line
// end included). The test sends the rest itself, cut into chunks where it chooses, and can
// drop the connection, let the node fall silent, take it down and bring it back on its port.
class FakeClusterNode : public QObject {
    Q_OBJECT

public:
    FakeClusterNode();
    explicit FakeClusterNode(NodeProfile profile);

    // The port stays the node's while it is down.
    quint16 Port() const { return port_; }
    std::string PortText() const { return std::to_string(Port()); }
    // For connections made from now on.
    void SetProfile(NodeProfile profile) { profile_ = std::move(profile); }

    // From now on the node accepts connections but neither sends nor answers anything.
    void StopAnswering() { silent_ = true; }
    // After the call sign the prompt comes at once, with no welcome and no line end before it,
    // so that it follows the login request on the same line.
    void SendPromptRightAfterLogin() { promptRightAfterLogin_ = true; }
    // From now on everything goes out one byte per turn of the event loop, so that a reader in
    // the same loop takes most bytes apart: every sequence is cut everywhere, as far as TCP
    // and the scheduler keep the bytes apart.
    void SplitEveryByte();
    // Each connection is closed right after the n-th complete spot line ("DX de ") written to
    // it; what the same write held after that line is not sent. Nothing: never.
    void DropAfterSpots(std::optional<int> spots) { dropAfterSpots_ = spots; }
    // The lines (without line ends, newest first) a "sh/dx" or "show/dx" command is answered
    // with, before the prompt.
    void SetHistory(std::vector<std::string> lines) { history_ = std::move(lines); }
    // The same for "sh/fdx" or "show/fdx", whose answer is in the live layout ("DX de ...").
    void SetFormattedHistory(std::vector<std::string> lines) { formattedHistory_ = std::move(lines); }

    // Closes every connection and stops listening: connection attempts are refused until
    // ComeBack.
    void GoDown();
    // Listens again on the same port; false when that fails.
    bool ComeBack();
    // A node restart: GoDown, then ComeBack.
    bool Restart();
    bool Listening() const { return server_.isListening(); }

    int ConnectionCount() const { return static_cast<int>(connections_.size()); }
    // Whether the connection with this number (0 first) is still open.
    bool ConnectionOpen(int index) const;
    // The call sign the newest connection logged in with; empty before.
    std::string Call() const { return connections_.empty() ? std::string() : connections_.back().Call; }
    // Every line received, on any connection, without its CR LF and without telnet commands.
    const std::vector<std::string>& ReceivedLines() const { return received_; }
    // Every telnet command received (IAC and what follows, e.g. IAC DONT ECHO), in order.
    const std::vector<std::string>& ReceivedCommands() const { return commands_; }

    // Writes the bytes to the newest connection in one piece.
    void Send(std::string_view bytes);
    // Closes the newest connection.
    void DropConnection();
    // The newest connection, for a test that writes to it at its own pace; none before.
    QTcpSocket* NewestConnection() const {
        return connections_.empty() ? nullptr : connections_.back().Socket.data();
    }

private:
    struct Connection {
        QPointer<QTcpSocket> Socket;
        std::string Inbox;
        std::string Call;
        std::string Raw;      // received bytes not yet freed of telnet commands
        std::string LineSent; // what was written since the last line end
        int SpotsSent = 0;
        std::string Outgoing; // bytes waiting to go out one at a time
        bool DropWhenSent = false;
    };

    void OnNewConnection();
    void OnReadyRead(std::size_t index);
    void TakeCommands(Connection& connection);
    void Answer(Connection& connection, const std::string& line);
    void Write(Connection& connection, std::string_view bytes);
    void WriteNextBytes();
    std::string ForCall(std::string text, const std::string& call) const;

    QTcpServer server_;
    quint16 port_ = 0;
    NodeProfile profile_;
    std::vector<Connection> connections_;
    bool silent_ = false;
    bool promptRightAfterLogin_ = false;
    bool splitEveryByte_ = false;
    QTimer byteTimer_;
    std::optional<int> dropAfterSpots_;
    std::vector<std::string> history_;
    std::vector<std::string> formattedHistory_;
    std::vector<std::string> received_;
    std::vector<std::string> commands_;
};

} // namespace velkaro::testing
