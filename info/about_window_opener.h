#pragma once

#include <string_view>

#include <QPointer>

#include "display/message_presenter.h"
#include "display/tick_timer.h"
#include "info/about_details.h"
#include "info/about_window.h"
#include "info/url_opener.h"

class QWidget;

namespace velkaro {

// Responsible for the main window's About command: the About window is made when it is
// opened, centred on the main window and not modal, and is gone once closed. Opening it
// stops the refresh timer, which only the web source starts again.
class AboutWindowOpener {
public:
    AboutWindowOpener(QWidget& mainWindow, TickTimer& refreshTimer, UrlOpener& opener,
                      MessagePresenter& presenter, AboutDetails details = BuiltInAboutDetails());

    // Brings an open About window to the front instead of making a second one.
    void OpenAboutWindow(std::string_view sourceMode);
    // The open window, or null.
    AboutWindow* Window() const { return window_; }

private:
    QWidget& mainWindow_;
    TickTimer& refreshTimer_;
    UrlOpener& opener_;
    MessagePresenter& presenter_;
    AboutDetails details_;
    QPointer<AboutWindow> window_;
};

} // namespace velkaro
