#include "sources/cluster_list.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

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

// The lines, each without its line end (LF, or CR LF), and last what follows the last one.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> pieces = SplitAt(text, "\n");
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k)
        if (pieces[k].ends_with('\r')) pieces[k].remove_suffix(1);
    return pieces;
}

bool IsWholeEntry(std::string_view line) {
    const auto first = line.find(ClusterSeparator);
    return first != std::string_view::npos &&
           line.find(ClusterSeparator, first + ClusterSeparator.size()) != std::string_view::npos;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::vector<ClusterListEntry> ParseClusterList(std::string_view text, std::string_view separator) {
    const std::vector<std::string_view> pieces = SplitLines(text);
    std::vector<ClusterListEntry> entries;
    // Piece 0 is the title line; the last piece is what follows the last line end.
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        const std::string_view piece = pieces[k];
        const auto first = piece.find(separator);
        if (first == std::string_view::npos) break;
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
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::optional<std::string> bytes = ReadBytes(file);
    if (!bytes) return std::nullopt;
    return ParseClusterList(DecodeBytes(*bytes));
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

bool CanStoreClusterEntry(std::string_view name, std::string_view host, std::string_view port) {
    for (const std::string_view field : {name, host, port})
        if (field.empty() || field.find_first_of("|,\r\n") != std::string_view::npos) return false;
    return true;
}

ClusterListEditor::ClusterListEditor(std::string_view text) {
    const std::vector<std::string_view> pieces = SplitLines(text);
    lines_.assign(pieces.begin(), pieces.end() - 1);
    rest_ = pieces.back();
}

std::string ClusterListEditor::Text() const {
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\r\n";
    return text + rest_;
}

bool ClusterListEditor::Add(std::string_view name, std::string_view host, std::string_view port) {
    if (!CanStoreClusterEntry(name, host, port)) return false;
    if (lines_.empty()) // a title without its line end, or none
        lines_.push_back(rest_.empty() ? std::string(DefaultClusterListTitle) : std::exchange(rest_, {}));
    // Before the line that ends the list, if there is one, so that the new node is read.
    std::size_t at = 1;
    while (at < lines_.size() && IsWholeEntry(lines_[at]))
        ++at;
    const std::string separator(ClusterSeparator);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::string(name) + separator + std::string(host) + separator + std::string(port));
    return true;
}

bool ClusterListEditor::Edit(std::size_t position, std::string_view name, std::string_view host,
                             std::string_view port) {
    if (position < 1 || position > Entries().size() || !CanStoreClusterEntry(name, host, port)) return false;
    const std::string separator(ClusterSeparator);
    lines_[position] = std::string(name) + separator + std::string(host) + separator + std::string(port);
    return true;
}

bool ClusterListEditor::Remove(std::size_t position) {
    if (position < 1 || position > Entries().size()) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

std::optional<ClusterListEditor> ReadClusterListForEditing(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return error ? std::nullopt : std::optional<ClusterListEditor>(ClusterListEditor());
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::optional<std::string> bytes = ReadBytes(file);
    if (!bytes) return std::nullopt;
    return ClusterListEditor(DecodeBytes(*bytes));
}

bool WriteClusterListFile(const std::filesystem::path& file, const ClusterListEditor& list) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    const std::string text = list.Text();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

} // namespace velkaro
