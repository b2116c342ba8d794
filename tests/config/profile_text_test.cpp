#include "config/profile_text.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(ProfileText, WritesAppendEntriesToTheirSectionAndSectionsToTheEnd) {
    ProfileText profile;
    profile.Set("Version", "Version", "1.30\r\n");
    profile.Set("Node", "Name", "DA0BCC");
    profile.Set("Node", "Host", "host");
    profile.Set("Node", "Port", "7300\r\n");
    // A late entry of the first section goes after its last entry, before the empty line.
    profile.Set("version", "Build", "7");
    EXPECT_EQ(profile.Bytes(), "[Version]\r\nVersion=1.30\r\nBuild=7\r\n\r\n"
                               "[Node]\r\nName=DA0BCC\r\nHost=host\r\nPort=7300\r\n\r\n");
}

TEST(ProfileText, ReplacesInPlaceKeepingEverythingElse) {
    const std::string file = "; written by hand\r\n"
                             "top=level\r\n"
                             "[Extra]\r\n"
                             "Colour = blue ; not a comment\r\n"
                             "\r\n"
                             "[ position ]\r\n"
                             "; the window\r\n"
                             "  left = 100\r\n"
                             "Top=200\r\n"
                             "\r\n"
                             "; about the next one\r\n"
                             "[Later]\r\n"
                             "Left=9\r\n";
    ProfileText profile(file);
    profile.Set("POSITION", "LEFT", "2160");
    profile.Set("Position", "Tab", "2");
    EXPECT_EQ(profile.Bytes(), "; written by hand\r\n"
                               "top=level\r\n"
                               "[Extra]\r\n"
                               "Colour = blue ; not a comment\r\n"
                               "\r\n"
                               "[ position ]\r\n"
                               "; the window\r\n"
                               "left=2160\r\n"
                               "Top=200\r\n"
                               "Tab=2\r\n"
                               "\r\n"
                               "; about the next one\r\n"
                               "[Later]\r\n"
                               "Left=9\r\n");
}

TEST(ProfileText, FindsEntriesIgnoringCaseAndBlanks) {
    const ProfileText profile("top=level\n"
                              "[Call]\n"
                              ";OwnCall=commented\n"
                              "no equals sign\n"
                              "\t OWNCALL \t=  dl1abc  \n"
                              "OwnCall=second\n"
                              "[call]\n"
                              "Empty=\n");
    // The commented line is passed over, and of the two real entries the first one wins.
    EXPECT_EQ(profile.Find("call", "owncall"), "dl1abc");
    EXPECT_EQ(profile.Find("Call", "Empty"), std::nullopt); // only the first section of a name counts
    EXPECT_EQ(profile.Find("Call", "no equals sign"), std::nullopt);
    // An entry above the first header belongs to no section.
    EXPECT_EQ(profile.Find("Call", "top"), std::nullopt);
    EXPECT_EQ(profile.Find("Locator", "OwnLocator"), std::nullopt);
    // An entry without a value gives an empty text, which callers can tell from the std::nullopt
    // of a missing one.
    EXPECT_EQ(ProfileText("[A]\r\nKey=\r\n").Find("A", "Key"), "");
}

TEST(ProfileText, RewritesLinesWithCrLf) {
    ProfileText profile("[A]\nKey=1\nOther=2");
    profile.Set("A", "Key", "3");
    // Lines that were not set get CR LF too, even the last one, which had no line end at all. An
    // empty text stays empty.
    EXPECT_EQ(profile.Bytes(), "[A]\r\nKey=3\r\nOther=2\r\n");
    EXPECT_EQ(ProfileText("").Bytes(), "");
}

} // namespace
} // namespace velkaro
