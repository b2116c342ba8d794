#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot_analyser.h"
#include "display/live_spot_processor.h"
#include "display/spot_lines.h"
#include "sources/telnet_chunk_processor.h"

namespace velkaro::testing {

// The live path without a window or a socket: chunk processing, live spot processing and
// the spot log, as the program wires them, with what went out recorded.
struct LivePath {
    int LocatorMessages = 0;
    std::function<void()> WhileLocatorMessage; // runs while the "box" about the locator is open
    SpotLog Log;
    SpotAnalyser Analyser{TelnetColumns, "JO40AA", [this](std::string_view) {
                              ++LocatorMessages;
                              if (WhileLocatorMessage) WhileLocatorMessage();
                          }};
    LiveSpotProcessor Live{Log, Analyser};
    std::vector<std::string> Spots; // handed on, in order
    std::vector<std::string> Prompts;
    int Logins = 0;
    TelnetChunkProcessor Processor{{[this] { ++Logins; },
                                    [this](const std::string& line) {
                                        Spots.push_back(line);
                                        Live.ProcessLiveSpot(line, {});
                                    },
                                    [this](const std::string& prompt) {
                                        Prompts.push_back(prompt);
                                        Log.AddNewest(BannerLines(prompt));
                                    },
                                    {}}};
};

} // namespace velkaro::testing
