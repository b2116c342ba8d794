#pragma once

#include <optional>
#include <string>

namespace velkaro {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct Message {
    std::string Text;
    std::optional<std::string> Title; // none: the program's name
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
};

// The one way the program shows a message or asks for a text: a short beep, then a modal
// box centred on the window that is active at that moment. Tests answer with a script.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MessageAnswer ShowMessage(const Message& message) = 0;
    // The text typed, or nothing when the prompt was cancelled (an empty answer is "").
    virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                               const std::string& preset) = 0;
};

} // namespace velkaro
