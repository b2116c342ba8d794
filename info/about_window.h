/*
 * Joins a Qt dialog with the link logic in AboutLinks. The window receives the mouse events,
 * links_ turns them into state, and the labels show that state.
 */
#pragma once

#include <QDialog>

#include "display/message_presenter.h"
#include "info/about_details.h"
#include "info/about_links.h"
#include "info/url_opener.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velkaro {

// The About window (frmInfo): the information text, the maker's two links and "&Ok". It
// deletes itself when closed.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const AboutDetails& details, UrlOpener& opener, MessagePresenter& presenter,
                QWidget* parent = nullptr);

    // The widgets handed out belong to the window and are gone once it is deleted.
    QPlainTextEdit* Text1() const { return text1_; }
    QPushButton* Command1() const { return command1_; }
    QLabel* lblHyperlink() const { return lblHyperlink_; }
    QLabel* lblEmaillink() const { return lblEmaillink_; }
    const AboutLinks& Links() const { return links_; }

protected:
    // Sees the labels' events before the labels do; returning true stops an event there.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* MakeLinkLabel(const std::string& address, const char* name);
    QLabel* Label(AboutLink link) const {
        return link == AboutLink::Hyperlink ? lblHyperlink_ : lblEmaillink_;
    }
    void ShowLinkState();

    // Holds the link state; the labels only mirror it.
    AboutLinks links_;
    // Children of the window through Qt's parent link, which deletes them with it.
    QPlainTextEdit* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QLabel* lblHyperlink_ = nullptr;
    QLabel* lblEmaillink_ = nullptr;
};

} // namespace velkaro
