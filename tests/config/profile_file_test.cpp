#include "config/profile_file.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace velkaro {
namespace {

TEST(ReadProfileValue, CutsTrimsAndDecodesValues) {
    const std::string long300(300, 'x');
    // 253 y, three blanks and z make 257 bytes. The cut at 254 keeps one of the blanks, so
    // trimming has to follow the cut to give 253 y.
    const std::string cutAtBlank = std::string(253, 'y') + "   z";
    // Here the cut at 254 keeps 252 y, a blank and a tab, and both of the latter must go.
    const std::string cutAtTab = std::string(252, 'y') + " \t z";
    const ProfileText profile("[S]\r\n"
                              "Long=" +
                              long300 +
                              "\r\n"
                              "CutAtBlank=" +
                              cutAtBlank +
                              "\r\n"
                              "CutAtTab=" +
                              cutAtTab +
                              "\r\n"
                              "Padded=   dl1abc \t \r\n"
                              "Latin=M\xfcller\r\n"
                              "Utf8=M\xc3\xbcller\r\n");
    EXPECT_EQ(ReadProfileValue(profile, "S", "Long", ""), std::string(254, 'x'));
    EXPECT_EQ(ReadProfileValue(profile, "S", "CutAtBlank", ""),
              std::string(253, 'y')); // blank left by the cut
    EXPECT_EQ(ReadProfileValue(profile, "S", "CutAtTab", ""), std::string(252, 'y'));
    EXPECT_EQ(ReadProfileValue(profile, "S", "Padded", ""), "dl1abc");
    // The byte 0xFC is not valid in UTF-8, so the value is converted and ü comes back as two
    // bytes. The next value is valid UTF-8 already and must not be converted again.
    EXPECT_EQ(ReadProfileValue(profile, "S", "Latin", ""),
              "M\xc3\xbcller"); // Windows-1252 from an older file
    EXPECT_EQ(ReadProfileValue(profile, "S", "Utf8", ""), "M\xc3\xbcller");
    EXPECT_EQ(ReadProfileValue(profile, "S", "Missing", "0.0"), "0.0");
    EXPECT_EQ(ReadProfileValue(profile, "T", "Long", "0"), "0");
}

TEST(ProfileFile, MissingFileReadsAsDefaultsAndIsMadeByTheFirstWrite) {
    TempFolder folder;
    const auto file = folder / "velkaro.ini";
    EXPECT_EQ(ReadProfileValue(file, "Call", "OwnCall", "none"), "none");
    EXPECT_FALSE(ReadProfileFile(file).Failure);

    EXPECT_EQ(WriteProfileValue(file, "Call", "OwnCall", "DL1ABC"), std::nullopt);
    EXPECT_EQ(WriteProfileValue(file, "Position", "Tab", "2"), std::nullopt);
    EXPECT_EQ(WriteProfileValue(file, "call", "owncall", "DL2XYZ"), std::nullopt);
    EXPECT_EQ(FileBytes(file), "[Call]\r\nOwnCall=DL2XYZ\r\n[Position]\r\nTab=2\r\n");
    EXPECT_EQ(EntryCount(folder.Path()), 1u); // no temporary file left beside it
}

TEST(ProfileFile, WriteThroughALinkReplacesItsTarget) {
    TempFolder folder;
    const auto target = folder / "real.ini";
    const auto link = folder / "velkaro.ini";
    WriteBytes(target, "[Call]\r\nOwnCall=DL1ABC\r\n");
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(WriteProfileValue(link, "Call", "OwnCall", "DL2XYZ"), std::nullopt);
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the target with the old call.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileBytes(target), "[Call]\r\nOwnCall=DL2XYZ\r\n");
}

TEST(ProfileFile, FolderThatCannotHoldFilesGivesAFailureNamingTheFile) {
    TempFolder folder;
    WriteBytes(folder / "not_a_folder", "x");
    const auto file = folder / "not_a_folder" / "velkaro.ini";
    const auto failure = WriteProfileValue(file, "Call", "OwnCall", "DL1ABC");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->File, file);
    EXPECT_FALSE(failure->Reason.empty());
    const std::string message = WriteFailureText(*failure);
    EXPECT_NE(message.find("'" + file.string() + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(failure->Reason), std::string::npos) << message;
}

TEST(ProfileFile, ReadOnlyFolderLeavesTheOldFileAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    TempFolder folder;
    const auto file = folder / "velkaro.ini";
    const std::string old = "[Call]\r\nOwnCall=DL1ABC\r\n";
    WriteBytes(file, old);
    // The folder can still be listed and entered but takes no new entries. The file itself stays
    // writable, so overwriting it in place would succeed and the expected failure would not come.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto failure = WriteProfileValue(file, "Call", "OwnCall", "DL2XYZ");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    ASSERT_TRUE(failure);
    EXPECT_EQ(FileBytes(file), old);
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

// The write stops part-way (a file size limit binds every user), as on a full disk.
TEST(ProfileFile, WriteFailingPartWayLeavesTheOldFileWholeAndNoTemporaryFile) {
    TempFolder folder;
    const auto file = folder / "velkaro.ini";
    const std::string old = "[Call]\r\nOwnCall=DL1ABC\r\n";
    WriteBytes(file, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // The old file has 24 bytes and the new one would need 234, so writing stops at 64. Only the
    // soft limit is lowered, as an ordinary user may raise that again up to the hard limit.
    limited.rlim_cur = 64;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error instead, so it must be ignored before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto failure = WriteProfileValue(file, "Call", "Comment", std::string(200, 'c'));
    // The limit holds for the whole process, so it is lifted before the assertions can return
    // early or print to a log file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(failure);
    EXPECT_EQ(FileBytes(file), old);
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(ProfileFile, UnreadableFileIsNotReplacedByASingleEntry) {
    TempFolder folder;
    const auto file = folder / "velkaro.ini";
    std::filesystem::create_directory(file); // exists, but no profile can be read from it
    // Changing one entry means reading the others first. Were the failed read taken for an empty
    // profile, the write would go on with this entry alone.
    const auto failure = WriteProfileValue(file, "Call", "OwnCall", "DL1ABC");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(ReadProfileFile(file).Failure);
}

} // namespace
} // namespace velkaro
