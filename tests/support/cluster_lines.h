#pragma once

#include <cstdio>
#include <string>

namespace velkaro::testing {

inline constexpr const char* NodePrompt = "TE1ST de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n";

// The fake node's prompt for the call that logged in.
inline std::string NodePromptFor(const std::string& call) {
    return call + " de Q1TST-2 18-Dec-2026 1243Z dxspider >\r\n";
}

// A spot line laid out as cluster nodes send it (75 characters up to the time), without
// its line end.
inline std::string ClusterSpot(const std::string& spotter, double kHz, const std::string& dxCall,
                               const std::string& comment, const std::string& time) {
    char line[200];
    std::snprintf(line, sizeof line, "DX de %-7.7s%11.1f  %-12.12s %-30.30s %-5.5s", (spotter + ":").c_str(),
                  kHz, dxCall.c_str(), comment.c_str(), time.c_str());
    return line;
}

} // namespace velkaro::testing
