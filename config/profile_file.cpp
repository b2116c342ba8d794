#include "config/profile_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "analysis/text.h"

namespace velkaro {

namespace {

constexpr std::size_t MaxValueCharacters = 254;

// A success does not clear errno, so callers set it to 0 before the operation. If it is still 0
// afterwards, no system reason is known and the fallback is used.
std::string ErrnoReason(const char* fallback) {
    return errno != 0 ? std::generic_category().message(errno) : fallback;
}

// The file that is really replaced: a link's target, so the link itself stays.
std::filesystem::path ReplacedFile(const std::filesystem::path& file) {
    std::error_code error;
    // For a missing file is_symlink is false, so a first save uses the path as given.
    if (!std::filesystem::is_symlink(file, error)) return file;
    const auto target = std::filesystem::canonical(file, error);
    return error ? file : target;
}

// The name stays in the target's folder, as in velkaro.ini.123.tmp, because a rename cannot move a
// file to another file system. The generator is seeded once and moves on with each call, so that
// names vary.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    static std::mt19937 generator{std::random_device{}()};
    std::filesystem::path temporary = file;
    temporary += "." + std::to_string(generator()) + ".tmp";
    return temporary;
}

} // namespace

std::string WriteFailureText(const WriteFailure& failure) {
    return "The settings could not be saved to the file '" + failure.File.string() + "' (" + failure.Reason +
           ").\r\nThe changes hold only until the program ends.";
}

ProfileRead ReadProfileFile(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file is no failure but an empty profile, which lets WriteProfileValue create it.
    if (!std::filesystem::exists(file, error)) return {};
    if (!std::filesystem::is_regular_file(file, error)) return {ProfileText{}, "not a regular file"};
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {ProfileText{}, ErrnoReason("cannot be opened")};
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {ProfileText{}, ErrnoReason("cannot be read")};
    return {ProfileText(bytes), std::nullopt};
}

std::optional<WriteFailure> WriteProfileFile(const std::filesystem::path& file, const ProfileText& text) {
    const std::filesystem::path target = ReplacedFile(file);
    const std::filesystem::path temporary = TemporaryBeside(target);
    std::error_code ignored;
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return WriteFailure{file, ErrnoReason("no file can be made in its folder")};
        const std::string bytes = text.Bytes();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing here rather than in the destructor writes out the buffer, so the test below sees
        // a late error such as a full disk.
        out.close();
        if (!out) {
            // Taken before the removal, which may change errno.
            const std::string reason = ErrnoReason("the file could not be written");
            std::filesystem::remove(temporary, ignored);
            return WriteFailure{file, reason};
        }
    }
    // The temporary file starts with default permissions, so those of the old file are copied
    // before it is replaced. If that fails, the save still goes on.
    if (const auto status = std::filesystem::status(target, ignored); std::filesystem::exists(status))
        std::filesystem::permissions(temporary, status.permissions(), ignored);
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        // Names the path the caller gave, not the target of a link.
        return WriteFailure{file, error.message()};
    }
    return std::nullopt;
}

std::string ReadProfileValue(const ProfileText& profile, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    const auto stored = profile.Find(section, key);
    // The default stands in only for a key that is not found. It skips the decoding, but not the
    // cut and trim below.
    const std::string text = stored ? DecodeBytes(*stored) : std::string(defaultValue);
    // The cut may leave blanks at the end; they go too, so that a value reads the same once it
    // has been written back.
    return std::string(TrimBlanks(CharLeft(text, MaxValueCharacters)));
}

std::string ReadProfileValue(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, std::string_view defaultValue) {
    // The failure is dropped here: an unreadable file has an empty text, so the default comes
    // back.
    return ReadProfileValue(ReadProfileFile(file).Text, section, key, defaultValue);
}

std::optional<WriteFailure> WriteProfileValue(const std::filesystem::path& file, std::string_view section,
                                              std::string_view key, std::string_view value) {
    ProfileRead read = ReadProfileFile(file);
    // The text of a failed read is empty; going on would replace the whole file with just the new
    // key.
    if (read.Failure) return WriteFailure{file, *read.Failure};
    read.Text.Set(section, key, value);
    return WriteProfileFile(file, read.Text);
}

} // namespace velkaro
