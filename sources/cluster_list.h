#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The list of known telnet DX clusters that the user keeps in TelnetDXCluster.txt: a title
// line, then one "name|host|port" line per cluster, each ended by CR LF (a hand-edited file
// may end them with LF alone).
namespace velkaro {

inline constexpr char ClusterListFileName[] = "TelnetDXCluster.txt";
inline constexpr std::string_view ClusterSeparator = "|";
// The title of a list the setup dialog starts from nothing.
inline constexpr std::string_view DefaultClusterListTitle = "Telnet DX-Clusters for VELKARO: name|host|port";

struct ClusterListEntry {
    std::string Key; // "---" and the entry's position from 1
    std::string Name;
    std::string Host;
    std::string Port;
    friend bool operator==(const ClusterListEntry&, const ClusterListEntry&) = default;
};

// The entries of the file's text. Fields are not trimmed; the port is everything after the
// second separator. Text after the last line end is no entry. A line without a separator ends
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

// Whether a node can be stored as an entry that reads back as it was and is chosen as it is:
// name, host and port not empty, none holding a separator, a comma or a line break.
bool CanStoreClusterEntry(std::string_view name, std::string_view host, std::string_view port);

// Responsible for the setup dialog's changes to the cluster list: adding, editing and removing
// nodes while every other line of the file stays as the user wrote it (the title, lines after
// the entries, text after the last line end). Written back, every line ends in CR LF.
class ClusterListEditor {
public:
    // The file's decoded text; an empty one for a list that does not exist yet.
    explicit ClusterListEditor(std::string_view text = {});

    std::vector<ClusterListEntry> Entries() const { return ParseClusterList(Text()); }
    // The list as the file holds it, CR LF line ends.
    std::string Text() const;

    // Each false, and nothing changed, for a node CanStoreClusterEntry refuses or a position
    // (from 1, as in the entries' keys) that is no entry. A new node goes after the last entry.
    bool Add(std::string_view name, std::string_view host, std::string_view port);
    bool Edit(std::size_t position, std::string_view name, std::string_view host, std::string_view port);
    bool Remove(std::size_t position);

private:
    std::vector<std::string> lines_; // the title first; each without its line end
    std::string rest_;               // after the last line end
};

// The file as the editor starts from: its text, or an empty list when there is no file.
// Nothing when a file is there but cannot be read.
std::optional<ClusterListEditor> ReadClusterListForEditing(const std::filesystem::path& file);

// Writes the list to the file, replacing it whole (through a temporary file beside it, so a
// failed write leaves the old list). False when it cannot be written.
bool WriteClusterListFile(const std::filesystem::path& file, const ClusterListEditor& list);

} // namespace velkaro
