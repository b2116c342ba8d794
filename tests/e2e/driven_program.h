#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

namespace velkaro::testing {

// One piece of a pane's line: its text and colour ("#rrggbb").
struct Run {
    std::string Text;
    std::string Colour;
    bool operator==(const Run&) const = default;
};
using PaneLine = std::vector<Run>;

inline void PrintTo(const Run& run, std::ostream* out) {
    *out << "{\"" << run.Text << "\", " << run.Colour << "}";
}

inline std::string PlainText(const PaneLine& line) {
    std::string text;
    for (const Run& run : line)
        text += run.Text;
    return text;
}

// Responsible for the desktop program running in its own process (velkaro_driver, offscreen)
// and for the conversation with it: one command a line, one JSON answer a line.
class DrivenProgram {
public:
    explicit DrivenProgram(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(VELKARO_DRIVER), arguments);
    }

    ~DrivenProgram() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool Started() { return process_.waitForStarted(EventGuardMs); }

    // The answer of one command; empty when the program gave none in time.
    QJsonObject Ask(const QString& command) {
        if (process_.state() != QProcess::Running) return {};
        process_.write((command + QLatin1Char('\n')).toUtf8());
        if (!WaitForEvent([&] { return process_.canReadLine(); })) {
            ADD_FAILURE() << "no answer to " << command.toStdString();
            return {};
        }
        return QJsonDocument::fromJson(process_.readLine()).object();
    }

    // Clicks the button or menu command; false (and a failure) when that was not possible.
    bool Click(const QString& name) { return Succeeds(Ask(QStringLiteral("click ") + name), name); }
    bool Type(const QString& name, const QString& text) {
        return Succeeds(Ask(QStringLiteral("type %1 %2").arg(name, text)), name);
    }
    // The answer the next prompt gets.
    bool Answer(const QString& text) { return Succeeds(Ask(QStringLiteral("answer ") + text), text); }
    QJsonObject Show(const QString& name) { return Ask(QStringLiteral("show ") + name); }
    // The text of an edit field, a label or a button.
    std::string Text(const QString& name) { return Show(name)["text"].toString().toStdString(); }

    // The shown pane of a tab (0 All, 1 VHF, 2 2m, 3 Es), line by line, the newest first;
    // the empty line after the last line end is left out.
    std::vector<PaneLine> Pane(int tab) {
        std::vector<PaneLine> lines;
        for (const QJsonValue& line : Show(QStringLiteral("spotView%1").arg(tab))["lines"].toArray()) {
            PaneLine runs;
            for (const QJsonValue& run : line.toArray())
                runs.push_back(
                    {run["text"].toString().toStdString(), run["colour"].toString().toStdString()});
            lines.push_back(std::move(runs));
        }
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }
    std::vector<std::string> PaneText(int tab) {
        std::vector<std::string> texts;
        for (const PaneLine& line : Pane(tab))
            texts.push_back(PlainText(line));
        return texts;
    }

    // Asks until a line of the tab's pane holds the text.
    bool WaitForText(int tab, const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EventGuardMs);
        std::vector<std::string> lines;
        while (std::chrono::steady_clock::now() < deadline) {
            lines = PaneText(tab);
            for (const std::string& line : lines)
                if (line.find(text) != std::string::npos) return true;
            QTest::qWait(50);
        }
        std::string shown;
        for (const std::string& line : lines)
            shown += "\n  " + line;
        ADD_FAILURE() << "tab " << tab << " shows no \"" << text << "\" in:" << shown;
        return false;
    }

    // The message boxes, prompts and file dialogs the program has shown.
    QJsonObject Log() { return Ask(QStringLiteral("log")); }

    // True when the process ended by itself with exit code 0.
    bool EndedCleanly() {
        // Waits with the test's own event loop running: the local servers keep answering.
        if (!WaitForEvent([&] { return process_.state() == QProcess::NotRunning; })) return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

private:
    static bool Succeeds(const QJsonObject& answer, const QString& name) {
        if (answer["ok"].toBool()) return true;
        ADD_FAILURE() << name.toStdString() << ": " << answer["error"].toString().toStdString();
        return false;
    }

    QProcess process_;
};

} // namespace velkaro::testing
