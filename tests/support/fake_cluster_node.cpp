#include "fake_cluster_node.h"

#include <cctype>
#include <initializer_list>

#include "cluster_lines.h"

namespace velkaro::testing {

namespace {

constexpr char Iac = '\xFF';

bool StartsWithNoCase(const std::string& line, std::initializer_list<std::string_view> starts) {
    std::string lower = line;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string_view start : starts)
        if (lower.starts_with(start)) return true;
    return false;
}

} // namespace

NodeProfile ClassicProfile() {
    return {
        "classic",
        "",
        "login: ",
        "\r\nHello {call}, this is TE1ST in Testville\r\nCluster: 12 nodes, 34 local / 567 total users\r\n",
        NodePromptFor("{call}"),
        NodeKind::DXSpider};
}

const std::vector<NodeProfile>& NodeProfiles() {
    static const std::vector<NodeProfile> profiles = {
        {"DXSpider", "", "login: ",
         "Hello {call}, this is Q9NODE in Testville, Testland\r\nrunning DXSpider V1.57 build 541\r\n\r\n"
         "Cluster: 324 nodes, 11 local / 1489 total users  Max users 2867  Uptime 12 14:21\r\n",
         "{call} de Q9NODE 18-Dec-2026 1243Z dxspider >\r\n", NodeKind::DXSpider},
        {"AR-Cluster", "\r\nWelcome to the Q9ARC AR-Cluster node Telnet port!\r\n",
         "Please enter your call: ", "\r\nHello {call}, welcome to the Q9ARC AR-Cluster node\r\n",
         "{call} de Q9ARC 18-Dec-2026 1243Z arc6>\r\n", NodeKind::ARCluster},
        {"CC Cluster", "Welcome to the Q9CC-1 CC Cluster\r\n",
         "Please enter your call: ", "\r\nHello {call}, this is Q9CC-1 running CC Cluster\r\n",
         "{call} de Q9CC-1 18-Dec-2026 1243Z CCC >\r\n", NodeKind::CCCluster},
        {"Reverse Beacon Network", "\r\nWelcome to the Reverse Beacon Network.\r\n\r\n",
         "Please enter your call: ",
         "\r\nHello {call}, this is RELAY, the Reverse Beacon Network telnet server.\r\n",
         "{call} de RELAY 18-Dec-2026 1243Z >\r\n", NodeKind::ReverseBeacon},
        {"callsign request", "", "Enter your callsign: ", "Welcome {call}\r\n",
         "{call} de Q9OTH 18-Dec-2026 1243Z >\r\n", NodeKind::Unknown},
        // DO TERMINAL-TYPE, WILL ECHO, WILL SUPPRESS-GO-AHEAD, DO NAWS, SB TERMINAL-TYPE SEND SE.
        {"telnet negotiation", "\xFF\xFD\x18\xFF\xFB\x01\xFF\xFB\x03\xFF\xFD\x1F\xFF\xFA\x18\x01\xFF\xF0",
         "login: ", "Hello {call}\r\n", "{call} de Q9TEL 18-Dec-2026 1243Z >\r\n", NodeKind::Unknown},
    };
    return profiles;
}

FakeClusterNode::FakeClusterNode() : FakeClusterNode(ClassicProfile()) {}

FakeClusterNode::FakeClusterNode(NodeProfile profile) : profile_(std::move(profile)) {
    server_.listen(QHostAddress::LocalHost, 0);
    port_ = server_.serverPort();
    connect(&server_, &QTcpServer::newConnection, this, &FakeClusterNode::OnNewConnection);
}

void FakeClusterNode::GoDown() {
    server_.close();
    for (Connection& connection : connections_) {
        connection.Outgoing.clear();
        if (connection.Socket) connection.Socket->disconnectFromHost();
    }
}

bool FakeClusterNode::ComeBack() {
    return server_.isListening() || server_.listen(QHostAddress::LocalHost, port_);
}

bool FakeClusterNode::Restart() {
    GoDown();
    return ComeBack();
}

bool FakeClusterNode::ConnectionOpen(int index) const {
    const QPointer<QTcpSocket>& socket = connections_.at(static_cast<std::size_t>(index)).Socket;
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

void FakeClusterNode::Send(std::string_view bytes) {
    if (connections_.empty() || !connections_.back().Socket) return;
    Write(connections_.back(), bytes);
}

void FakeClusterNode::Write(Connection& connection, std::string_view bytes) {
    if (!connection.Socket) return;
    bool drop = false;
    if (dropAfterSpots_) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') {
                if (connection.LineSent.size() < 6) connection.LineSent += bytes[i];
                continue;
            }
            const bool spot = connection.LineSent == "DX de ";
            connection.LineSent.clear();
            if (spot && ++connection.SpotsSent == *dropAfterSpots_) {
                bytes = bytes.substr(0, i + 1);
                drop = true;
                break;
            }
        }
    }
    if (splitEveryByte_) {
        connection.Outgoing.append(bytes);
        connection.DropWhenSent = connection.DropWhenSent || drop;
        return;
    }
    QTcpSocket& socket = *connection.Socket;
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
    if (drop) socket.disconnectFromHost();
}

void FakeClusterNode::SplitEveryByte() {
    splitEveryByte_ = true;
    byteTimer_.setInterval(0);
    connect(&byteTimer_, &QTimer::timeout, this, &FakeClusterNode::WriteNextBytes, Qt::UniqueConnection);
    byteTimer_.start();
}

void FakeClusterNode::WriteNextBytes() {
    for (Connection& connection : connections_) {
        if (!connection.Socket || connection.Outgoing.empty()) continue;
        connection.Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connection.Socket->write(connection.Outgoing.data(), 1);
        connection.Socket->flush();
        connection.Outgoing.erase(0, 1);
        if (connection.Outgoing.empty() && connection.DropWhenSent) connection.Socket->disconnectFromHost();
    }
}

void FakeClusterNode::DropConnection() {
    if (!connections_.empty() && connections_.back().Socket) connections_.back().Socket->disconnectFromHost();
}

std::string FakeClusterNode::ForCall(std::string text, const std::string& call) const {
    for (auto at = text.find("{call}"); at != std::string::npos; at = text.find("{call}", at + call.size()))
        text.replace(at, 6, call);
    return text;
}

void FakeClusterNode::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const std::size_t index = connections_.size();
        connections_.push_back({socket, {}, {}, {}, {}, 0, {}, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { OnReadyRead(index); });
        if (silent_) continue;
        if (!profile_.Greeting.empty()) Send(profile_.Greeting);
        Send(profile_.LoginRequest);
    }
}

// Telnet commands from the client (its answers to the greeting's offers) are no text.
void FakeClusterNode::TakeCommands(Connection& connection) {
    std::string& raw = connection.Raw;
    std::size_t at = 0;
    while (at < raw.size()) {
        const std::size_t iac = raw.find(Iac, at);
        connection.Inbox.append(raw, at, iac == std::string::npos ? std::string::npos : iac - at);
        if (iac == std::string::npos) {
            at = raw.size();
            break;
        }
        at = iac;
        if (at + 1 >= raw.size()) break;
        const auto verb = static_cast<unsigned char>(raw[at + 1]);
        if (verb == 0xFF) {
            connection.Inbox += Iac;
            at += 2;
            continue;
        }
        const std::size_t length = verb >= 0xFB && verb <= 0xFE ? 3 : 2;
        if (at + length > raw.size()) break;
        commands_.push_back(raw.substr(at, length));
        at += length;
    }
    raw.erase(0, at);
}

void FakeClusterNode::OnReadyRead(std::size_t index) {
    Connection& connection = connections_[index];
    const QByteArray bytes = connection.Socket->readAll();
    connection.Raw.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    TakeCommands(connection);
    for (auto end = connection.Inbox.find("\r\n"); end != std::string::npos;
         end = connection.Inbox.find("\r\n")) {
        const std::string line = connection.Inbox.substr(0, end);
        connection.Inbox.erase(0, end + 2);
        received_.push_back(line);
        if (silent_ || index + 1 != connections_.size()) continue;
        Answer(connection, line);
    }
}

void FakeClusterNode::Answer(Connection& connection, const std::string& line) {
    if (connection.Call.empty()) {
        connection.Call = line;
        if (!promptRightAfterLogin_) Write(connection, ForCall(profile_.Welcome, line));
    } else if (StartsWithNoCase(line, {"sh/dx", "show/dx"})) {
        for (const std::string& history : history_)
            Write(connection, history + "\r\n");
    } else if (StartsWithNoCase(line, {"sh/fdx", "show/fdx"})) {
        for (const std::string& history : formattedHistory_)
            Write(connection, history + "\r\n");
    }
    // After the login and after every command.
    Write(connection, ForCall(profile_.Prompt, connection.Call));
}

} // namespace velkaro::testing
