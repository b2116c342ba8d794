#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/message_presenter.h"

namespace velkaro {

// Answers prompts from a script and records every prompt and message. A prompt beyond the
// script fails the test and is answered as cancelled, which ends every prompt loop.
class ScriptedPresenter : public MessagePresenter {
public:
    struct Prompt {
        std::string Text;
        std::string Title;
        std::string Preset;
    };

    ScriptedPresenter() = default;
    explicit ScriptedPresenter(std::vector<std::optional<std::string>> answers)
        : answers_(answers.begin(), answers.end()) {}

    MessageAnswer ShowMessage(const Message& message) override {
        Messages.push_back(message);
        return MessageAnswer::Ok;
    }

    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       const std::string& preset) override {
        Prompts.push_back({prompt, title, preset});
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected prompt: " << prompt;
            return std::nullopt;
        }
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    bool ScriptUsedUp() const { return answers_.empty(); }

    std::vector<Prompt> Prompts;
    std::vector<Message> Messages;

private:
    std::deque<std::optional<std::string>> answers_;
};

} // namespace velkaro
