#include "info/about_window_launcher.h"

#include <utility>

#include <QWidget>

namespace velkaro {

AboutWindowLauncher::AboutWindowLauncher(UrlOpener& opener, MessagePresenter& presenter, AboutDetails details)
    : opener_(opener), presenter_(presenter), details_(std::move(details)) {}

void AboutWindowLauncher::OpenAboutWindow(QWidget& mainWindow) {
    if (!window_) {
        window_ = new AboutWindow(details_, opener_, presenter_, &mainWindow);
        window_->adjustSize();
        // Centre frame on frame. The window's own frame exists only once it is shown; the
        // main window's tells its size.
        const QRect main = mainWindow.frameGeometry();
        const QSize frame = window_->size() + (main.size() - mainWindow.size());
        window_->move(main.left() + main.width() / 2 - frame.width() / 2,
                      main.top() + main.height() / 2 - frame.height() / 2);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace velkaro
