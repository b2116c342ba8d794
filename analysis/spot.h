#pragma once

#include <string>

namespace velkaro {

// The current spot: the fields cut from one line and everything computed from them.
// The analysis overwrites it line by line and never clears it, so the Es results of the
// last two-locator spot stay until the next one (see SpotAnalyser).
struct Spot {
    // Cut from the line by the active column table.
    std::string Spotter;
    float FrequencyMHz = 0.0F;
    std::string DXCall;
    std::string Comment;
    std::string SpotTime;
    std::string TailField1;
    std::string TailField2;

    // Locators and mode found in the comment.
    std::string RestText;
    std::string Locator1; // six characters, four plus "??" (square only), or empty
    std::string Locator2;
    std::string Mode; // "??", "ES", "MS", "TR", "EME", "SAT" or "MUF"

    // Es path, written only for spots with two locators.
    std::string MidLocator;
    std::string FarLocator;
    double Azimuth = 0.0;           // degrees, own station to midpoint
    double Elevation = 0.0;         // degrees, own station to the reflection
    double OwnMidDistance = 0.0;    // km
    double CriticalFrequency = 0.0; // MHz
    double Muf = 0.0;               // MHz
    double Fot = 0.0;               // MHz

    bool operator==(const Spot&) const = default;
};

} // namespace velkaro
