#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velkaro {

// Responsible for the telnet console window: the raw text received from the cluster, the
// command line to send, the debug file buttons, Connect, the fields of the connection and
// the counts of the spots handed on and skipped.
class TelnetConsole : public QWidget {
    Q_OBJECT
public:
    // The raw text keeps this many of its newest lines.
    static constexpr int KeptLines = 5000;
    // A longer line is shown in pieces of this many characters: a line that never ends
    // would otherwise be laid out anew, ever longer, at every append.
    static constexpr int ShownLineLength = 1000;

    explicit TelnetConsole(QWidget* parent = nullptr);

    // Host, port and call sign of the connection being made (shown only).
    void SetConnectionFields(std::string_view host, std::string_view port, std::string_view call);
    // " Connected" on green, or "not connected" on red.
    void ShowConnected(bool connected);
    // Appends received text as it came, in the normal colour.
    void AppendReceivedText(std::string_view text);
    void SetSpotCounts(std::int64_t handedOn, std::int64_t skipped);

    std::string CommandText() const;

    QLineEdit& CommandField() { return *command_; }
    QPlainTextEdit& ReceivedText() { return *consoleLog_; }
    QPushButton& SendButton() { return *send_; }
    QPushButton& LoadDebugFileButton() { return *loadDebugFile_; }
    QPushButton& SaveDebugFileButton() { return *saveDebugFile_; }
    QPushButton& ConnectButton() { return *connect_; }
    QLineEdit& HostField() { return *host_; }
    QLineEdit& PortField() { return *port_; }
    QLineEdit& CallField() { return *call_; }
    QLabel& ConnectionLabel() { return *connectionLabel_; }
    QLineEdit& SpotCountField() { return *spotCount_; }
    QLineEdit& SkippedCountField() { return *skippedCount_; }

signals:
    void sendClicked();
    void loadDebugFileClicked();
    void saveDebugFileClicked();
    void connectClicked();

private:
    QLineEdit* command_;
    QPushButton* send_;
    QPlainTextEdit* consoleLog_;
    QPushButton* loadDebugFile_;
    QPushButton* saveDebugFile_;
    QPushButton* connect_;
    QLineEdit* host_;
    QLineEdit* port_;
    QLineEdit* call_;
    QLabel* connectionLabel_;
    QLineEdit* spotCount_;
    QLineEdit* skippedCount_;
    int shownLineLength_ = 0; // characters of the last line shown so far
};

} // namespace velkaro
