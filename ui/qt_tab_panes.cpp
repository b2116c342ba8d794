/*
 * Creates the shown panes and, on publishing, moves each tab's back edits into its shown pane,
 * then limits the back caret to the resulting length.
 */
#include "ui/qt_tab_panes.h"

namespace velkaro {

QtTabPanes::QtTabPanes(QWidget* parent, PaneTrim trim) : trim_(trim) {
    for (auto& pane : shown_)
        pane = new ShownPane(parent);
}

QtTabPanes::~QtTabPanes() {
    // A pane with a parent is deleted by that parent.
    for (auto& pane : shown_)
        if (pane && !pane->parent())
            delete pane;
}

void QtTabPanes::PublishPanes(PublishMode mode) {
    for (int tab = 0; tab < TabCount; ++tab) {
        BackPane& back = Back(tab);
        ShownPane& shown = Shown(tab);
        shown.Publish(back.TakeEdits(), back.FontSize(), mode, trim_);
        back.LimitCaret(shown.ContentLength());
    }
}

} // namespace velkaro
