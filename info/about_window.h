#pragma once

#include <QDialog>

#include "info/about_details.h"
#include "info/about_links.h"
#include "info/url_opener.h"
#include "ui/message_presenter.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velkaro {

// The About window: the information text, the maker's two links and "&Ok". It deletes
// itself when closed.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const AboutDetails& details, UrlOpener& opener, MessagePresenter& presenter,
                QWidget* parent = nullptr);

    QPlainTextEdit* Information() const { return informationText_; }
    QPushButton* OkButton() const { return okButton_; }
    QLabel* WebPageLink() const { return webPageLink_; }
    QLabel* MailLink() const { return mailLink_; }
    const AboutLinks& Links() const { return links_; }

protected:
    // Sees the labels' events before the labels do; returning true stops an event there.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* MakeLinkLabel(const std::string& address, const char* name);
    QLabel* Label(AboutLink link) const { return link == AboutLink::Hyperlink ? webPageLink_ : mailLink_; }
    void ShowLinkState();

    AboutLinks links_;
    QPlainTextEdit* informationText_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QLabel* webPageLink_ = nullptr;
    QLabel* mailLink_ = nullptr;
};

} // namespace velkaro
