#pragma once

#include <QWidget>

#include "sources/console_view.h"
#include "ui/qt_label.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velkaro {

// Responsible for the telnet console window: the raw text received from the cluster, the
// command line to send, the debug file buttons, Connect, and the fields of the connection.
class TelnetConsole : public QWidget, public ConsoleView {
    Q_OBJECT
public:
    // The raw text keeps this many of its newest lines.
    static constexpr int KeptLines = 5000;
    // A longer line is shown in pieces of this many characters: a line that never ends
    // would otherwise be laid out anew, ever longer, at every append.
    static constexpr int ShownLineLength = 1000;

    explicit TelnetConsole(QWidget* parent = nullptr);

    void SetConnectionFields(std::string_view host, std::string_view port, std::string_view call) override;
    void PrepareMinimised() override;
    LabelView& StateLabel() override { return state_; }
    void AppendReceivedText(std::string_view text) override;
    void SetSpotCount(std::int64_t count) override;

    std::string CommandText() const;

    QLineEdit& CommandField() { return *command_; }
    QPlainTextEdit& ReceivedText() { return *received_; }
    QPushButton& SendButton() { return *send_; }
    QPushButton& LoadDebugFileButton() { return *loadDebugFile_; }
    QPushButton& WriteDebugFileButton() { return *writeDebugFile_; }
    QPushButton& ConnectButton() { return *connect_; }
    QLineEdit& HostField() { return *host_; }
    QLineEdit& PortField() { return *port_; }
    QLineEdit& CallField() { return *call_; }
    QLabel& StateWidget() { return *stateLabel_; }
    QLineEdit& SpotCountField() { return *spotCount_; }

signals:
    void sendClicked();
    void loadDebugFileClicked();
    void writeDebugFileClicked();
    void connectClicked();

private:
    QLineEdit* command_;
    QPushButton* send_;
    QPlainTextEdit* received_;
    QPushButton* loadDebugFile_;
    QPushButton* writeDebugFile_;
    QPushButton* connect_;
    QLineEdit* host_;
    QLineEdit* port_;
    QLineEdit* call_;
    QLabel* stateLabel_;
    QLineEdit* spotCount_;
    QtLabel state_;
    int shownLineLength_ = 0; // characters of the last line shown so far
};

} // namespace velkaro
