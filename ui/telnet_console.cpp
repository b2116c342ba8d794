/*
 * Builds the telnet window and keeps its received text bounded in both line count and line length.
 * The constructor creates the widgets, lays them out and passes button clicks on as the window's
 * own signals, so whoever connects to those decides what happens. Data comes in through the
 * setters and the append method, and the command line is read back on request. The length of the
 * unfinished last line is carried from one append to the next.
 */
#include "ui/telnet_console.h"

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

} // namespace

// The label must exist before state_ is bound to it. Members are initialised in the order the
// header declares them, so stateLabel_ has to stay above state_ there.
TelnetConsole::TelnetConsole(QWidget* parent)
    : QWidget(parent, Qt::Window), command_(new QLineEdit(QStringLiteral("SH/FDX/20 on vhf"))),
      send_(new QPushButton(QStringLiteral("SendData"))), received_(new QPlainTextEdit),
      loadDebugFile_(new QPushButton(QStringLiteral("Debug Datei laden"))),
      writeDebugFile_(new QPushButton(QStringLiteral("Debug Datei erstellen"))),
      connect_(new QPushButton(QStringLiteral("Connect"))), host_(ShownField(QStringLiteral("txthost"))),
      port_(ShownField(QStringLiteral("txtport"))), call_(ShownField(QStringLiteral("txtdata"))),
      stateLabel_(new QLabel(QStringLiteral("not connected"))),
      spotCount_(ShownField(QStringLiteral("Text1"))), state_(*stateLabel_) {
    setObjectName(QStringLiteral("FrmTelnet"));
    setWindowTitle(QStringLiteral("Telnet"));
    command_->setObjectName(QStringLiteral("txtCommand"));
    send_->setObjectName(QStringLiteral("Command1"));
    received_->setObjectName(QStringLiteral("RichTextBox1"));
    loadDebugFile_->setObjectName(QStringLiteral("CMD_Debug_Datei_laden"));
    writeDebugFile_->setObjectName(QStringLiteral("CMD_Debug_Datei"));
    connect_->setObjectName(QStringLiteral("Connect_Manuell"));
    stateLabel_->setObjectName(QStringLiteral("Label6"));

    received_->setReadOnly(true);
    // Without this the document would also record appended text for undo.
    received_->setUndoRedoEnabled(false);
    received_->setMaximumBlockCount(KeptLines); // drops the oldest lines, at the top
    received_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    // Asks for a typewriter-style substitute where the named font is not installed.
    fixed.setStyleHint(QFont::TypeWriter);
    received_->setFont(fixed);
    stateLabel_->setMargin(2);
    SetBackground(*writeDebugFile_, InactiveBorderColour());

    auto* layout = new QVBoxLayout(this);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(command_, 1);
    commandRow->addWidget(send_);
    layout->addLayout(commandRow);
    layout->addWidget(received_, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Host:")), 0, 0);
    fields->addWidget(host_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Port:")), 0, 2);
    fields->addWidget(port_, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Call")), 0, 4);
    fields->addWidget(call_, 0, 5);
    fields->addWidget(stateLabel_, 1, 0, 1, 2);
    fields->addWidget(spotCount_, 1, 2, 1, 2);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loadDebugFile_);
    buttons->addWidget(writeDebugFile_);
    buttons->addStretch(1);
    buttons->addWidget(connect_);
    layout->addLayout(buttons);
    resize(640, 420);

    // Signals are connected to signals here: the clicked state that Qt passes along is dropped,
    // and no work is done in this class.
    connect(send_, &QPushButton::clicked, this, &TelnetConsole::sendClicked);
    connect(loadDebugFile_, &QPushButton::clicked, this, &TelnetConsole::loadDebugFileClicked);
    connect(writeDebugFile_, &QPushButton::clicked, this, &TelnetConsole::writeDebugFileClicked);
    connect(connect_, &QPushButton::clicked, this, &TelnetConsole::connectClicked);
}

void TelnetConsole::SetConnectionFields(std::string_view host, std::string_view port, std::string_view call) {
    host_->setText(ToDisplayText(host));
    port_->setText(ToDisplayText(port));
    call_->setText(ToDisplayText(call));
}

void TelnetConsole::PrepareMinimised() {
    // Adds the flag to the present state, so that others, such as maximised, survive. A window
    // still hidden stays hidden and takes the state when it is shown.
    setWindowState(windowState() | Qt::WindowMinimized);
}

// Breaks overlong lines while copying, counting across calls. A line of 2500 characters becomes
// pieces of 1000, 1000 and 500; if 600 more follow in the next call, 500 fill the last piece and
// 100 start a new one.
void TelnetConsole::AppendReceivedText(std::string_view text) {
    const QString received = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString shown;
    // Room for the added breaks; the extra 1 covers a piece already full from the call before.
    shown.reserve(received.size() + received.size() / ShownLineLength + 1);
    for (const QChar c : received) {
        // The characters that end a line in the document.
        const bool lineEnd = c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
        // A low surrogate is never parted from its high half, so a piece may run to 1001 units. A
        // line end needs no break before it.
        if (!lineEnd && shownLineLength_ >= ShownLineLength && !c.isLowSurrogate()) {
            shown += u'\n';
            shownLineLength_ = 0;
        }
        shown += c;
        shownLineLength_ = lineEnd ? 0 : shownLineLength_ + 1;
    }
    // Inserting through a document cursor works although the view is read-only to the user.
    QTextCursor cursor(received_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat normal;
    normal.setForeground(Qt::black);
    cursor.insertText(shown, normal);
}

void TelnetConsole::SetSpotCount(std::int64_t count) {
    spotCount_->setText(QString::number(count));
}

std::string TelnetConsole::CommandText() const {
    return command_->text().toStdString();
}

} // namespace velkaro
