#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/message_presenter.h"

namespace velkaro {

// Answers message boxes and prompts from a script and records everything shown.
class ScriptedPresenter : public MessagePresenter {
public:
    struct Prompt {
        std::string Text;
        std::string Title;
        std::string Preset;
    };

    ScriptedPresenter() = default;
    // The answers of the prompts, in order; nothing stands for a cancelled prompt.
    explicit ScriptedPresenter(std::vector<std::optional<std::string>> textAnswers)
        : textAnswers_(textAnswers.begin(), textAnswers.end()) {}

    // The answer of the next box. Without one a box gets its cancel button's meaning (Ok or No).
    void Answer(MessageAnswer answer) { answers_.push_back(answer); }

    MessageAnswer ShowMessage(const Message& message) override {
        Shown.push_back(message);
        if (WhileShown) WhileShown(message);
        if (!answers_.empty()) {
            const MessageAnswer answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        return message.Buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }

    // A prompt beyond the script fails the test and is answered as cancelled, which ends
    // every prompt loop.
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       const std::string& preset) override {
        Prompts.push_back({prompt, title, preset});
        if (textAnswers_.empty()) {
            ADD_FAILURE() << "unexpected prompt: " << prompt;
            return std::nullopt;
        }
        std::optional<std::string> answer = textAnswers_.front();
        textAnswers_.pop_front();
        return answer;
    }

    bool ScriptUsedUp() const { return textAnswers_.empty(); }

    // Runs while each box is open, as a modal box runs an event loop of its own.
    std::function<void(const Message&)> WhileShown;
    std::vector<Message> Shown;
    std::vector<Prompt> Prompts;

private:
    std::deque<MessageAnswer> answers_;
    std::deque<std::optional<std::string>> textAnswers_;
};

} // namespace velkaro
