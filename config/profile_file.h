#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/profile_text.h"

namespace velkaro {

// Why a profile file could not be written. Nothing was changed on disk.
struct WriteFailure {
    std::filesystem::path File;
    std::string Reason;
};

// The one message the caller shows for a failed write; it names the file.
std::string WriteFailureText(const WriteFailure& failure);

struct ProfileRead {
    ProfileText Text;                   // empty for a missing or unreadable file
    std::optional<std::string> Failure; // why a file that exists could not be read
};

ProfileRead ReadProfileFile(const std::filesystem::path& file);

// Replaces the file as a whole: the text goes to a temporary file beside it, which is then
// renamed over it, so a failed write never leaves a half-written file behind.
std::optional<WriteFailure> WriteProfileFile(const std::filesystem::path& file, const ProfileText& text);

// A value as the program reads it: decoded from the file's bytes, cut to its first 254
// characters and without blanks around it; the default when the entry is missing.
std::string ReadProfileValue(const ProfileText& profile, std::string_view section, std::string_view key,
                             std::string_view defaultValue);
std::string ReadProfileValue(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, std::string_view defaultValue);

// Writes one entry, keeping the rest of the file. A file that exists but cannot be read is
// left alone rather than replaced by one holding only this entry.
std::optional<WriteFailure> WriteProfileValue(const std::filesystem::path& file, std::string_view section,
                                              std::string_view key, std::string_view value);

} // namespace velkaro
