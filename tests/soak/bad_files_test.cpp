#include <csignal>
#include <random>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "config/profile_file.h"
#include "config/settings_keys.h"
#include "tests/soak/soak_fixture.h"

// Files that are not what they should be: a settings file that is binary, cut short, huge
// or cannot be rewritten; a cluster list of binary junk; a replay file of a gigabyte or of
// binary data. A clear message or a sensible fall-back, never a crash, and nothing the user
// had replaced by garbage.
namespace velkaro::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

std::string RandomBytes(std::mt19937& random, std::size_t length, std::string_view excluded = {}) {
    std::string bytes;
    while (bytes.size() < length) {
        const char c = static_cast<char>(random() & 0xFF);
        if (excluded.find(c) == std::string_view::npos) bytes += c;
    }
    return bytes;
}

class BadFilesTest : public SoakTest {
protected:
    // Ends the running program and starts it anew, as the user would, with these answers.
    bool Restart(std::vector<std::optional<std::string>> answers) {
        program.reset();
        presenter = ScriptedPresenter(std::move(answers));
        return Start();
    }
    bool LoggedIn() {
        return RunEventLoopUntil([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); });
    }
};

// A file without a version this program can read is handled like an outdated one: the user
// is asked for call sign and locator again, as at a first run, and the file is replaced
// only once both answers are in and the new file has been written whole. A cancelled
// prompt leaves the old bytes as they were.
TEST_F(BadFilesTest, ASettingsFileWithoutAReadableVersionIsMadeAnewThroughThePrompts) {
    std::mt19937 random(4711);
    const std::string binary = RandomBytes(random, 4096);
    const std::string cutInItsVersion = FirstRunFile().substr(0, 14); // "[Version]\r\nVer"
    for (const std::string& old : {binary, cutInItsVersion}) {
        WriteBytes(SettingsFile(), old);
        ASSERT_TRUE(Restart({std::nullopt})) << "the call-sign prompt cancelled";
        EXPECT_EQ(endCount, 1);
        EXPECT_EQ(Settings(), old);
        endCount = 0;

        ASSERT_TRUE(Restart({"dl1abc", "jo62qm"}));
        ASSERT_EQ(presenter.Prompts.size(), 2U);
        EXPECT_EQ(presenter.Prompts[1].Text, "What is your Locator ? ");
        EXPECT_EQ(Settings(), FirstRunFile());
        EXPECT_TRUE(presenter.Shown.empty());
        EXPECT_TRUE(LoggedIn());
        EXPECT_EQ(node.Call(), "DL1ABC");
    }
}

// Cut short after its version, the file is current: what it holds is used, what is missing
// reads as missing (here the node: the connection cannot be made, which the user is told),
// and the exit adds the position without touching the rest.
TEST_F(BadFilesTest, ASettingsFileCutShortAfterItsVersionKeepsWhatItHolds) {
    const std::string full = FirstRunFile();
    const std::string cut = full.substr(0, full.find(SettingKeys::TelnetHost.Name) + 8);
    WriteBytes(SettingsFile(), cut);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(presenter.Prompts.empty());
    EXPECT_EQ(Dialog().CallField().text(), "DL1ABC");
    EXPECT_EQ(Dialog().LocatorField().text(), "JO62QM");
    ASSERT_EQ(presenter.Shown.size(), 1U);
    // The box names the node and why.
    EXPECT_TRUE(presenter.Shown[0].Text.starts_with("Can't connect to the telnet cluster DA0BCC ("))
        << presenter.Shown[0].Text;
    EXPECT_NE(presenter.Shown[0].Text.find("the port \"\" is not a number"), std::string::npos)
        << presenter.Shown[0].Text;

    Window().EndButton().click();
    EXPECT_EQ(endCount, 1);
    const std::string after = Settings();
    // The missing update switch counts as on (the box is checked, which writes it).
    EXPECT_TRUE(after.starts_with(cut + "\r\n[AutoUpdateCheck]\r\nUpdateCheck=on\r\n[Position]\r\nLeft="))
        << after;
    EXPECT_EQ(presenter.Shown.size(), 1U);
}

TEST_F(BadFilesTest, ATenMegabyteSettingsFileIsReadAndKeptWhole) {
    // The settings, then 10 MB of lines of binary junk (none of them a section header).
    std::mt19937 random(815);
    std::string junk;
    while (junk.size() < 10 * 1024 * 1024)
        junk += ";" + RandomBytes(random, 200, "\r\n") + "\r\n";
    const std::string old = FirstRunFile() + junk;
    WriteBytes(SettingsFile(), old);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Start());
    const qint64 startMs = clock.elapsed();
    EXPECT_TRUE(presenter.Prompts.empty());
    EXPECT_TRUE(LoggedIn());
    EXPECT_EQ(node.Call(), "DL1ABC");

    clock.restart();
    Window().EndButton().click();
    const qint64 endMs = clock.elapsed();
    std::printf("[soak] 10 MB settings file: start-up %lld ms, exit %lld ms\n",
                static_cast<long long>(startMs), static_cast<long long>(endMs));
    EXPECT_TRUE(presenter.Shown.empty());
    const std::string after = Settings();
    ASSERT_TRUE(after.starts_with(old)) << "the junk is the user's: it stays";
    EXPECT_TRUE(after.substr(old.size()).starts_with("[Position]\r\nLeft=")) << after.substr(old.size());
}

// The write stops part-way (a file size limit binds every user, as a full disk would): the
// user is told once, naming the file, and the file stays as it was, with no temporary file.
TEST_F(BadFilesTest, ASettingsFileThatCannotBeRewrittenStaysAsItWasAndTheUserIsTold) {
    const std::string old = FirstRunFile() + "[Position]\r\nLeft=1440\r\nTop=720\r\nSSTAB=2\r\n";
    WriteBytes(SettingsFile(), old);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(LoggedIn());
    Window().Tabs().setCurrentIndex(3);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 64;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    Window().EndButton().click();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(endCount, 1);
    ASSERT_EQ(presenter.Shown.size(), 1U);
    EXPECT_EQ(presenter.Shown[0].Text,
              WriteFailureText({SettingsFile(), std::generic_category().message(EFBIG)}));
    EXPECT_EQ(Settings(), old);
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// The list shows the entries the rules find in it, decoded (Windows-1252 where the bytes
// are no UTF-8), up to the first line that holds no separator; the file is never written.
TEST_F(BadFilesTest, AClusterListWithBinaryJunkShowsWhatCanBeReadAndIsNeverWritten) {
    std::mt19937 random(1234);
    const std::string list = "DX clusters\r\n"
                             "DB0ABC|db0abc.example|7300\r\n"
                             "\x01\xe4\0|\xfc\x7f|\x80\xff\r\n"s +
                             RandomBytes(random, 100000, "|") + "\r\nDB0XYZ|db0xyz.example|8000\r\n";
    const std::filesystem::path file = Folder() / "TelnetDXCluster.txt";
    WriteBytes(file, std::string_view(list.data(), list.size()));
    WriteBytes(SettingsFile(), FirstRunFile());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(LoggedIn());
    Window().SetupAction().trigger();
    ASSERT_EQ(Dialog().ListRowCount(), 2);
    EXPECT_EQ(Dialog().ListRow(1).Name, "DB0ABC");
    EXPECT_EQ(Dialog().ListRow(1).Port, "7300");
    EXPECT_EQ(Dialog().ListRow(2).Name, std::string("\x01\xc3\xa4\0", 4));
    EXPECT_EQ(Dialog().ListRow(2).Host, "\xc3\xbc\x7f");
    EXPECT_EQ(Dialog().ListRow(2).Port, "\xe2\x82\xac\xc3\xbf");
    EXPECT_TRUE(presenter.Shown.empty());
    Dialog().ExitButton().click();
    Window().EndButton().click();
    EXPECT_EQ(FileBytes(file), list);
}

TEST_F(BadFilesTest, AReplayFileOfAGigabyte) {
    // Spots, then a gigabyte of zeros as a sparse file holds them: a recording gone wrong.
    const std::string spots = SoakSpots(1, 5000);
    const QString path = dir.filePath("recorded.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(spots.data(), static_cast<qint64>(spots.size()));
        ASSERT_TRUE(file.resize(1LL << 30));
    }
    chosenFile = path;
    StartLoggedIn();
    const std::int64_t warmBytes = WarmUp();
    Console().LoadDebugFileButton().click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == 5000; })) << SpotCount();
    RunEventLoopFor(2s);
    const std::int64_t endBytes = ResidentBytes();
    const int progress = Window().ReplayProgress().value();
    Report("replay of a 1 GB file", warmBytes, endBytes,
           "progress " + std::to_string(progress / 10) + " % after the spots and 2 s");

    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, 5000, 5000));
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
    if (program->Replay().Running()) {
        EXPECT_TRUE(Window().ReplayProgress().isVisible());
        EXPECT_GT(progress, 0);
        EXPECT_FALSE(program->Console().LoadDebugFileButton().isEnabled());
        // Connect in the console ends the replay and goes back to the node.
        Console().ConnectButton().click();
        EXPECT_FALSE(program->Replay().Running());
        EXPECT_TRUE(LoggedIn());
    }
    EXPECT_FALSE(Window().ReplayProgress().isVisible());
    EXPECT_TRUE(program->Console().LoadDebugFileButton().isEnabled());
}

TEST_F(BadFilesTest, AReplayFileOfBinaryData) {
    // 4 MB of random bytes, NUL and bytes that are no UTF-8 among them, with spots between.
    std::mt19937 random(99);
    std::string bytes;
    const int spots = 1000;
    for (int n = 1; n <= spots; ++n)
        bytes += RandomBytes(random, 4000, "#") + "\r\n" + SoakSpot(n);
    const QString path = dir.filePath("binary.txt");
    WriteBytes(path.toStdString(), bytes);
    chosenFile = path;
    WriteBytes(SettingsFile(), FirstRunFile());
    ASSERT_TRUE(Start({"/FILE"}));
    const std::int64_t warmBytes = WarmUp();
    ASSERT_TRUE(RunEventLoopUntil([&] { return !program->Replay().Running(); }));
    const std::int64_t endBytes = ResidentBytes();
    Report("replay of binary data", warmBytes, endBytes);

    EXPECT_EQ(SpotCount(), spots);
    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, spots, spots));
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_FALSE(Window().ReplayProgress().isVisible());
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
}

} // namespace
} // namespace velkaro::testing
