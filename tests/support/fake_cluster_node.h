#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace velkaro::testing {

// A DX-cluster node for tests, on 127.0.0.1 and a free port, behaving as real nodes do:
// it sends "login: " with no line end, expects the call sign and CR LF, answers with a
// few welcome lines and the prompt, and sends the prompt again after every command. The
// test sends the rest itself, cut into chunks where it chooses, and can drop the
// connection or let the node fall silent.
class FakeClusterNode : public QObject {
    Q_OBJECT

public:
    FakeClusterNode();

    quint16 Port() const { return server_.serverPort(); }
    std::string PortText() const { return std::to_string(Port()); }

    // From now on the node accepts connections but neither sends nor answers anything.
    void StopAnswering() { silent_ = true; }

    int ConnectionCount() const { return static_cast<int>(connections_.size()); }
    // Whether the connection with this number (0 first) is still open.
    bool ConnectionOpen(int index) const;
    // The call sign the newest connection logged in with; empty before.
    std::string Call() const { return connections_.empty() ? std::string() : connections_.back().Call; }
    // Every line received, on any connection, without its CR LF.
    const std::vector<std::string>& ReceivedLines() const { return received_; }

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
    };

    void OnNewConnection();
    void OnReadyRead(std::size_t index);

    QTcpServer server_;
    std::vector<Connection> connections_;
    bool silent_ = false;
    std::vector<std::string> received_;
};

} // namespace velkaro::testing
