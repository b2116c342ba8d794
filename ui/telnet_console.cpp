#include "ui/telnet_console.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/widget_look.h"

namespace velkaro {

namespace {

// Returns the field without a parent; it gets an owner when the constructor's layouts place it in
// the window.
QLineEdit* ShownField(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

QPushButton* NamedButton(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

} // namespace

TelnetConsole::TelnetConsole(QWidget* parent)
    : QWidget(parent, Qt::Window), command_(new QLineEdit(QStringLiteral("SH/FDX/20 on vhf"))),
      send_(NamedButton(QStringLiteral("SendData"), QStringLiteral("sendButton"))),
      consoleLog_(new QPlainTextEdit),
      loadDebugFile_(NamedButton(QStringLiteral("Load debug file…"), QStringLiteral("loadDebugFileButton"))),
      saveDebugFile_(NamedButton(QStringLiteral("Save debug file"), QStringLiteral("saveDebugFileButton"))),
      connect_(NamedButton(QStringLiteral("Connect"), QStringLiteral("connectButton"))),
      host_(ShownField(QStringLiteral("nodeHostField"))), port_(ShownField(QStringLiteral("nodePortField"))),
      call_(ShownField(QStringLiteral("loginCallField"))), connectionLabel_(new QLabel),
      spotCount_(ShownField(QStringLiteral("spotCount"))),
      skippedCount_(ShownField(QStringLiteral("skippedCount"))) {
    setObjectName(QStringLiteral("telnetConsole"));
    setWindowTitle(QStringLiteral("Telnet"));
    command_->setObjectName(QStringLiteral("commandField"));
    consoleLog_->setObjectName(QStringLiteral("consoleLog"));
    connectionLabel_->setObjectName(QStringLiteral("connectionLabel"));

    consoleLog_->setReadOnly(true);
    consoleLog_->setUndoRedoEnabled(false);
    consoleLog_->setMaximumBlockCount(KeptLines); // drops the oldest lines, at the top
    consoleLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    consoleLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connectionLabel_->setMargin(2);
    ShowConnected(false);
    SetBackground(*saveDebugFile_, InactiveBorderColour());

    auto* layout = new QVBoxLayout(this);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(command_, 1);
    commandRow->addWidget(send_);
    layout->addLayout(commandRow);
    layout->addWidget(consoleLog_, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Host:")), 0, 0);
    fields->addWidget(host_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Port:")), 0, 2);
    fields->addWidget(port_, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Call")), 0, 4);
    fields->addWidget(call_, 0, 5);
    fields->addWidget(connectionLabel_, 1, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Spots:")), 1, 2);
    fields->addWidget(spotCount_, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Skipped:")), 1, 4);
    fields->addWidget(skippedCount_, 1, 5);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loadDebugFile_);
    buttons->addWidget(saveDebugFile_);
    buttons->addStretch(1);
    buttons->addWidget(connect_);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(send_, &QPushButton::clicked, this, &TelnetConsole::sendClicked);
    connect(loadDebugFile_, &QPushButton::clicked, this, &TelnetConsole::loadDebugFileClicked);
    connect(saveDebugFile_, &QPushButton::clicked, this, &TelnetConsole::saveDebugFileClicked);
    connect(connect_, &QPushButton::clicked, this, &TelnetConsole::connectClicked);
}

void TelnetConsole::SetConnectionFields(std::string_view host, std::string_view port, std::string_view call) {
    host_->setText(ToDisplayText(host));
    port_->setText(ToDisplayText(port));
    call_->setText(ToDisplayText(call));
}

void TelnetConsole::ShowConnected(bool connected) {
    connectionLabel_->setText(connected ? QStringLiteral(" Connected") : QStringLiteral("not connected"));
    SetBackground(*connectionLabel_, connected ? QColor(0, 255, 0) : QColor(255, 0, 0));
}

void TelnetConsole::AppendReceivedText(std::string_view text) {
    const QString received = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString shown;
    shown.reserve(received.size() + received.size() / ShownLineLength + 1);
    for (const QChar c : received) {
        // The characters that end a line in the document.
        const bool lineEnd = c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
        if (!lineEnd && shownLineLength_ >= ShownLineLength && !c.isLowSurrogate()) {
            shown += u'\n';
            shownLineLength_ = 0;
        }
        shown += c;
        shownLineLength_ = lineEnd ? 0 : shownLineLength_ + 1;
    }
    QTextCursor cursor(consoleLog_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat normal;
    normal.setForeground(Qt::black);
    cursor.insertText(shown, normal);
}

void TelnetConsole::SetSpotCounts(std::int64_t handedOn, std::int64_t skipped) {
    spotCount_->setText(QString::number(handedOn));
    skippedCount_->setText(QString::number(skipped));
}

std::string TelnetConsole::CommandText() const {
    return command_->text().toStdString();
}

} // namespace velkaro
