// velkaro_driver [--web-cluster-url URL] [--replay-file FILE] VELKARO-ARGUMENTS...
//
// Runs the desktop program as velkaro does (the same start-up, event loop, sockets, files
// and windows) with three things taken from the test instead of the outside world: the web
// feed used when the settings name none, the file the replay's file dialog returns, and the
// answers of message boxes and prompts (recorded; a box gets its cancel button's meaning, a prompt
// the next answer given with "answer", or else counts as cancelled). No update page, About
// window or system proxy is used.
//
// It reads commands from standard input, one a line, and answers each with one line of JSON
// on standard output. NAME is a widget's or menu command's object name.
//   click NAME        clicks a shown, enabled button or triggers an enabled menu command
//   type NAME TEXT    selects all of a shown edit field and types TEXT into it
//   show NAME         visible, enabled and what the widget shows: an edit's or a label's text
//                     (a label with its background), a tab's lines as runs of text and colour
//   answer TEXT       the answer of the next prompt
//   log               the message boxes, prompts and file dialogs so far
// An unknown or impossible command is answered with {"error": ...}. At the end of input the
// program ends as by a quit request.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTest>

#include <unistd.h>

#include "app/run.h"
#include "app/start.h"
#include "display/spot_lines.h"
#include "ui/spot_log_view.h"
#include "ui/widget_look.h"

namespace {

using velkaro::Message;
using velkaro::MessageAnswer;

class RecordingPresenter : public velkaro::MessagePresenter {
public:
    MessageAnswer ShowMessage(const Message& message) override {
        std::cerr << "velkaro_driver: message: " << message.Text << "\n";
        messages_.append(QJsonObject{{"text", QString::fromStdString(message.Text)},
                                     {"title", QString::fromStdString(message.Title.value_or(""))}});
        return message.Buttons == velkaro::MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }

    std::optional<std::string> AskText(const std::string& prompt, const std::string&,
                                       const std::string&) override {
        std::cerr << "velkaro_driver: prompt: " << prompt << "\n";
        prompts_.append(QString::fromStdString(prompt));
        if (answers_.empty()) return std::nullopt;
        const std::string answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    }

    std::vector<std::string> answers_;
    QJsonArray messages_;
    QJsonArray prompts_;
};

QObject* FindObject(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name) return window;
        if (auto* found = window->findChild<QObject*>(name)) return found;
    }
    return nullptr;
}

QJsonObject Error(const QString& text) {
    return {{"error", text}};
}

// A tab's lines, top to bottom, each as runs of one colour.
QJsonArray TabLines(const velkaro::SpotLogView& view) {
    QJsonArray lines;
    const velkaro::SpotLog& log = view.Log();
    for (std::size_t row = 0; row < log.LineCount(view.Tab()); ++row) {
        QJsonArray runs;
        QString text;
        QString colour;
        for (const velkaro::Piece& piece : velkaro::ShownPieces(log.Line(view.Tab(), row))) {
            if (piece.Text.empty()) continue;
            const QString pieceColour = velkaro::ToQColor(piece.Colour).name();
            if (!text.isEmpty() && pieceColour != colour) {
                runs.append(QJsonObject{{"text", text}, {"colour", colour}});
                text.clear();
            }
            text += QString::fromStdString(piece.Text);
            colour = pieceColour;
        }
        if (!text.isEmpty()) runs.append(QJsonObject{{"text", text}, {"colour", colour}});
        lines.append(runs);
    }
    return lines;
}

QJsonObject Show(const QString& name) {
    QObject* object = FindObject(name);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return Error("no widget " + name);
    QJsonObject shown{{"visible", widget->isVisible()}, {"enabled", widget->isEnabled()}};
    if (auto* view = qobject_cast<velkaro::SpotLogView*>(widget)) shown["lines"] = TabLines(*view);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown["text"] = edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        shown["text"] = label->text();
        shown["background"] = velkaro::BackgroundOf(*label).name();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown["text"] = button->text();
    if (widget->isWindow()) shown["title"] = widget->windowTitle();
    return shown;
}

QJsonObject Click(const QString& name) {
    QObject* object = FindObject(name);
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        if (!button->isVisible() || !button->isEnabled()) return Error(name + " cannot be clicked");
        button->click();
        return {{"ok", true}};
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        auto* window = qobject_cast<QWidget*>(action->parent());
        if (!action->isEnabled() || (window && !window->window()->isVisible()))
            return Error(name + " cannot be triggered");
        action->trigger();
        return {{"ok", true}};
    }
    return Error("no button or menu command " + name);
}

QJsonObject Type(const QString& name, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(FindObject(name));
    if (!edit || !edit->isVisible() || !edit->isEnabled()) return Error("no edit field to type in: " + name);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    return {{"ok", true}};
}

// Reads standard input as it arrives, so that the program's event loop never waits for it.
class CommandReader : public QObject {
public:
    CommandReader(RecordingPresenter& presenter, QJsonArray& fileDialogs)
        : presenter_(presenter), fileDialogs_(fileDialogs), notifier_(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { ReadInput(); });
    }

private:
    void ReadInput() {
        char bytes[4096];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            notifier_.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        input_.append(bytes, count);
        for (qsizetype end = input_.indexOf('\n'); end >= 0; end = input_.indexOf('\n')) {
            const QString line = QString::fromUtf8(input_.left(end)).trimmed();
            input_.remove(0, end + 1);
            const QByteArray answer = QJsonDocument(Run(line)).toJson(QJsonDocument::Compact) + "\n";
            std::fwrite(answer.data(), 1, static_cast<std::size_t>(answer.size()), stdout);
            std::fflush(stdout);
        }
    }

    QJsonObject Run(const QString& line) {
        const QString command = line.section(' ', 0, 0);
        const QString name = line.section(' ', 1, 1);
        if (command == "click") return Click(name);
        if (command == "type") return Type(name, line.section(' ', 2));
        if (command == "show") return Show(name);
        if (command == "answer") {
            presenter_.answers_.push_back(line.section(' ', 1).toStdString());
            return {{"ok", true}};
        }
        if (command == "log")
            return {{"messages", presenter_.messages_},
                    {"prompts", presenter_.prompts_},
                    {"fileDialogs", fileDialogs_}};
        return Error("unknown command: " + line);
    }

    RecordingPresenter& presenter_;
    QJsonArray& fileDialogs_;
    QSocketNotifier notifier_;
    QByteArray input_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velkaro"));

    velkaro::ProgramEnvironment environment = velkaro::BuiltInEnvironment();
    environment.UpdatePage.Url = QUrl();
    QString replayFile;
    RecordingPresenter presenter;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    while (arguments.size() >= 2 &&
           (arguments[0] == "--web-cluster-url" || arguments[0] == "--replay-file")) {
        if (arguments[0] == "--web-cluster-url")
            environment.DefaultFeedUrl = arguments[1];
        else
            replayFile = QString::fromStdString(arguments[1]);
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }

    QJsonArray fileDialogs;
    velkaro::ProgramHooks hooks;
    hooks.Presenter = &presenter;
    // The tests never reach the desktop's notifications or speaker.
    hooks.NotificationBus = QDBusConnection(QStringLiteral("no bus"));
    hooks.PlayAlertSound = [] {};
    hooks.ChooseFile = [&](const velkaro::FileDialogRequest& request) {
        fileDialogs.append(
            QJsonObject{{"title", request.Title}, {"folder", request.Folder}, {"filter", request.Filter}});
        return replayFile;
    };
    CommandReader reader(presenter, fileDialogs);
    return velkaro::RunVelkaro(arguments, std::move(environment), std::move(hooks));
}
