#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/message_presenter.h"

// The questions for the own call sign and locator, and the checks of the setup dialog's Save.
namespace velkaro {

// Prompts for the own call sign until an acceptable one is typed, and returns it upper-cased.
// "!NOCALL!" and the maker code (when the build has one) are taken without a prompt; the
// maker code becomes the maker's call sign. Nothing when the user cancelled: the termination
// message has been shown and the caller must store the window position and end the program.
std::optional<std::string> AskOwnCall(std::string_view call, std::string_view preset,
                                      std::string_view makerCallCode, MessagePresenter& presenter);

// The first-run locator prompt, repeated until a valid locator is given: a refused answer is
// explained and offered again to be put right. Cancelling takes the default locator.
std::string AskFirstRunLocator(std::string_view defaultLocator, MessagePresenter& presenter);

// The locator check of the setup dialog's Save: the upper-cased locator, or nothing after the
// "Locator is not correct !" message (the dialog then empties its field and ends the Save).
std::optional<std::string> CheckSetupLocator(std::string_view locatorText, MessagePresenter& presenter);

// The call check of the setup dialog's Save: a call typed anew (other than "!FILE!") must be
// given once more in the prompt, whose answer is the result; an unchanged call is returned as
// typed. Nothing when the prompt was cancelled, as with AskOwnCall.
std::optional<std::string> CheckSetupCall(std::string_view typedCall, std::string_view callAtDialogOpen,
                                          std::string_view preset, std::string_view makerCallCode,
                                          MessagePresenter& presenter);

} // namespace velkaro
