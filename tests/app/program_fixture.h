#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/start.h"
#include "display/spot_lines.h"
#include "tests/support/event_guard.h"
#include "tests/support/fake_cluster_node.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/test_clock.h"

namespace velkaro::testing {

inline const QString WebPagePath = QStringLiteral("/DxSpots.aspx");

// Binary mode keeps CR LF as stored, which the byte-for-byte comparisons need. A file that cannot
// be opened gives an empty string.
inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Records the addresses the program asks the system to open.
struct RecordingUrls : UrlOpener {
    bool OpenUrl(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;
};

// The program started as velkaro --home <a fresh folder>, pointed at a local fake node (its
// default cluster) and a local web cluster page, with scripted answers to its prompts.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { web.Serve(WebPagePath, HttpResponse::Page(FixtureBytes("web/spots.html"))); }

    ProgramEnvironment Environment() const {
        ProgramEnvironment environment;
        environment.Defaults = {"1.30", "DA0BCC", "127.0.0.1", node.PortText(), "JN58KH", "", "QX9Z"};
        environment.Presets = {"127.0.0.1", "127.0.0.1"};
        environment.DefaultFeedUrl = web.Url(WebPagePath + "?count=200&range=3").toString().toStdString();
        environment.UpdatePage = {updatePage, "1.30"};
        environment.FeedPresets = feedPresets;
        return environment;
    }

    // Starts the program with these arguments after --home; false when it did not start.
    bool Start(const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments{"--home", Folder().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ProgramHooks hooks;
        hooks.Presenter = &presenter;
        hooks.ChooseFile = [this](const FileDialogRequest& request) {
            fileRequests.push_back(request);
            return chosenFile;
        };
        hooks.EndProgram = [this] { ++endCount; };
        hooks.OpenAbout = openAbout;
        hooks.Urls = &urls;
        hooks.Now = [this] { return time.Utc; };
        // No test shows notifications on the desktop or sounds the speaker unless it asks to.
        hooks.NotificationBus = notificationBus;
        hooks.PlayAlertSound = [this] { ++alertSounds; };
        hooks.Connections = time.Clock();
        std::ostringstream out;
        std::ostringstream err;
        StartResult started = StartVelkaro(arguments, Environment(), FolderPlaces{}, hooks, out, err);
        program = std::move(started.Started);
        return program != nullptr;
    }

    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()); }
    std::filesystem::path SettingsFile() const { return Folder() / "velkaro.ini"; }
    std::string Settings() const { return FileBytes(SettingsFile()); }

    MainWindow& Window() { return program->Window(); }
    SetupDialog& Dialog() { return program->Setup(); }
    std::string Shown(int tab) { return TabText(program->Log(), tab); }
    QLabel& Status() { return Window().StatusWidget(); }
    std::string StatusText() { return Status().text().toStdString(); }

    bool WaitFor(const std::function<bool()>& condition) { return WaitForEvent(condition); }

    // The stored file as the first run writes it, for the test's node.
    std::string FirstRunFile(const std::string& call = "DL1ABC",
                             const std::string& locator = "JO62QM") const {
        // There is no [Position] section, because the first run has not stored a window place yet.
        // The text ends with a blank line, so tests can append that section directly.
        return "[Version]\r\nVersion=1.30\r\n\r\n"
               "[Call]\r\nOwnCall=" +
               call + "\r\n\r\n[Locator]\r\nOwnLocator=" + locator +
               "\r\n\r\n[Telnet]\r\nTelnet_Call=DA0BCC\r\nTelnet_Host=127.0.0.1\r\nTelnet_Port=" +
               node.PortText() + "\r\n\r\n[AutoUpdateCheck]\r\nUpdateCheck=on\r\n\r\n";
    }

    QTemporaryDir dir;
    TestClock time; // the connections' waits move only with it
    FakeClusterNode node;
    HttpTestServer web;
    ScriptedPresenter presenter;
    QString chosenFile;
    std::vector<FileDialogRequest> fileRequests;
    int endCount = 0;
    std::function<void(QWidget&)> openAbout;
    QUrl updatePage;                     // none: the build has no update page
    std::vector<FeedPreset> feedPresets; // what the setup dialog offers
    RecordingUrls urls;
    QDBusConnection notificationBus = QDBusConnection(QStringLiteral("no bus"));
    int alertSounds = 0;
    std::unique_ptr<Program> program;
};

} // namespace velkaro::testing
