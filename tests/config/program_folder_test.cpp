/*
 * Checks the choice of the folder the program keeps its files in, and the test for developer
 * machines by name. The first takes its candidates as plain values, so just the portable case
 * needs a real folder.
 */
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

TEST(IsDeveloperMachine, ComparesNamesExactly) {
    const std::vector<std::string> machines = SplitList("SHACK;;Laptop-2;");
    EXPECT_EQ(machines, (std::vector<std::string>{"SHACK", "Laptop-2"}));
    EXPECT_TRUE(IsDeveloperMachine("SHACK", machines));
    EXPECT_FALSE(IsDeveloperMachine("shack", machines));
    // Empty parts are dropped from the list, so a machine without a name cannot match one.
    EXPECT_FALSE(IsDeveloperMachine("", SplitList(";")));
    EXPECT_FALSE(IsDeveloperMachine("SHACK", SplitList("")));
}

} // namespace
} // namespace velkaro
