#pragma once

class QWidget;

namespace velkaro {

// Shows the About window, not modal, centred on the main window.
class AboutWindowOpener {
public:
    virtual ~AboutWindowOpener() = default;
    virtual void OpenAboutWindow(QWidget& mainWindow) = 0;
};

} // namespace velkaro
