#include <iostream>
#include <string>
#include <vector>

#include "cli/analyse_command.h"
#include "cli/map_program.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The map is drawn by another program, so that the text modes start without Qt's drawing.
    return velkaro::RunAnalyseCommand(
        args, std::cin, std::cout, std::cerr,
        [argv](const velkaro::MapPictureRequest&, std::istream&, std::ostream& err) {
            return velkaro::ExecMapPictureProgram(argv, err);
        });
}
