#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "propagation/path.h"

namespace velkaro {

// Spots of the same two calls on the same band this close together are one path.
inline constexpr std::chrono::minutes DuplicateMinutes{10};

// Responsible for the paths of the sliding window: each stays until window has passed since
// its latest spot; duplicates are merged into the path they repeat.
class PathWindow {
public:
    explicit PathWindow(std::chrono::seconds window) : window_(window) {}

    struct Added {
        Path* Entry;
        bool Merged; // into a path already held
    };

    // A merged spot keeps the path's locators and first time; the frequency becomes the higher
    // one, the time the later, its spotter joins the spotters and an ES tag the mode.
    Added Add(Path path);

    // The earliest time at which a path runs out, if any is held.
    std::optional<std::chrono::sys_seconds> NextExpiry() const;
    // Removes and returns the paths that have run out at now, oldest first.
    std::vector<Path> ExpireUpTo(std::chrono::sys_seconds now);

    Path* Find(int id);
    const Path* Find(int id) const;
    // By id, that is in the order the paths came.
    const std::map<int, Path>& All() const { return paths_; }
    std::map<int, Path>& All() { return paths_; }

private:
    std::chrono::seconds window_;
    std::map<int, Path> paths_;
    std::unordered_map<std::string, int> latestByKey_;
    int nextId_ = 1;
};

} // namespace velkaro
