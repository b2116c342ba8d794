#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "ui/message_presenter.h"

class QWidget;

namespace velkaro {

// The short tone before every box and prompt.
void Beep();

// Where a box goes so that the centre of its frame falls on the centre of the active
// window's frame, halves rounded to even. A box larger than the window overhangs it.
QPoint CentredTopLeft(const QRect& activeFrame, const QSize& boxFrame);

inline constexpr char ProgramTitle[] = "VELKARO";

// Responsible for showing the program's messages and prompts on screen: the beep, then a
// modal box parented to the active window and centred on it before it is shown.
class QtMessagePresenter : public MessagePresenter {
public:
    MessageAnswer ShowMessage(const Message& message) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       const std::string& preset) override;

private:
    QWidget* ActiveWindow();

    QPointer<QWidget> lastActive_;
};

} // namespace velkaro
