/*
 * Plays the node's side of a cluster session on a local TCP port: each new connection gets the
 * login prompt, its first line is taken as the call sign, and every later line is answered with
 * the node prompt. All writing goes to the newest connection; older ones are still read but get no
 * answer. It works through Qt signals, so a test must let the event loop run.
 */
#include "fake_cluster_node.h"

#include "cluster_lines.h"

namespace velkaro::testing {

// Port 0 lets the system pick a free port, which Port() then reports.
FakeClusterNode::FakeClusterNode() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &FakeClusterNode::OnNewConnection);
}

bool FakeClusterNode::ConnectionOpen(int index) const {
    const QPointer<QTcpSocket>& socket = connections_.at(static_cast<std::size_t>(index)).Socket;
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

// Does nothing without a live connection. Silence is checked by the callers, so a test can still
// send after StopAnswering.
void FakeClusterNode::Send(std::string_view bytes) {
    if (connections_.empty() || !connections_.back().Socket)
        return;
    QTcpSocket& socket = *connections_.back().Socket;
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
}

void FakeClusterNode::DropConnection() {
    if (!connections_.empty() && connections_.back().Socket)
        connections_.back().Socket->disconnectFromHost();
}

void FakeClusterNode::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const std::size_t index = connections_.size();
        connections_.push_back({socket, {}, {}});
        // The index is captured, not a reference, because a later push_back may move the elements.
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { OnReadyRead(index); });
        if (!silent_)
            Send("login: ");
    }
}

void FakeClusterNode::OnReadyRead(std::size_t index) {
    Connection& connection = connections_[index];
    const QByteArray bytes = connection.Socket->readAll();
    connection.Inbox.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A read may hold several lines or part of one; an unfinished rest waits in Inbox.
    for (auto end = connection.Inbox.find("\r\n"); end != std::string::npos;
         end = connection.Inbox.find("\r\n")) {
        const std::string line = connection.Inbox.substr(0, end);
        connection.Inbox.erase(0, end + 2);
        received_.push_back(line);
        if (silent_ || index + 1 != connections_.size())
            continue;
        if (connection.Call.empty()) {
            connection.Call = line;
            Send("\r\nHello " + line + ", this is TE1ST in Testville\r\n"
                 "Cluster: 12 nodes, 34 local / 567 total users\r\n");
        }
        // After the login and after every command.
        Send(NodePrompt);
    }
}

} // namespace velkaro::testing
