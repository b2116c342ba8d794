#pragma once

#include <array>

#include <QPointer>

#include "display/tab_panes.h"
#include "ui/back_pane.h"
#include "ui/shown_pane.h"

class QWidget;

namespace velkaro {

// Responsible for the four tabs' panes on screen: a shown pane per tab, which a window
// places in its tab widget, and a logical back pane per tab. Publishing applies the back
// panes' edits to the shown documents; nothing is painted until control returns to the
// event loop, so a spot written in one go is never seen half done.
class QtTabPanes : public TabPanes {
public:
    // The shown panes are created as children of parent (or owned here when it is null).
    explicit QtTabPanes(QWidget* parent = nullptr, PaneTrim trim = {});
    ~QtTabPanes() override;
    QtTabPanes(const QtTabPanes&) = delete;
    QtTabPanes& operator=(const QtTabPanes&) = delete;

    ShownPane& Shown(int tab) override { return *shown_[static_cast<std::size_t>(tab)]; }
    BackPane& Back(int tab) override { return back_[static_cast<std::size_t>(tab)]; }
    void PublishPanes(PublishMode mode) override;

private:
    std::array<QPointer<ShownPane>, TabCount> shown_;
    std::array<BackPane, TabCount> back_;
    PaneTrim trim_;
};

} // namespace velkaro
