/*
 * Writes the generator's lines to standard output one at a time, so memory use does not grow with
 * COUNT, and the same SEED gives the same text from the same build.
 */
#include <cstdlib>
#include <iostream>

#include "spot_generator.h"

// velkaro-spotgen [COUNT [SEED]]: writes COUNT lines of cluster traffic (default 100000).
int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const long seed = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (count < 0) {
        std::cerr << "velkaro-spotgen: COUNT must not be negative\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    velkaro::SpotGenerator generator(static_cast<std::uint32_t>(seed));
    for (long i = 0; i < count; ++i)
        std::cout << generator.NextLine();
    return std::cout ? 0 : 1;
}
