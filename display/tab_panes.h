#pragma once

#include "display/render.h"
#include "display/tab_route.h"
#include "display/text_pane.h"

namespace velkaro {

enum class PublishMode {
    Refresh, // a whole redraw: every shown pane then shows its first line
    Live,    // one more spot on top: the shown panes keep their view position
};

// Responsible for the four tabs' panes: a shown pane that the user sees and a back pane in
// which new output is composed. The shown panes change only when published (and by the
// few writers that address them directly), so a half-written update is never seen.
class TabPanes {
public:
    virtual ~TabPanes() = default;
    virtual TextPane& Shown(int tab) = 0;
    virtual TextPane& Back(int tab) = 0;
    // Makes every shown pane hold what its back pane holds.
    virtual void PublishPanes(PublishMode mode) = 0;
};

// The back panes, as RenderSpot writes into them.
PaneSet BackPanes(TabPanes& panes);
// Empties the back panes of tabs 0 to 3.
void ClearBackPanes(TabPanes& panes);
// Puts the caret of the back pane of every routed tab at the start.
void ResetBackCaret(TabPanes& panes, const TabSet& route);
// Sets the font size of all eight panes, shown and back of tab 0 first.
void SetPaneFontSize(TabPanes& panes, int points);
// Empties all eight panes.
void ClearAllPanes(TabPanes& panes);

} // namespace velkaro
