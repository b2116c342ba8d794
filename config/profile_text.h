#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// Responsible for the text of a private-profile (INI) file. It is kept line by line, so that
// writing one entry leaves every other line (comments, unknown sections, blank lines) as it
// was. Section and key names match without regard to letter case; the text is raw bytes.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string_view bytes);

    // The value of the first matching entry with the blanks around it removed, or nothing
    // when the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Replaces the value of the entry in place, or adds the entry after the last entry of its
    // section, or adds the section with the entry at the end. The value goes in verbatim: a
    // line break inside it makes further lines, as it does in the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The lines, each ending in CR LF.
    std::string Bytes() const;

private:
    struct SectionRange {
        std::size_t Header; // index of the "[name]" line
        std::size_t End;    // index of the next header, or the number of lines
    };
    std::optional<SectionRange> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindEntry(const SectionRange& range, std::string_view key) const;

    std::vector<std::string> lines_;
};

} // namespace velkaro
