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
    candidates.HomeVariable = "";
    EXPECT_EQ(ChooseProgramFolder(candidates), "/user/config");
    WriteBytes(executable / "velkaro.ini", "");
    EXPECT_EQ(ChooseProgramFolder(candidates), executable);
}

} // namespace
} // namespace velkaro
