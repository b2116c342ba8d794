/*
 * Builds random cluster lines from one seeded engine. NextLine draws the kind of line, and for a
 * spot SpotLine puts together calls, a comment with its frequency, a time and sometimes a square.
 * Every choice goes through Pick and advances the same engine, so adding or moving a single draw
 * changes the lines that follow for a given seed.
 */
#include "spot_generator.h"

#include <array>
#include <cstdio>

namespace velkaro {

namespace {

constexpr std::array<const char*, 12> Prefixes = {"DL", "G", "F", "EA", "I", "SM", "OH", "9A", "SP", "OK", "CT", "YO"};

} // namespace

SpotGenerator::SpotGenerator(std::uint32_t seed) : random_(seed) {}

// Gives 0 to count - 1, both included; count must be at least 1.
int SpotGenerator::Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

std::string SpotGenerator::Call() {
    std::string call = Prefixes[static_cast<std::size_t>(Pick(Prefixes.size()))];
    call += static_cast<char>('0' + Pick(10));
    for (int i = 0, n = 1 + Pick(3); i < n; ++i)
        call += static_cast<char>('A' + Pick(26));
    return call;
}

// European and North African squares, where Es spotters mostly are.
std::string SpotGenerator::Square() {
    std::string square;
    square += static_cast<char>('I' + Pick(3));
    square += static_cast<char>('L' + Pick(5));
    square += static_cast<char>('0' + Pick(10));
    square += static_cast<char>('0' + Pick(10));
    return square;
}

std::string SpotGenerator::Locator() {
    std::string locator = Square();
    locator += static_cast<char>('A' + Pick(24));
    locator += static_cast<char>('A' + Pick(24));
    return locator;
}

std::string SpotGenerator::Comment(double& frequencyKHz) {
    constexpr std::array<double, 6> Bands = {50100, 50313, 70200, 144300, 144174, 28074};
    frequencyKHz = Bands[static_cast<std::size_t>(Pick(Bands.size()))] + Pick(200) * 0.5;
    // Cases 0 to 5, half of the draws, name two places with an ES tag. The band is already drawn,
    // so it does not depend on the comment, except that case 10 replaces it with 14000 to 14349
    // kHz.
    switch (Pick(12)) {
    case 0:
    case 1:
    case 2:
        return Locator() + "<ES>" + Locator() + " tnx fb sig";
    case 3:
        return "es " + Locator() + " " + Locator() + " 599";
    case 4:
        return Square() + "<ES>" + Square();
    case 5:
        return Locator() + "(es)" + Square() + " ft8 -12";
    case 6:
        return "FT8 -15dB " + Square();
    case 7:
        return Square() + " ms 26 pings";
    case 8:
        return Locator() + "<TR>" + Locator();
    case 9:
        return "MUF 50.2 " + Locator();
    case 10:
        frequencyKHz = 14000 + Pick(350);
        return "CW 599 tnx qso";
    default:
        return "EME " + Locator() + " -22";
    }
}

std::string SpotGenerator::SpotLine() {
    double frequencyKHz = 0;
    const std::string comment = Comment(frequencyKHz);
    char line[160];
    // The widths keep the columns fixed, 75 characters in all. The longest call has six
    // characters, so with its colon it just fills the seven-character field.
    std::snprintf(line, sizeof line, "DX de %-7.7s%11.1f  %-12.12s %-30.30s %02d%02dZ", (Call() + ":").c_str(),
                  frequencyKHz, Call().c_str(), comment.c_str(), Pick(24), Pick(60));
    std::string text = line;
    if (Pick(3) == 0)
        text += " " + Square();
    if (Pick(4) == 0)
        text += "\a\a";
    return text;
}

std::string SpotGenerator::NextLine() {
    // Four draws in twenty give other lines, so about 80 % are spots.
    switch (Pick(20)) {
    case 0:
        return "TE1ST de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n";
    case 1:
        return "To ALL de " + Call() + ": 6m wide open to EA tonight\r\n";
    case 2:
        return "WWV de W0MU <18>:   SFI=150, A=4, K=1, No Storms -> No Storms\r\n";
    case 3:
        return "\r\n";
    default:
        return SpotLine() + "\r\n";
    }
}

std::string GenerateClusterText(std::size_t count, std::uint32_t seed) {
    SpotGenerator generator(seed);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += generator.NextLine();
    return text;
}

} // namespace velkaro
