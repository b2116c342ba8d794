#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "display/message_presenter.h"

namespace velkaro {

// Answers message boxes from a script and records every box shown. Without a scripted
// answer a box is answered with its first button's usual meaning (Ok, Cancel or Abort).
class ScriptedPresenter : public MessagePresenter {
public:
    void Answer(MessageAnswer answer) { answers_.push_back(answer); }
    // Runs while the box is "open", as a user's other actions would.
    void WhileShowing(std::function<void()> action) { whileShowing_ = std::move(action); }

    MessageAnswer ShowMessage(const Message& message) override {
        shown_.push_back(message);
        if (whileShowing_)
            std::exchange(whileShowing_, nullptr)();
        if (!answers_.empty()) {
            const MessageAnswer answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        switch (message.Buttons) {
        case MessageButtons::AbortRetryIgnore:
            return MessageAnswer::Abort;
        case MessageButtons::CancelTryAgainContinue:
        case MessageButtons::OkCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::Ok:
            break;
        }
        return MessageAnswer::Ok;
    }

    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }

    const std::vector<Message>& Shown() const { return shown_; }

private:
    std::deque<MessageAnswer> answers_;
    std::function<void()> whileShowing_;
    std::vector<Message> shown_;
};

} // namespace velkaro
