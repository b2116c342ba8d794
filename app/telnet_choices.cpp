#include "app/telnet_choices.h"

#include <chrono>

#include "analysis/text.h"
#include "sources/telnet_session.h"

namespace velkaro {

namespace {

bool IsOff(std::string_view text) {
    return AsciiUpper(TrimSpaces(text)) == "OFF";
}

bool IsOn(std::string_view text) {
    return AsciiUpper(TrimSpaces(text)) == "ON";
}

} // namespace

TelnetSettings NodeOf(const Settings& settings) {
    return TelnetSettings{settings.TelnetCall, settings.TelnetHost, settings.TelnetPort, settings.OwnCall};
}

int KeepAliveMinutesOf(const Settings& settings) {
    const std::string_view text = TrimSpaces(settings.TelnetKeepAliveMinutes);
    int minutes = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || minutes > MaxKeepAliveMinutes) return KeepAlive::DefaultQuietTime.count();
        minutes = minutes * 10 + (c - '0');
    }
    if (minutes < MinKeepAliveMinutes || minutes > MaxKeepAliveMinutes)
        return KeepAlive::DefaultQuietTime.count();
    return minutes;
}

bool FailoverOn(const Settings& settings) {
    return IsOn(settings.TelnetFailover);
}

bool GapFillOn(const Settings& settings) {
    return !IsOff(settings.TelnetGapFill);
}

TelnetOptions TelnetOptionsOf(const Settings& settings) {
    TelnetOptions options;
    if (!TrimSpaces(settings.TelnetCommands).empty())
        options.CommandsAfterLogin = SplitCommands(settings.TelnetCommands);
    options.FillGaps = GapFillOn(settings);
    options.KeepAliveQuietTime = std::chrono::minutes{KeepAliveMinutesOf(settings)};
    return options;
}

TelnetDialogValues TelnetDialogValuesOf(const Settings& settings) {
    return {FailoverOn(settings), GapFillOn(settings), std::string(TrimSpaces(settings.TelnetCommands)),
            KeepAliveMinutesOf(settings)};
}

std::vector<std::string> SplitCommands(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const auto end = text.find(';');
        const std::string_view line = TrimSpaces(text.substr(0, end));
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

std::vector<TelnetSettings> NodesToTry(const TelnetSettings& chosen,
                                       const std::vector<ClusterListEntry>& list, bool failover) {
    std::vector<TelnetSettings> nodes = {chosen};
    if (!failover) return nodes;
    auto isChosen = [&](const ClusterListEntry& entry) {
        return TrimSpaces(entry.Host) == TrimSpaces(chosen.Host) &&
               TelnetPortNumber(entry.Port) == TelnetPortNumber(chosen.Port);
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (isChosen(list[i])) start = i + 1;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const ClusterListEntry& entry = list[(start + k) % list.size()];
        if (isChosen(entry) || TrimSpaces(entry.Host).empty() || !TelnetPortNumber(entry.Port)) continue;
        nodes.push_back({entry.Name, std::string(TrimSpaces(entry.Host)), entry.Port, chosen.OwnCall});
    }
    return nodes;
}

std::optional<std::string> ClusterEntryProblem(std::string_view name, std::string_view host,
                                               std::string_view port) {
    if (name.empty() || host.empty() || port.empty()) return "Name, host and port must all be filled in.";
    if (!CanStoreClusterEntry(name, host, port))
        return "Name, host and port may not hold \"" + std::string(ClusterSeparator) +
               "\", \",\" or a line break.";
    if (!TelnetPortNumber(port))
        return "The port \"" + std::string(port) + "\" is not a number from 1 to 65535.";
    return std::nullopt;
}

} // namespace velkaro
