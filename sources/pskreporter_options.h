#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The PSKreporter feed as people write it: in the settings file, the setup dialog and on
// velkaro-analyse's command line.
namespace velkaro {

// The bands that may be chosen, as the feed names them, in the order the dialog shows them.
inline const std::vector<std::string> PskBandChoices = {"10m", "6m", "4m", "2m"};

// A list of bands such as "6m,4m,2m": commas between them, blanks around them ignored, any
// letter case. The bands come in the order of PskBandChoices, each once; nothing when the list
// is empty or names a band that cannot be chosen.
std::optional<std::vector<std::string>> ParsePskBands(std::string_view text);
// The bands joined by the separator: "6m,4m,2m" for the file, "6m, 4m, 2m" for people.
std::string JoinPskBands(const std::vector<std::string>& bands, std::string_view separator = ",");

// A port as decimal text, 1 to 65535, blanks around it ignored.
std::optional<int> ParseBrokerPort(std::string_view text);

struct BrokerAddress {
    std::string Host;
    int Port = 0;
};
// "HOST:PORT", or "[IPv6]:PORT"; nothing when the host is empty or holds a blank, or the port
// is none (see ParseBrokerPort).
std::optional<BrokerAddress> ParseBrokerAddress(std::string_view text);

} // namespace velkaro
