#include "sources/pskreporter_options.h"

#include <algorithm>
#include <charconv>

#include "analysis/text.h"

namespace velkaro {

std::optional<std::vector<std::string>> ParsePskBands(std::string_view text) {
    std::vector<bool> chosen(PskBandChoices.size(), false);
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string band = AsciiUpper(TrimBlanks(text.substr(0, comma)));
        const auto found =
            std::find_if(PskBandChoices.begin(), PskBandChoices.end(),
                         [&](const std::string& choice) { return AsciiUpper(choice) == band; });
        if (found == PskBandChoices.end()) return std::nullopt;
        chosen[static_cast<std::size_t>(found - PskBandChoices.begin())] = true;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    std::vector<std::string> bands;
    for (std::size_t i = 0; i < PskBandChoices.size(); ++i)
        if (chosen[i]) bands.push_back(PskBandChoices[i]);
    return bands;
}

std::string JoinPskBands(const std::vector<std::string>& bands, std::string_view separator) {
    std::string joined;
    for (const std::string& band : bands) {
        if (!joined.empty()) joined += separator;
        joined += band;
    }
    return joined;
}

std::optional<int> ParseBrokerPort(std::string_view text) {
    text = TrimBlanks(text);
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

std::optional<BrokerAddress> ParseBrokerAddress(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const bool plain = !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '[' || c == ']';
    });
    // A port with blanks around it is no part of one word on a command line.
    const std::string_view portText = text.substr(colon + 1);
    const auto port = portText == TrimBlanks(portText) ? ParseBrokerPort(portText) : std::nullopt;
    if (!plain || !port) return std::nullopt;
    return BrokerAddress{std::string(host), *port};
}

} // namespace velkaro
