/*
 * Shows the About window and manages the refresh timer around it. window_ becomes null when a
 * closed window is deleted, so the next call builds and places a new one, while an open one keeps
 * its position.
 */
#include "info/about_window_opener.h"

#include <utility>

#include <QWidget>

#include "analysis/text.h"

namespace velkaro {

AboutWindowOpener::AboutWindowOpener(QWidget& mainWindow, TickTimer& refreshTimer, UrlOpener& opener,
                                     MessagePresenter& presenter, AboutDetails details)
    : mainWindow_(mainWindow), refreshTimer_(refreshTimer), opener_(opener), presenter_(presenter),
      details_(std::move(details)) {}

void AboutWindowOpener::OpenAboutWindow(std::string_view sourceMode) {
    refreshTimer_.SetEnabled(false);
    if (!window_) {
        window_ = new AboutWindow(details_, opener_, presenter_, &mainWindow_);
        // Gives the window its final size before the centring below reads it.
        window_->adjustSize();
        // Centre frame on frame. The window's own frame exists only once it is shown; the
        // main window's tells its size.
        const QRect main = mainWindow_.frameGeometry();
        // A main window 800 wide in a frame 816 wide adds 16 to the dialog's width.
        const QSize frame = window_->size() + (main.size() - mainWindow_.size());
        window_->move(main.left() + main.width() / 2 - frame.width() / 2,
                      main.top() + main.height() / 2 - frame.height() / 2);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    // show() does not wait for the window to close, so the web source's timer is off only briefly.
    if (AsciiUpper(sourceMode) == "WEBCLUSTER") refreshTimer_.SetEnabled(true);
}

} // namespace velkaro
