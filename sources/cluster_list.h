#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The list of known telnet DX clusters that the user keeps in TelnetDXCluster.txt: a title
// line, then one "name|host|port" line per cluster, each ended by CR LF.
namespace velkaro {

inline constexpr char ClusterListFileName[] = "TelnetDXCluster.txt";
inline constexpr std::string_view ClusterSeparator = "|";

struct ClusterListEntry {
    std::string Key; // "---" and the entry's position from 1
    std::string Name;
    std::string Host;
    std::string Port;
    friend bool operator==(const ClusterListEntry&, const ClusterListEntry&) = default;
};

// The entries of the file's text. Fields are not trimmed; the port is everything after the
// second separator. Text after the last CR LF is no entry. A line without a separator ends
// the list before it, a line with only one ends the list after it (with its name alone).
std::vector<ClusterListEntry> ParseClusterList(std::string_view text,
                                               std::string_view separator = ClusterSeparator);

// The file's entries, decoded from its bytes; nothing when there is no file to read.
std::optional<std::vector<ClusterListEntry>> ReadClusterListFile(const std::filesystem::path& file);

// The position (from 1) of the last entry named exactly telnetCall, or nothing.
std::optional<std::size_t> MatchingClusterIndex(const std::vector<ClusterListEntry>& entries,
                                                std::string_view telnetCall);

struct ClusterChoice {
    std::string NodeName;
    std::string Host;
    std::string Port;
    friend bool operator==(const ClusterChoice&, const ClusterChoice&) = default;
};

// A clicked row becomes the telnet node: name, host and port are joined with "," and split
// again, so a "," inside a field moves the values along.
ClusterChoice ChooseCluster(std::string_view name, std::string_view host, std::string_view port);

} // namespace velkaro
