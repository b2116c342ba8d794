#include <iostream>
#include <string>
#include <vector>

#include "cli/analyse_command.h"
#include "cli/map_picture.h"

// velkaro-analyse --map runs this with its own arguments, checked once more here, and this
// draws the picture: the only one of the two that links the map and Qt's drawing.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return velkaro::RunAnalyseCommand(args, std::cin, std::cout, std::cerr, velkaro::WriteMapPicture);
}
