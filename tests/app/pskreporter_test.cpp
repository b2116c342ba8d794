#include <filesystem>
#include <sstream>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/column_heading.h"
#include "program_fixture.h"
#include "tests/support/mosquitto_broker.h"
#include "ui/widget_look.h"

// The PSKreporter reports through the whole program, from a local mosquitto: the tabs, merging,
// the status line through a broker restart, the setup group and the choice of the source.
namespace velkaro::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// The line of the tab that names the call; empty when none does.
std::string LineWith(const std::string& tabText, const std::string& call) {
    std::istringstream lines(tabText);
    for (std::string line; std::getline(lines, line);)
        if (line.find(call) != std::string::npos) return line;
    return {};
}

class PskReporterTest : public ProgramTest {
protected:
    void SetUp() override { ASSERT_TRUE(broker.Running()); }

    std::string Port() const { return std::to_string(broker.Port()); }
    std::string Broker() const { return "PSKreporter 127.0.0.1:" + Port(); }
    std::string PskReporterSection(const std::string& use, const std::string& bands = "6m,2m") const {
        return "[PSKreporter]\r\nUse=" + use + "\r\nHost=127.0.0.1\r\nPort=" + Port() + "\r\nBands=" + bands +
               "\r\n";
    }
    // Started with the reports turned on in the settings.
    void StartWithReports(const std::vector<std::string>& options = {}) {
        WriteBytes(SettingsFile(), FirstRunFile() + PskReporterSection("on"));
        ASSERT_TRUE(Start(options));
        ASSERT_EQ(program->Mode(), SourceMode::PskReporter);
    }
    bool Connected() { return BackgroundOf(Status()) == Yellow; }
    void Publish(const std::vector<FixtureReport>& reports) {
        std::vector<MosquittoBroker::Message> messages;
        for (const FixtureReport& report : reports)
            messages.push_back(ReportMessage(report));
        ASSERT_TRUE(broker.Publish(messages));
    }
    PskReporterGroup& Group() { return Dialog().PskReporter(); }

    MosquittoBroker broker;
};

TEST_F(PskReporterTest, ReportsBecomeLinesInTheTabsTheirPathChooses) {
    StartWithReports();
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    EXPECT_EQ(StatusText(), Broker() + " – 6m, 2m – 0 reports/min, no report yet");
    // The live layout, as with a node.
    EXPECT_EQ(Window().TabView(0).font().pointSize(), TelnetPointSize);
    EXPECT_EQ(Window().TabView(3).Heading().toStdString(), ColumnHeading(TelnetColumns));
    EXPECT_FALSE(program->Console().isVisible());

    const struct {
        FixtureReport Sent;
        std::string Comment;
        bool InTab[4]; // All, VHF, 2m, Es
    } cases[] = {
        {ReportOf("EA7QXA", "IM78ab", "DL1QXA", "JO40aa", 50313000, "6m"),
         "JO40AA<ES>IM78AB FT8 -12dB",
         {true, true, false, true}},
        {ReportOf("DK1QXB", "JO41ab", "DL1QXB", "JO40aa", 50313000, "6m"),
         "JO40AA JO41AB FT8 -12dB",
         {true, true, false, false}},
        {ReportOf("I1QXC", "JN45aa", "F1QXC", "JN18aa", 144174000, "2m"),
         "JN18AA<ES>JN45AA FT8 -12dB",
         {true, true, true, true}},
    };
    std::vector<FixtureReport> sent;
    for (const auto& c : cases)
        sent.push_back(c.Sent);
    // Not subscribed to: a band left out of the settings.
    sent.insert(sent.begin() + 1, ReportOf("LU1QXD", "GF05aa", "PY1QXD", "GG87aa", 28074000, "10m"));
    Publish(sent);
    ASSERT_TRUE(WaitFor([&] { return program->Log().LineCount(0) == 3; }));
    QTest::qWait(50);
    EXPECT_EQ(program->Log().LineCount(0), 3U);
    EXPECT_THAT(Shown(0), Not(HasSubstr("LU1QXD")));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sent.SenderCall);
        for (int tab = 0; tab < 4; ++tab)
            EXPECT_EQ(!LineWith(Shown(tab), c.Sent.SenderCall).empty(), c.InTab[tab]) << "tab " << tab;
        const std::string line = LineWith(Shown(0), c.Sent.SenderCall);
        EXPECT_THAT(line, HasSubstr(c.Comment));
        // An Es hop shows its MUF as a typed Es spot does.
        EXPECT_EQ(line.find("MUF=") != std::string::npos, c.InTab[3]) << line;
    }
    // The newest on top.
    EXPECT_THAT(Shown(0).substr(0, Shown(0).find('\n')), HasSubstr("I1QXC"));
    EXPECT_EQ(program->LiveSpots().SpotCount(), 3);
}

// Reports are spots for the Es engine too: three paths whose midpoints lie close together make
// a cloud there, and for JO62QM it opens 6 m.
TEST_F(PskReporterTest, ReportsWhosePathsMeetMakeAnEsCloud) {
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO62QM") + PskReporterSection("on", "6m,4m"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(program->Mode(), SourceMode::PskReporter);
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    Publish({ReportOf("SP2NPX", "JO90wb", "F8KL", "JN23ne", 50137000, "6m"),
             ReportOf("YO2FQZ", "KN24xp", "F0TU", "IN98aa", 50103000, "6m"),
             ReportOf("9A2VWY", "JN83co", "DL3HK", "JO30aa", 70225000, "4m")});
    ASSERT_TRUE(WaitFor([&] { return Window().Clouds().topLevelItemCount() == 1; }));
    // Over northern Italy and the Alps, where the midpoints lie.
    const std::string square = Window().Clouds().topLevelItem(0)->text(0).toStdString();
    EXPECT_THAT(square, MatchesRegex("JN[56][67]"));
    ASSERT_TRUE(WaitFor([&] { return Window().Alerts().isVisible(); }));
    EXPECT_THAT(Window().Alerts().ShownTexts().front(), MatchesRegex(square + ": .*6 m confirmed.*"));

    // And recorded, each behind its arrival time, as a cluster's spots are.
    std::string recorded;
    for (const auto& day : std::filesystem::directory_iterator(Folder() / "spots"))
        recorded += FileBytes(day.path());
    for (const char* spotter : {"F8KL", "F0TU", "DL3HK"})
        EXPECT_THAT(recorded, MatchesRegex("(.|\n)*[0-9T:-]+Z DX de " + std::string(spotter) + ":(.|\n)*"))
            << recorded;
}

TEST_F(PskReporterTest, RepeatsOfAPairAreMergedAndMalformedMessagesSkipped) {
    StartWithReports();
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    FixtureReport repeat = ReportOf("EA7QXA", "IM78ab", "DL1QXA", "JO40aa", 50313000, "6m");
    std::vector<MosquittoBroker::Message> messages;
    messages.push_back(ReportMessage(repeat));
    repeat.UnixTime += 60;
    messages.push_back(ReportMessage(repeat));
    messages.push_back({"pskr/filter/v2/6m/FT8/x", "no JSON at all"});
    repeat.UnixTime += 540; // ten minutes after the pair's line
    messages.push_back(ReportMessage(repeat));
    ASSERT_TRUE(broker.Publish(messages));
    ASSERT_TRUE(WaitFor([&] { return program->PskReporter().ReportCount() == 3; }));

    ASSERT_EQ(program->Log().LineCount(0), 2U);
    EXPECT_THAT(Shown(3), HasSubstr("JO40AA<ES>IM78AB FT8 -12dB x2"));
    EXPECT_EQ(program->PskReporter().MalformedCount(), 1);
    EXPECT_TRUE(presenter.Shown.empty());

    // A Save starts the tabs afresh, and with them the merging: the pair's next report is shown.
    Window().SetupAction().trigger();
    Dialog().SaveButton().setEnabled(true);
    Dialog().SaveButton().click();
    EXPECT_EQ(program->Log().LineCount(0), 0U);
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    repeat.UnixTime += 60;
    Publish({repeat});
    ASSERT_TRUE(WaitFor([&] { return program->Log().LineCount(0) == 1; }));
    EXPECT_THAT(Shown(0), HasSubstr("JO40AA<ES>IM78AB FT8 -12dB "));
    EXPECT_THAT(Shown(0), Not(HasSubstr(" x")));
}

TEST_F(PskReporterTest, TheStatusLineFollowsABrokerRestartAndAClickReconnectsAtOnce) {
    StartWithReports();
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    const FixtureReport before = ReportOf("EA7QXA", "IM78ab", "DL1QXA", "JO40aa", 50313000, "6m");
    Publish({before, ReportOf("EA7QXB", "IM78ab", "DL1QXB", "JO40aa", 50313000, "6m")});
    ASSERT_TRUE(
        WaitFor([&] { return StatusText() == Broker() + " – 6m, 2m – 2 reports/min, last report 0 s ago"; }));
    time.Advance(3s);
    ASSERT_TRUE(
        WaitFor([&] { return StatusText() == Broker() + " – 6m, 2m – 2 reports/min, last report 3 s ago"; }));
    EXPECT_EQ(BackgroundOf(Status()), Yellow);

    broker.Stop();
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Red; }));
    EXPECT_THAT(StatusText(),
                MatchesRegex(Broker() + " lost \\(closed by the broker\\) – reconnecting in [4-6] s "
                                        "\\(attempt 1\\)"));
    // The automatic attempts fail in the status line alone.
    time.Advance(6s);
    ASSERT_TRUE(WaitFor([&] { return StatusText().find("(attempt 2)") != std::string::npos; }));
    EXPECT_THAT(StatusText(), MatchesRegex(Broker() + " lost \\(Connection refused\\) – reconnecting in "
                                                      "([89]|1[012]) s \\(attempt 2\\)"));
    EXPECT_EQ(BackgroundOf(Status()), Red);
    EXPECT_TRUE(presenter.Shown.empty());

    ASSERT_TRUE(broker.Start());
    QTest::mouseClick(&Status(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    // What came before the loss stays, and a pair shown then is not shown again.
    FixtureReport again = before;
    again.UnixTime += 60;
    Publish({again, ReportOf("EA7QXC", "IM78ab", "DL1QXC", "JO40aa", 50313000, "6m")});
    ASSERT_TRUE(WaitFor([&] { return program->Log().LineCount(0) == 3; }));
    QTest::qWait(50);
    EXPECT_EQ(program->Log().LineCount(0), 3U);
    EXPECT_THAT(Shown(0), HasSubstr("EA7QXA"));
    EXPECT_THAT(Shown(0), HasSubstr("EA7QXC"));
    EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(PskReporterTest, OnlyTheFirstFailedAttemptAfterTheStartOpensABox) {
    broker.Stop();
    StartWithReports();
    EXPECT_EQ(StatusText(), Broker() + " – connecting");
    EXPECT_EQ(BackgroundOf(Status()), White);
    ASSERT_TRUE(WaitFor([&] { return presenter.Shown.size() == 1; }));
    const Message& box = presenter.Shown[0];
    EXPECT_EQ(box.Text, "Can't connect to the PSKreporter broker 127.0.0.1:" + Port() +
                            ": Connection refused. Make sure host and port are correct in the setup; VELKARO "
                            "keeps trying.");
    EXPECT_EQ(box.Title, "Attention!");
    EXPECT_EQ(box.Buttons, MessageButtons::Ok);
    EXPECT_EQ(BackgroundOf(Status()), Red);

    time.Advance(6s);
    ASSERT_TRUE(WaitFor([&] { return StatusText().find("(attempt 2)") != std::string::npos; }));
    QTest::qWait(50);
    EXPECT_EQ(presenter.Shown.size(), 1U);
}

TEST_F(PskReporterTest, TheSetupGroupChoosesTheReportsAndSaveSwitchesToThemAndBack) {
    WriteBytes(SettingsFile(), FirstRunFile());
    ASSERT_TRUE(Start());
    ASSERT_EQ(program->Mode(), SourceMode::Telnet);
    Window().SetupAction().trigger();
    ASSERT_TRUE(Dialog().isVisible());
    // Nothing stored: the public feed's defaults.
    EXPECT_FALSE(Group().UseChecked());
    EXPECT_EQ(Group().HostField().text(), "mqtt.pskreporter.info");
    EXPECT_EQ(Group().PortField().text(), "1883");
    EXPECT_EQ(Group().Bands(), (std::vector<std::string>{"6m", "4m", "2m"}));
    EXPECT_FALSE(Group().BandBox("10m").isChecked());

    // What cannot be saved is refused with a message, and nothing changes.
    const std::string stored = Settings();
    const struct {
        std::string Name;
        std::function<void()> Edit;
        std::string Message;
    } refused[] = {
        {"no host", [&] { Group().HostField().clear(); },
         "The host of the PSKreporter broker is not correct !"},
        {"blank in the host", [&] { Group().HostField().setText("mqtt broker"); },
         "The host of the PSKreporter broker is not correct !"},
        {"port 0", [&] { Group().PortField().setText("0"); },
         "The port of the PSKreporter broker must be a number from 1 to 65535 !"},
        {"port too high", [&] { Group().PortField().setText("65536"); },
         "The port of the PSKreporter broker must be a number from 1 to 65535 !"},
        {"port no number", [&] { Group().PortField().setText("mqtt"); },
         "The port of the PSKreporter broker must be a number from 1 to 65535 !"},
        {"no band",
         [&] {
             for (const char* band : {"6m", "4m", "2m"})
                 Group().BandBox(band).click();
         },
         "Tick at least one band for the PSKreporter reports !"},
    };
    Group().UseBox().click();
    EXPECT_TRUE(Dialog().SaveButton().isEnabled());
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        Group().HostField().setText("127.0.0.1");
        Group().PortField().setText(QString::fromStdString(Port()));
        Group().SetBands({"6m", "4m", "2m"});
        c.Edit();
        presenter.Shown.clear();
        Dialog().SaveButton().click();
        ASSERT_EQ(presenter.Shown.size(), 1U);
        EXPECT_EQ(presenter.Shown[0].Text, c.Message);
        EXPECT_EQ(presenter.Shown[0].Icon, MessageIcon::Exclamation);
        EXPECT_TRUE(Dialog().isVisible());
        EXPECT_EQ(Settings(), stored);
        EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    }

    // Ticked, with the local broker: the settings name what was chosen, the bands left as they
    // were stay unnamed, and the reports replace the node.
    Group().HostField().setText("127.0.0.1");
    Group().PortField().setText(QString::fromStdString(Port()));
    Group().SetBands({"6m", "4m", "2m"});
    presenter.Shown.clear();
    Dialog().SaveButton().click();
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_THAT(Settings(),
                HasSubstr("[PSKreporter]\r\nUse=on\r\nHost=127.0.0.1\r\nPort=" + Port() + "\r\n"));
    EXPECT_THAT(Settings(), Not(HasSubstr("Bands=")));
    EXPECT_EQ(program->Mode(), SourceMode::PskReporter);
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    EXPECT_EQ(StatusText(), Broker() + " – 6m, 4m, 2m – 0 reports/min, no report yet");
    EXPECT_FALSE(program->Telnet().TelnetConnected());
    EXPECT_FALSE(program->Console().isVisible());

    // The dialog shows the stored choice; fewer bands are written once chosen.
    Window().SetupAction().trigger();
    EXPECT_TRUE(Group().UseChecked());
    EXPECT_EQ(Group().HostField().text(), "127.0.0.1");
    Group().BandBox("4m").click();
    Group().BandBox("2m").click();
    Dialog().SaveButton().click();
    EXPECT_THAT(Settings(), HasSubstr("Port=" + Port() + "\r\nBands=6m\r\n"));
    ASSERT_TRUE(WaitFor([&] { return StatusText() == Broker() + " – 6m – 0 reports/min, no report yet"; }));
    EXPECT_EQ(program->PskReporter().Topics(), (std::vector<std::string>{"pskr/filter/v2/6m/#"}));

    // Unticked: back to the node, and the broker is let go.
    Window().SetupAction().trigger();
    Group().UseBox().click();
    Dialog().SaveButton().click();
    EXPECT_THAT(Settings(), HasSubstr("[PSKreporter]\r\nUse=off\r\n"));
    EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    EXPECT_EQ(program->PskReporterConnection().Status().Now, PskReporterStatus::Phase::Closed);
    ASSERT_TRUE(WaitFor([&] { return program->Telnet().TelnetConnected() && Connected(); }));
    EXPECT_THAT(StatusText(), HasSubstr("Connected to"));
}

TEST_F(PskReporterTest, TheSettingsOrTheCommandLineChooseTheSourceAtTheStart) {
    const struct {
        std::string Call;
        std::string Use;
        std::vector<std::string> Options;
        SourceMode Mode;
    } cases[] = {
        {"DL1ABC", "on", {}, SourceMode::PskReporter},
        {"DL1ABC", "ON", {}, SourceMode::PskReporter},
        {"DL1ABC", "off", {}, SourceMode::Telnet},
        {"DL1ABC", "off", {"/PSKREPORTER"}, SourceMode::PskReporter},
        {"DL1ABC", "", {"/pskreporter"}, SourceMode::PskReporter},
        {"DL1ABC", "on", {"/TELNETCLUSTER"}, SourceMode::Telnet},
        {"DL1ABC", "on", {"/WEBCLUSTER"}, SourceMode::Web},
        // The reports stand instead of the web page the call sign chooses.
        {"!NOCALL!", "on", {}, SourceMode::PskReporter},
        {"!NOCALL!", "off", {}, SourceMode::Web},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call + " Use=" + c.Use + (c.Options.empty() ? "" : " " + c.Options[0]));
        WriteBytes(SettingsFile(), FirstRunFile(c.Call) + PskReporterSection(c.Use, "2m"));
        ASSERT_TRUE(Start(c.Options));
        EXPECT_EQ(program->Mode(), c.Mode);
        if (c.Mode == SourceMode::PskReporter) {
            ASSERT_TRUE(WaitFor([&] { return Connected(); }));
            EXPECT_EQ(StatusText(), Broker() + " – 2m – 0 reports/min, no report yet");
        } else {
            EXPECT_EQ(program->PskReporterConnection().Status().Now, PskReporterStatus::Phase::Closed);
        }
        program.reset();
    }
}

} // namespace
} // namespace velkaro::testing
