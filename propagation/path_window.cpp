#include "propagation/path_window.h"

#include <algorithm>

namespace velkaro {

PathWindow::Added PathWindow::Add(Path path) {
    const std::string key = DuplicateKey(path);
    if (const auto known = latestByKey_.find(key); known != latestByKey_.end()) {
        Path& held = paths_.at(known->second);
        if (path.LastSeen - held.LastSeen <= DuplicateMinutes) {
            if (path.FrequencyMHz > held.FrequencyMHz) SetFrequency(held, path.FrequencyMHz);
            held.LastSeen = std::max(held.LastSeen, path.LastSeen);
            for (const std::string& spotter : path.Spotters)
                if (std::find(held.Spotters.begin(), held.Spotters.end(), spotter) == held.Spotters.end())
                    held.Spotters.push_back(spotter);
            if (path.Mode == "ES") held.Mode = "ES";
            return {&held, true};
        }
    }
    path.Id = nextId_++;
    latestByKey_[key] = path.Id;
    Path& entry = paths_.emplace(path.Id, std::move(path)).first->second;
    return {&entry, false};
}

std::optional<std::chrono::sys_seconds> PathWindow::NextExpiry() const {
    std::optional<std::chrono::sys_seconds> next;
    for (const auto& [id, path] : paths_)
        if (!next || path.LastSeen + window_ < *next) next = path.LastSeen + window_;
    return next;
}

std::vector<Path> PathWindow::ExpireUpTo(std::chrono::sys_seconds now) {
    std::vector<Path> expired;
    for (auto it = paths_.begin(); it != paths_.end();) {
        if (it->second.LastSeen + window_ <= now) {
            const auto key = latestByKey_.find(DuplicateKey(it->second));
            if (key != latestByKey_.end() && key->second == it->first) latestByKey_.erase(key);
            expired.push_back(std::move(it->second));
            it = paths_.erase(it);
        } else {
            ++it;
        }
    }
    return expired;
}

Path* PathWindow::Find(int id) {
    const auto it = paths_.find(id);
    return it == paths_.end() ? nullptr : &it->second;
}

const Path* PathWindow::Find(int id) const {
    const auto it = paths_.find(id);
    return it == paths_.end() ? nullptr : &it->second;
}

} // namespace velkaro
