#pragma once

#include <array>

#include "display/memory_pane.h"
#include "display/tab_panes.h"

namespace velkaro {

// The four tabs' panes in memory, published by copying, for tests and headless use.
class MemoryTabPanes : public TabPanes {
public:
    MemoryPane& Shown(int tab) override { return shown_[static_cast<std::size_t>(tab)]; }
    MemoryPane& Back(int tab) override { return back_[static_cast<std::size_t>(tab)]; }
    void PublishPanes(PublishMode mode) override;
    int PublishCount() const { return publishCount_; }

private:
    std::array<MemoryPane, TabCount> shown_;
    std::array<MemoryPane, TabCount> back_;
    int publishCount_ = 0;
};

} // namespace velkaro
