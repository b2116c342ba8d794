/*
 * Runs the program through its update check at start, from the check box and from the button.
 * Tests that need a page serve it and point updatePage at it, then start the program with a chosen
 * stored switch. They judge the outcome by the request count, the messages shown, the opened URLs
 * and the switch read back from the settings file. Page and scripted answer must be ready before
 * the start, because a stored "on" checks without further input.
 */
#include <QCheckBox>
#include <QPushButton>

#include <gmock/gmock.h>

#include "config/profile_file.h"
#include "info/update_checker.h"
#include "tests/app/program_fixture.h"

namespace velkaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const QString DownloadPath = QStringLiteral("/qx9zzv/download.htm");

class UpdateCheckTest : public ProgramTest {
protected:
    // A second start: the stored file already holds the update switch.
    bool StartWithStoredSwitch(const std::string& updateCheck) {
        // The 14 characters of "UpdateCheck=on" are swapped, so "off" gives "UpdateCheck=off". If
        // the first-run file lacks that text, find returns npos and replace throws, which stops
        // the test.
        std::string file = FirstRunFile();
        file.replace(file.find("UpdateCheck=on"), 14, "UpdateCheck=" + updateCheck);
        WriteBytes(SettingsFile(), file);
        return Start();
    }
    std::string StoredSwitch() const {
        return ReadProfileValue(SettingsFile(), "AutoUpdateCheck", "UpdateCheck", "(none)");
    }
    // Returns the first shown message containing the text, or null if there is none, so test for
    // null before dereferencing. The pointer refers to an element of presenter.Shown.
    const Message* Box(std::string_view text) const {
        for (const Message& box : presenter.Shown)
            if (box.Text.find(text) != std::string::npos)
                return &box;
        return nullptr;
    }
};

TEST_F(UpdateCheckTest, AStoredOnChecksAtStartAndYesOpensTheDownloadPage) {
    web.Serve(DownloadPath, HttpResponse::Page(FixtureBytes("update/download_1_4.htm")));
    updatePage = web.Url(DownloadPath);
    presenter.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(StartWithStoredSwitch("on"));
    ASSERT_TRUE(WaitFor([&] { return Box("is available !") != nullptr; }));
    const Message& question = *Box("is available !");
    EXPECT_EQ(question.Text, "Version  V1.4  is available !  \r\nDo you want to open the download page in your web "
                             "browser ?\r\n");
    EXPECT_EQ(question.Icon, MessageIcon::Question);
    EXPECT_EQ(question.Buttons, MessageButtons::YesNo);
    EXPECT_THAT(urls.Opened, ElementsAre(updatePage.toString().toStdString()));
    EXPECT_EQ(web.RequestCount(DownloadPath), 1);
}

TEST_F(UpdateCheckTest, AStoredOffChecksNothingAndTheBoxWritesTheSwitchAtOnce) {
    web.Serve(DownloadPath, HttpResponse::Page(FixtureBytes("update/download_1_30.htm")));
    updatePage = web.Url(DownloadPath);
    ASSERT_TRUE(StartWithStoredSwitch("off"));
    // Gives an unwanted request time to arrive; a count of 0 straight after the start would prove
    // little.
    QTest::qWait(100);
    EXPECT_EQ(web.RequestCount(DownloadPath), 0);
    EXPECT_FALSE(Dialog().AutoUpdateBox().isChecked());

    Dialog().AutoUpdateBox().click();
    EXPECT_EQ(StoredSwitch(), "on"); // before the page has come
    ASSERT_TRUE(WaitFor([&] { return web.RequestCount(DownloadPath) == 1; }));
    Dialog().AutoUpdateBox().click();
    EXPECT_EQ(StoredSwitch(), "off");
    QTest::qWait(100);
    EXPECT_EQ(web.RequestCount(DownloadPath), 1);
    EXPECT_EQ(Box("No updates available"), nullptr); // the box's own check says nothing
}

TEST_F(UpdateCheckTest, TheButtonSaysWhenNothingIsNewer) {
    web.Serve(DownloadPath, HttpResponse::Page(FixtureBytes("update/download_1_30.htm")));
    updatePage = web.Url(DownloadPath);
    ASSERT_TRUE(StartWithStoredSwitch("off"));
    Dialog().CheckForUpdatesButton().click();
    ASSERT_TRUE(WaitFor([&] { return Box(NoUpdatesText) != nullptr; }));
    EXPECT_EQ(Box(NoUpdatesText)->Title, std::optional<std::string>(UpdateCheckTitle));
}

TEST_F(UpdateCheckTest, ABuildWithoutAnUpdatePageChecksNothingAndTheButtonSaysSo) {
    ASSERT_TRUE(StartWithStoredSwitch("on"));
    Dialog().CheckForUpdatesButton().click();
    // There is no WaitFor here: with no page to fetch, the message must be there when click
    // returns.
    ASSERT_NE(Box(NoUpdatePageText), nullptr);
    Dialog().AutoUpdateBox().click();
    EXPECT_EQ(StoredSwitch(), "off");
}

} // namespace
} // namespace velkaro::testing
