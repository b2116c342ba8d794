/*
 * Copies every back pane over its shown one; Live keeps the shown caret as far as the text allows.
 */
#include "display/memory_tab_panes.h"

namespace velkaro {

void MemoryTabPanes::PublishPanes(PublishMode mode) {
    for (int tab = 0; tab < TabCount; ++tab) {
        Shown(tab).CopyContentFrom(Back(tab));
        if (mode == PublishMode::Refresh)
            Shown(tab).MoveCaretToStart();
    }
    ++publishCount_;
}

} // namespace velkaro
