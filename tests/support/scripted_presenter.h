#pragma once

#include <functional>
#include <vector>

#include "display/message_presenter.h"

namespace velkaro::testing {

// Answers every message box with a set answer and keeps what was shown. WhileShown runs
// as long as the box is "open", as a modal box runs an event loop of its own.
class ScriptedPresenter : public MessagePresenter {
public:
    MessageAnswer ShowMessage(const Message& message) override {
        Shown.push_back(message);
        if (WhileShown)
            WhileShown(message);
        return Answer;
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }

    MessageAnswer Answer = MessageAnswer::Ok;
    std::function<void(const Message&)> WhileShown;
    std::vector<Message> Shown;
};

} // namespace velkaro::testing
