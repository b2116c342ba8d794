// A settings file from outside through the private-profile reader and writer and the settings
// store, in memory and on disk.
//
// Input: the file's bytes, then the bytes of a value to write, then four choice bytes (the key
// to write, the value's length as two bytes, flags).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/text.h"
#include "config/profile_file.h"
#include "config/profile_text.h"
#include "config/settings.h"
#include "config/settings_keys.h"
#include "config/window_placement.h"
#include "support/fuzz_check.h"

namespace velkaro {
namespace {

using fuzz::Check;

// Puts a fuzzed settings file through the profile text and the settings store, and checks that
// what is read can be written and read back unchanged. The last four bytes choose an entry, a
// value length and flags; the value is cut from the end of the remaining bytes and the file gets
// what stands before it. CheckInMemory runs first, CheckOnDisk only when bit 0 of flags is set.
// The disk checks go through three stages, a single write, the dialog's save and a load, and put
// the original bytes back before each, because a stage may change the file.
struct EntryName {
    const char* Section;
    const char* Key;
};

// The program's own entries first, then names in other spellings and of unknown entries.
constexpr std::array<EntryName, 16> EntryNames = {{
    {"Version", "Version"},
    {"Call", "OwnCall"},
    {"Locator", "OwnLocator"},
    {"Telnet", SettingKeys::TelnetCall.Name.data()},
    {"Telnet", SettingKeys::TelnetHost.Name.data()},
    {"Telnet", SettingKeys::TelnetPort.Name.data()},
    {"AutoUpdateCheck", "UpdateCheck"},
    {"Position", "Left"},
    {"Position", "Top"},
    {"Position", SettingKeys::SelectedTab.Name.data()},
    {"POSITION", "sstab"},
    {"call", "OWNCALL"},
    {"Extra", "Colour"},
    {"Telnet", "Telnet_User"},
    {"S", "K"},
    {"Version", "Build"},
}};

// The first ten rows of EntryNames are the settings themselves, in the order of the values array
// in CheckInMemory. The two are matched by index, so they must be changed together.
constexpr std::size_t SettingsEntryCount = 10;

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What reading a written value gives: the value without blanks around it, decoded, cut to
// its first 254 characters and again without blanks around it.
std::string ReadBack(std::string_view written) {
    // The second trim matters when the cut falls after a blank: 253 letters, a blank and more text
    // are cut to 254 characters ending in that blank, and 253 remain.
    return std::string(TrimBlanks(CharLeft(DecodeBytes(TrimBlanks(written)), 254)));
}

std::vector<std::string> Lines(const ProfileText& profile) {
    std::vector<std::string> lines;
    const std::string bytes = profile.Bytes();
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        Check(end != std::string_view::npos, "every line of a profile ends in CR LF");
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    return lines;
}

// Writing one entry keeps every other line where it was: it replaces one line, inserts one,
// or appends a header and the entry.
void CheckOnlyTheEntryChanged(const std::vector<std::string>& before, const std::vector<std::string>& after,
                              const EntryName& name, std::string_view value) {
    // Only the end of the line is compared: the key in front may stand in the file in another
    // spelling than the one written.
    const std::string entryEnd = "=" + std::string(value);
    auto isEntry = [&](const std::string& line) { return line.ends_with(entryEnd); };
    if (after.size() == before.size()) {
        // No change at all is fine, as when the entry already held this value.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) {
                ++changed;
                Check(isEntry(after[i]), "a replaced line is the entry written", after[i]);
            }
        Check(changed <= 1, "writing an entry replaces at most one line");
    } else if (after.size() == before.size() + 1) {
        // The first difference marks the insertion; without one, at stops at before.size(), the
        // last index of after. An entry equal to the line it goes before does no harm: A, B
        // becoming A, A, B gives at = 1, and B is compared with B.
        std::size_t at = 0;
        while (at < before.size() && before[at] == after[at])
            ++at;
        Check(isEntry(after[at]), "an inserted line is the entry written", after[at]);
        Check(std::equal(before.begin() + static_cast<std::ptrdiff_t>(at), before.end(),
                         after.begin() + static_cast<std::ptrdiff_t>(at) + 1),
              "the lines after an inserted entry stay");
    } else {
        // A profile that lost lines ends up in this branch too and fails here.
        Check(after.size() == before.size() + 2, "writing an entry adds at most a header and the entry");
        Check(std::equal(before.begin(), before.end(), after.begin()), "a new section goes after every line");
        Check(after[before.size()] == "[" + std::string(name.Section) + "]",
              "a new section starts with its header", after[before.size()]);
        Check(isEntry(after.back()), "a new section holds the entry", after.back());
    }
}

bool SameSettings(const Settings& a, const Settings& b) {
    return std::memcmp(&a.SettingsVersionValue, &b.SettingsVersionValue, sizeof(double)) == 0 &&
           a.OwnCall == b.OwnCall && a.OwnLocator == b.OwnLocator && a.TelnetCall == b.TelnetCall &&
           a.TelnetHost == b.TelnetHost && a.TelnetPort == b.TelnetPort && a.UpdateCheck == b.UpdateCheck &&
           a.Left == b.Left && a.Top == b.Top && a.SelectedTab == b.SelectedTab;
}

// The process id keeps the folders of fuzzers running side by side apart. The folder is created in
// the first call; later calls only return its path.
const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("velkaro-fuzz-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(WorkFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "the work file can be written");
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Filled by position. CheckOnDisk compares versions with the number 1.3, so it has to follow when
// the 1.30 here changes.
SettingsDefaults Defaults() {
    return SettingsDefaults{"1.30", "DA0BCC", "node.test", "7300", "JN58KH", "", ""};
}

void CheckInMemory(const std::string& fileBytes, const EntryName& name, const std::string& value) {
    const ProfileText profile(fileBytes);
    const Settings settings = ReadAllSettings(profile);

    // The text as it would be written reads the same, and writing it again changes nothing.
    const ProfileText rewritten(profile.Bytes());
    Check(rewritten.Bytes() == profile.Bytes(), "a written profile reads back as written");
    Check(SameSettings(ReadAllSettings(rewritten), settings), "a rewritten file gives the same settings");

    // Every value read, written into a copy, reads back the same.
    ProfileText copy = profile;
    const std::string values[SettingsEntryCount] = {
        ReadProfileValue(profile, "Version", "Version", "0.0"),
        settings.OwnCall,
        settings.OwnLocator,
        settings.TelnetCall,
        settings.TelnetHost,
        settings.TelnetPort,
        settings.UpdateCheck,
        settings.Left,
        settings.Top,
        settings.SelectedTab,
    };
    for (std::size_t i = 0; i < SettingsEntryCount; ++i)
        copy.Set(EntryNames[i].Section, EntryNames[i].Key, values[i]);
    for (std::size_t i = 0; i < SettingsEntryCount; ++i)
        Check(ReadProfileValue(copy, EntryNames[i].Section, EntryNames[i].Key, "") == values[i],
              "a value read and written back reads the same", EntryNames[i].Key);
    Check(SameSettings(ReadAllSettings(copy), settings), "the settings read and written back read the same");

    // One entry written reads back, and every other line stays.
    ProfileText written = profile;
    written.Set(name.Section, name.Key, value);
    Check(written.Find(name.Section, name.Key) == std::string(TrimBlanks(value)),
          "an entry written is found with its value", value);
    Check(ReadProfileValue(written, name.Section, name.Key, "-") == ReadBack(value),
          "an entry written reads back within the read rule",
          ReadProfileValue(written, name.Section, name.Key, "-"));
    CheckOnlyTheEntryChanged(Lines(profile), Lines(written), name, value);
    for (std::size_t i = 0; i < SettingsEntryCount; ++i) {
        const EntryName& entry = EntryNames[i];
        const bool same = AsciiUpper(entry.Section) == AsciiUpper(name.Section) &&
                          AsciiUpper(entry.Key) == AsciiUpper(name.Key);
        if (!same)
            Check(ReadProfileValue(written, entry.Section, entry.Key, "") ==
                      ReadProfileValue(profile, entry.Section, entry.Key, ""),
                  "writing an entry leaves the others' values", entry.Key);
    }
}

void CheckOnDisk(const std::string& fileBytes, const EntryName& name, const std::string& value,
                 std::uint8_t flags) {
    const std::filesystem::path file = WorkFolder() / SettingsFileName;
    WriteBytes(file, fileBytes);
    const ProfileText profile(fileBytes);

    const ProfileRead read = ReadProfileFile(file);
    Check(!read.Failure, "a readable file is read");
    Check(read.Text.Bytes() == profile.Bytes(), "a file reads as its bytes do");

    Check(!WriteProfileValue(file, name.Section, name.Key, value),
          "an entry can be written to a writable file");
    Check(ReadProfileValue(file, name.Section, name.Key, "-") == ReadBack(value),
          "an entry written to the file reads back", value);
    ProfileText expected = profile;
    expected.Set(name.Section, name.Key, value);
    Check(FileBytes(file) == expected.Bytes(), "the file holds the profile with the entry written");

    // The setup dialog's Save: everything written, read back as written.
    WriteBytes(file, fileBytes);
    const SettingsStore store(file, Defaults());
    Settings settings = store.ReadAllSettings();
    Check(SameSettings(settings, ReadAllSettings(profile)), "the store reads the file's settings");
    const SetupDialogValues dialog{value, settings.OwnLocator, (flags & 2) != 0};
    const WindowPosition window{static_cast<float>(static_cast<std::int8_t>(flags)) * 15.0F, 1440.0F,
                                (flags >> 4) % 4, false};
    Check(!store.WriteAllSettings(settings, dialog, window),
          "the settings can be written to a writable file");
    const Settings saved = store.ReadAllSettings();
    Check(saved.OwnCall == AsciiUpper(ReadBack(value)), "the call written reads back upper-cased",
          saved.OwnCall);
    Check(saved.OwnLocator == settings.OwnLocator && saved.TelnetCall == settings.TelnetCall &&
              saved.TelnetHost == settings.TelnetHost && saved.TelnetPort == settings.TelnetPort,
          "the values written read back");
    Check(saved.UpdateCheck == (dialog.UpdateCheckChecked ? "on" : "off"), "the update switch reads back");
    Check(saved.Left == FormatTwips(window.LeftTwips) && saved.Top == FormatTwips(window.TopTwips) &&
              saved.SelectedTab == std::to_string(window.Tab),
          "the position reads back");
    Check(saved.SettingsVersionValue == 1.3, "the version written reads back");

    // Loading keeps a current or newer file as it is; an older one is made anew from the
    // first-run answers.
    WriteBytes(file, fileBytes);
    Settings loaded;
    const bool current = store.LoadSettings(loaded);
    Check(FileBytes(file) == fileBytes, "loading a file leaves it as it was");
    if (ReadAllSettings(profile).SettingsVersionValue >= 1.3) {
        Check(current, "a current file is no first run");
        Check(SameSettings(loaded, ReadAllSettings(profile)), "a current file's settings are loaded");
    } else {
        Check(!current, "an old file is made anew");
        Check(!store.CreateSettingsFile(loaded, "DL1ABC", "JO40AA"), "a new file can be written");
        Check(loaded.OwnLocator == "JO40AA" && loaded.SettingsVersionValue == 1.3,
              "the new file holds the answers and the version", loaded.OwnLocator);
        Check(SameSettings(loaded, ReadAllSettings(ProfileText(FileBytes(file)))),
              "the new file holds what was loaded");
    }
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    // One byte for the entry, two for the length, as 400 does not fit in one, and one for flags.
    // They are taken from the end, so the last byte picks the entry.
    constexpr std::size_t ChoiceBytes = 4;
    if (size < ChoiceBytes) return 0;
    FuzzedDataProvider choices(bytes + size - ChoiceBytes, ChoiceBytes);
    const EntryName& name = EntryNames[choices.ConsumeIntegral<std::uint8_t>() % EntryNames.size()];
    const std::size_t valueLength = choices.ConsumeIntegralInRange<std::size_t>(0, 400);
    const auto flags = choices.ConsumeIntegral<std::uint8_t>();

    const std::string_view front(reinterpret_cast<const char*>(bytes), size - ChoiceBytes);
    // The minimum keeps split from wrapping below 0. With 100 bytes in front, a length of 30
    // leaves 70 for the file; a length of 150 makes all 100 the value and leaves the file empty.
    const std::size_t split = front.size() - std::min(valueLength, front.size());
    const std::string fileBytes(front.substr(0, split));
    // A value is one line of the file; a line break inside it would start further lines.
    std::string value(front.substr(split));
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });

    CheckInMemory(fileBytes, name, value);
    if (flags & 1) CheckOnDisk(fileBytes, name, value, flags);
    return 0;
}
