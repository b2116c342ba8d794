#include "ui/qt_message_presenter.h"

#include <cmath>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include "ui/widget_look.h"

namespace velkaro {

namespace {

// Moves the box when its size is final (Qt sizes message boxes as they are shown), before
// it appears on screen.
template <class Box> class Centred : public Box {
public:
    // The window serves twice, as the parent and as the frame to centre on, and may be null.
    explicit Centred(QWidget* active) : Box(active), active_(active) {}

protected:
    void showEvent(QShowEvent* event) override {
        Box::showEvent(event);
        // The base handler has to run first, because the frame size used here is settled there.
        // Without an active window the box stays where Qt puts it.
        if (active_) this->move(CentredTopLeft(active_->frameGeometry(), this->frameGeometry().size()));
    }

private:
    QWidget* active_;
};

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // Reached for None and for a value the switch does not name.
    return QMessageBox::NoIcon;
}

// Ties a button to its answer by pointer, since the custom buttons have no standard button value
// to compare.
struct ButtonAnswer {
    QAbstractButton* Button;
    MessageAnswer Answer;
};

std::vector<ButtonAnswer> AddButtons(QMessageBox& box, MessageButtons buttons) {
    if (buttons == MessageButtons::YesNo)
        return {{box.addButton(QMessageBox::Yes), MessageAnswer::Yes},
                {box.addButton(QMessageBox::No), MessageAnswer::No}};
    return {{box.addButton(QMessageBox::Ok), MessageAnswer::Ok}};
}

// A box closed without a button (Escape, the title bar) gives the answer of its cancel button.
MessageAnswer ClosedAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

} // namespace

void Beep() {
    QApplication::beep();
}

QPoint CentredTopLeft(const QRect& activeFrame, const QSize& boxFrame) {
    // The halves are taken in floating point and rounded once at the end. A window at x 100 with
    // width 801 and a box 300 wide give 350.5, which becomes 350; at x 101 the result is 351.5,
    // which becomes 352.
    const double x = activeFrame.x() + activeFrame.width() / 2.0 - boxFrame.width() / 2.0;
    const double y = activeFrame.y() + activeFrame.height() / 2.0 - boxFrame.height() / 2.0;
    return QPoint(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
}

QWidget* QtMessagePresenter::ActiveWindow() {
    // Right after a box has closed the window under it may not be active again yet; it
    // still counts as the active one, so that two boxes in a row stand at the same place.
    if (QWidget* active = QApplication::activeWindow())
        lastActive_ = active;
    else if (lastActive_ && !lastActive_->isVisible())
        lastActive_ = nullptr;
    // Null when no window has been active yet, or when the remembered one is hidden or destroyed;
    // QPointer clears itself in the last case.
    return lastActive_;
}

MessageAnswer QtMessagePresenter::ShowMessage(const Message& message) {
    Beep();
    Centred<QMessageBox> box(ActiveWindow());
    // Only a missing title is replaced by the program's name; a title that is present but empty
    // stays empty.
    box.setWindowTitle(ToDisplayText(message.Title.value_or(ProgramTitle)));
    box.setText(ToDisplayText(message.Text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconOf(message.Icon));
    const std::vector<ButtonAnswer> answers = AddButtons(box, message.Buttons);
    box.exec();
    // The box is still in scope after exec(), so the button pointers can be compared.
    for (const ButtonAnswer& answer : answers)
        if (box.clickedButton() == answer.Button) return answer.Answer;
    return ClosedAnswer(message.Buttons);
}

std::optional<std::string> QtMessagePresenter::AskText(const std::string& prompt, const std::string& title,
                                                       const std::string& preset) {
    Beep();
    Centred<QInputDialog> dialog(ActiveWindow());
    dialog.setWindowTitle(ToDisplayText(title));
    dialog.setLabelText(ToDisplayText(prompt));
    dialog.setTextValue(ToDisplayText(preset));
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling gives no value, while accepting an empty field gives an empty string, so callers
    // can tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

} // namespace velkaro
