/*
 * Applies one action across the panes of the tabs. After a spot is written, ResetBackCaret needs
 * the same route the spot was rendered with, so that the next live spot goes in above it.
 */
#include "display/tab_panes.h"

namespace velkaro {

PaneSet BackPanes(TabPanes& panes) { return {&panes.Back(0), &panes.Back(1), &panes.Back(2), &panes.Back(3)}; }

void ClearBackPanes(TabPanes& panes) {
    for (int tab = 0; tab < TabCount; ++tab)
        panes.Back(tab).Clear();
}

void ResetBackCaret(TabPanes& panes, const TabSet& route) {
    for (int tab = 0; tab < TabCount; ++tab)
        if (route[static_cast<std::size_t>(tab)])
            panes.Back(tab).MoveCaretToStart();
}

void SetPaneFontSize(TabPanes& panes, int points) {
    for (int tab = 0; tab < TabCount; ++tab) {
        panes.Shown(tab).SetFontSize(points);
        panes.Back(tab).SetFontSize(points);
    }
}

void ClearAllPanes(TabPanes& panes) {
    for (int tab = 0; tab < TabCount; ++tab) {
        panes.Shown(tab).Clear();
        panes.Back(tab).Clear();
    }
}

} // namespace velkaro
