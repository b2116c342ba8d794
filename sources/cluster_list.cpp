/*
 * Parses a cluster list into entries, finds an entry by name and turns a clicked row into three
 * connection values. ReadClusterListFile loads and decodes the file and leaves the rest to
 * ParseClusterList. The parser and ChooseCluster both cut with SplitAt, whose pieces are views
 * into the caller's text, so that text must outlive them; the results are copied into strings.
 */
#include "sources/cluster_list.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "analysis/text.h"

namespace velkaro {

namespace {

// Gives one piece more than there are separators, so at least one, and keeps empty ones: "a||b" at
// "|" gives "a", "" and "b". The separator must not be empty: it would be found at 0 for ever.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + separator.size());
    }
}

} // namespace

std::vector<ClusterListEntry> ParseClusterList(std::string_view text, std::string_view separator) {
    const std::vector<std::string_view> pieces = SplitAt(text, "\r\n");
    std::vector<ClusterListEntry> entries;
    // Piece 0 is the title line; the last piece is what follows the last CR LF.
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        const std::string_view piece = pieces[k];
        const auto first = piece.find(separator);
        if (first == std::string_view::npos) break;
        // Added before the second separator is looked for, so "A|h" still leaves an entry with Key
        // "---1" and Name "A"; its "h" is not kept.
        ClusterListEntry& entry = entries.emplace_back();
        entry.Key = "---" + std::to_string(k);
        entry.Name = piece.substr(0, first);
        const std::string_view rest = piece.substr(first + separator.size());
        const auto second = rest.find(separator);
        if (second == std::string_view::npos) break;
        entry.Host = rest.substr(0, second);
        entry.Port = rest.substr(second + separator.size());
    }
    return entries;
}

std::optional<std::vector<ClusterListEntry>> ReadClusterListFile(const std::filesystem::path& file) {
    std::error_code error;
    // With an error code, a path that can't be examined gives nothing instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // Binary keeps the CR LF pairs that the parser splits at.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseClusterList(DecodeBytes(bytes));
}

std::optional<std::size_t> MatchingClusterIndex(const std::vector<ClusterListEntry>& entries,
                                                std::string_view telnetCall) {
    std::optional<std::size_t> index;
    // No early exit, so the last duplicate wins: "A" among A, B, A gives 3.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Name == telnetCall) index = i + 1;
    return index;
}

ClusterChoice ChooseCluster(std::string_view name, std::string_view host, std::string_view port) {
    const std::string joined = std::string(name) + "," + std::string(host) + "," + std::string(port);
    // Two commas are put in, so pieces 0 to 2 exist. "A,B", "h", "23" gives "A", "B", "h"; the 23
    // is dropped.
    const std::vector<std::string_view> pieces = SplitAt(joined, ",");
    return ClusterChoice{std::string(pieces[0]), std::string(pieces[1]), std::string(pieces[2])};
}

} // namespace velkaro
