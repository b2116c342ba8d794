#pragma once

#include <QPointer>

#include "info/about_details.h"
#include "info/about_window.h"
#include "info/url_opener.h"
#include "ui/message_presenter.h"

class QWidget;

namespace velkaro {

// Responsible for the About window: made when it is opened, centred on the main window and
// not modal, and gone once closed.
class AboutWindowLauncher {
public:
    AboutWindowLauncher(UrlOpener& opener, MessagePresenter& presenter,
                        AboutDetails details = BuiltInAboutDetails());

    // Brings an open About window to the front instead of making a second one.
    void OpenAboutWindow(QWidget& mainWindow);
    // The open window, or null.
    AboutWindow* Window() const { return window_; }

private:
    UrlOpener& opener_;
    MessagePresenter& presenter_;
    AboutDetails details_;
    QPointer<AboutWindow> window_;
};

} // namespace velkaro
