#include "config/profile_text.h"

#include "analysis/text.h"

namespace velkaro {

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The name of a section header "[name]"; nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimBlanks(line);
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    return TrimBlanks(line.substr(0, line.find(']')));
}

// The key of an entry "key=value"; nothing for headers, comments and lines without "=".
std::optional<std::string_view> EntryKey(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() == '[' || line.front() == ';') return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return TrimBlanks(line.substr(0, equals));
}

// Lines without their LF or CR LF; a final line end starts no further line.
std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// The lines an entry takes in the file: its own and one more per line end inside the value.
std::vector<std::string> EntryLines(std::string_view key, std::string_view value) {
    std::string text(key);
    text += '=';
    text += value;
    text += "\r\n";
    return SplitLines(text);
}

} // namespace

ProfileText::ProfileText(std::string_view bytes) : lines_(SplitLines(bytes)) {}

std::optional<ProfileText::SectionRange> ProfileText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (!name || !EqualsIgnoringCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileText::FindEntry(const SectionRange& range, std::string_view key) const {
    for (std::size_t i = range.Header + 1; i < range.End; ++i) {
        const auto name = EntryKey(lines_[i]);
        if (name && EqualsIgnoringCase(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto entry = FindEntry(*range, key);
    if (!entry) return std::nullopt;
    const std::string_view line = lines_[*entry];
    return std::string(TrimBlanks(line.substr(line.find('=') + 1)));
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    const auto range = FindSection(section);
    if (!range) {
        lines_.push_back("[" + std::string(section) + "]");
        const auto entry = EntryLines(key, value);
        lines_.insert(lines_.end(), entry.begin(), entry.end());
        return;
    }
    if (const auto found = FindEntry(*range, key)) {
        // The stored spelling of the key stays, as does everything around the entry.
        const std::string storedKey(*EntryKey(lines_[*found]));
        const auto entry = EntryLines(storedKey, value);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*found));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*found), entry.begin(), entry.end());
        return;
    }
    // After the section's last entry, so blank lines and comments before the next header stay there.
    std::size_t at = range->Header + 1;
    for (std::size_t i = range->Header + 1; i < range->End; ++i)
        if (EntryKey(lines_[i])) at = i + 1;
    const auto entry = EntryLines(key, value);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry.begin(), entry.end());
}

std::string ProfileText::Bytes() const {
    std::string bytes;
    for (const std::string& line : lines_) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace velkaro
