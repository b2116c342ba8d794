#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace velkaro {

// Realistic telnet cluster traffic: spots on mixed bands (many of them sporadic-E spots
// naming two locators, some with square locators or other mode tags), spotters' locators
// after the time, bells, and the node's other lines (prompts, announcements, junk).
class SpotGenerator {
public:
    explicit SpotGenerator(std::uint32_t seed);
    // One line with its CR LF.
    std::string NextLine();

private:
    std::string Call();
    std::string Locator();
    std::string Square();
    std::string Comment(double& frequencyKHz);
    std::string SpotLine();
    int Pick(int count);

    std::mt19937 random_;
};

// count lines of cluster traffic.
std::string GenerateClusterText(std::size_t count, std::uint32_t seed);

} // namespace velkaro
