#include "config/program_folder.h"

#include <gtest/gtest.h>

#include "config/built_in_values.h"
#include "temp_folder.h"

namespace velkaro {
namespace {

TEST(ChooseProgramFolder, HomeOptionThenVariableThenPortableThenUserFolder) {
    TempFolder folder;
    const auto executable = folder / "bin";
    std::filesystem::create_directory(executable);
    ProgramFolderCandidates candidates{"/home/option", "/home/variable", executable, "/user/config"};
    EXPECT_EQ(ChooseProgramFolder(candidates), "/home/option");
    candidates.HomeOption.reset();
    EXPECT_EQ(ChooseProgramFolder(candidates), "/home/variable");
    // A variable that is set but empty counts as not set.
    candidates.HomeVariable = "";
    EXPECT_EQ(ChooseProgramFolder(candidates), "/user/config");
    // The executable's folder wins over the user folder as soon as it holds this file, even an
    // empty one.
    WriteBytes(executable / "velkaro.ini", "");
    EXPECT_EQ(ChooseProgramFolder(candidates), executable);
}

TEST(ChooseSpotsFolder, TheUsersDataFolderUnlessTheProgramsFolderWasChosen) {
    TempFolder folder;
    const auto executable = folder / "bin";
    std::filesystem::create_directory(executable);
    ProgramFolderCandidates candidates{"/home/option", "/home/variable", executable, "/user/config", "/user/data"};
    EXPECT_EQ(ChooseSpotsFolder(candidates), "/home/option/spots");
    candidates.HomeOption.reset();
    EXPECT_EQ(ChooseSpotsFolder(candidates), "/home/variable/spots");
    candidates.HomeVariable.reset();
    EXPECT_EQ(ChooseSpotsFolder(candidates), "/user/data/spots");
    WriteBytes(executable / "velkaro.ini", "");
    EXPECT_EQ(ChooseSpotsFolder(candidates), executable / "spots");
}

} // namespace
} // namespace velkaro
