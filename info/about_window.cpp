#include "info/about_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velkaro {

namespace {

const QColor LinkColour(0, 0, 255);

} // namespace

AboutWindow::AboutWindow(const AboutDetails& details, UrlOpener& opener, MessagePresenter& presenter,
                         QWidget* parent)
    : QDialog(parent), links_(details.WebPage, details.MailAddress, opener, presenter) {
    setObjectName("aboutWindow");
    setWindowTitle(AboutCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);

    informationText_ = new QPlainTextEdit(this);
    informationText_->setObjectName("informationText");
    informationText_->setReadOnly(true);
    informationText_->setPlainText(QString::fromStdString(InformationText(details)).replace("\r\n", "\n"));
    // Sized for its lines (the credit wraps onto two), which never change while it is open.
    informationText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    informationText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    informationText_->setMinimumWidth(informationText_->fontMetrics().averageCharWidth() * 64);
    informationText_->setFixedHeight(informationText_->fontMetrics().lineSpacing() * 7);

    auto* line = new QFrame(this);
    line->setObjectName("separator");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // A decoration: the pointer over it is over the background.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);

    webPageLink_ = MakeLinkLabel(details.WebPage, "webPageLink");
    mailLink_ = MakeLinkLabel(details.MailAddress, "mailLink");

    okButton_ = new QPushButton("&Ok", this);
    okButton_->setObjectName("okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton_);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(informationText_);
    layout->addWidget(line);
    layout->addWidget(webPageLink_);
    layout->addWidget(mailLink_);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* AboutWindow::MakeLinkLabel(const std::string& address, const char* name) {
    auto* label = new QLabel(QString::fromStdString(address), this);
    label->setObjectName(name);
    // Keeps Qt from guessing that an address is rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Taller than its text, so the text band is narrower than the label.
    label->setFixedHeight(label->fontMetrics().height() * 2);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, LinkColour);
    label->setPalette(palette);
    // Tracking is set per widget; the window's own setting does not cover its labels.
    label->setMouseTracking(true);
    label->installEventFilter(this);
    return label;
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    const AboutLink link = watched == webPageLink_ ? AboutLink::Hyperlink : AboutLink::Emaillink;
    QLabel* label = Label(link);
    if (watched != label) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        links_.MouseMoveOnLink(link, move->position().y(), label->height(), label->fontMetrics().height());
        ShowLinkState();
        return true;
    }
    case QEvent::MouseButtonPress:
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton && label->rect().contains(release->position().toPoint()))
            links_.ClickOnLink(link);
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void AboutWindow::mouseMoveEvent(QMouseEvent* event) {
    links_.MouseMoveOnBackground();
    ShowLinkState();
    QDialog::mouseMoveEvent(event);
}

void AboutWindow::ShowLinkState() {
    // Both labels are updated each time, since one move over the background can change both.
    for (const AboutLink link : {AboutLink::Hyperlink, AboutLink::Emaillink}) {
        QLabel* label = Label(link);
        QFont font = label->font();
        font.setUnderline(links_.Underlined(link));
        label->setFont(font);
        if (links_.HandPointer(link))
            label->setCursor(Qt::PointingHandCursor);
        else
            label->unsetCursor();
    }
}

} // namespace velkaro
