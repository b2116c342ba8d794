#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// Responsible for recording the spots received: each line goes, behind its arrival time, to
// the end of the file of its UTC day in the recording folder ("2026-06-14.txt"), as
// "2026-06-14T12:46:05Z DX de ...". Each line is flushed at once, so a crash loses none.
class SpotRecorder {
public:
    explicit SpotRecorder(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    // Off: nothing is written, and the day's file is closed.
    void SetOn(bool on);
    bool On() const { return on_; }

    // Appends the line (without its line end). A failed write is told by the text returned,
    // once: the lines after it are tried again, silently, until one is written; a failure
    // after that is told again.
    std::optional<std::string> Record(std::string_view line, std::chrono::sys_seconds arrival);

    // The file that holds the lines that arrived on the day.
    std::filesystem::path FileOfDay(std::chrono::sys_days day) const;

private:
    // The reason, when the day's file cannot be opened.
    std::optional<std::string> Open(std::chrono::sys_days day);
    std::optional<std::string> Failed(std::string reason);

    std::filesystem::path folder_;
    bool on_ = true;
    std::ofstream file_;
    std::optional<std::chrono::sys_days> day_; // of the open file
    bool failing_ = false;
};

} // namespace velkaro
