#include "sources/spot_recorder.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "analysis/arrival_time.h"

namespace velkaro {

namespace {

std::string ErrnoText() {
    return errno != 0 ? std::strerror(errno) : "write error";
}

} // namespace

SpotRecorder::SpotRecorder(std::filesystem::path folder) : folder_(std::move(folder)) {}

void SpotRecorder::SetOn(bool on) {
    on_ = on;
    if (on_) return;
    file_.close();
    day_.reset();
}

std::filesystem::path SpotRecorder::FileOfDay(std::chrono::sys_days day) const {
    // The date part of the arrival time is the file's name.
    return folder_ / (FormatArrivalTime(day).substr(0, 10) + ".txt");
}

std::optional<std::string> SpotRecorder::Open(std::chrono::sys_days day) {
    file_.close();
    day_.reset();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return error.message();
    errno = 0;
    file_.clear();
    file_.open(FileOfDay(day), std::ios::binary | std::ios::app);
    if (!file_) return ErrnoText();
    day_ = day;
    return std::nullopt;
}

std::optional<std::string> SpotRecorder::Failed(std::string reason) {
    file_.close();
    day_.reset();
    if (std::exchange(failing_, true)) return std::nullopt;
    return "Spots can't be recorded in '" + folder_.string() + "' (" + reason +
           "). Recording goes on as soon as the folder takes them.";
}

std::optional<std::string> SpotRecorder::Record(std::string_view line, std::chrono::sys_seconds arrival) {
    if (!on_) return std::nullopt;
    while (line.ends_with('\n') || line.ends_with('\r'))
        line.remove_suffix(1);
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(arrival);
    if (day_ != day) {
        if (const std::optional<std::string> reason = Open(day)) return Failed(*reason);
    }
    std::string text = ArrivalPrefix(arrival);
    text += line;
    // One line in the file, whatever the line held.
    for (std::size_t i = text.size() - line.size(); i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
    text += '\n';
    errno = 0;
    file_.write(text.data(), static_cast<std::streamsize>(text.size()));
    file_.flush();
    if (!file_) return Failed(ErrnoText());
    failing_ = false;
    return std::nullopt;
}

} // namespace velkaro
