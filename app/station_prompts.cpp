#include "app/station_prompts.h"

#include "analysis/locator.h"
#include "analysis/text.h"
#include "config/call_sign_rules.h"

namespace velkaro {

namespace {

const std::string CallPromptTitle = "VELKARO";

Message NotValidMessage(std::string_view call) {
    return Message{std::string(call) + "  is not a valid call sign !\r\n\r\n"
                                       "Access to the ham radio dx cluster with VELKARO\r\n"
                                       "only works with a valid callsign !",
                   "VELKARO", MessageIcon::Critical, MessageButtons::Ok};
}

Message NotYoursMessage(std::string_view upperCall) {
    return Message{std::string(upperCall) + "  is NOT YOUR call sign !", "", MessageIcon::Critical,
                   MessageButtons::Ok};
}

} // namespace

std::optional<std::string> AskOwnCall(std::string_view call, std::string_view preset,
                                      std::string_view makerCallCode, MessagePresenter& presenter) {
    std::string answer(call);
    const std::string given = AsciiUpper(call);
    bool ask = given != "!NOCALL!" && !IsMakerCode(given, makerCallCode);
    for (;;) {
        if (ask) {
            const auto typed =
                presenter.AskText("What is YOUR call sign ?", CallPromptTitle, std::string(preset));
            if (!typed) {
                presenter.ShowMessage(
                    Message{"Sorry, without a valid call sign VELKARO will now be terminated !", std::nullopt,
                            MessageIcon::None, MessageButtons::Ok});
                return std::nullopt;
            }
            answer = *typed;
        }
        // After a refusal the prompt always comes back, so no answer can loop without one.
        ask = true;
        if (IsRefusedCall(answer, preset)) {
            presenter.ShowMessage(NotValidMessage(answer));
            continue;
        }
        const std::string upper = AsciiUpper(answer);
        if (ClaimsMakerCall(upper)) {
            presenter.ShowMessage(NotYoursMessage(upper));
            continue;
        }
        return IsMakerCode(upper, makerCallCode) ? std::string(MakerCallSign) : upper;
    }
}

std::string AskFirstRunLocator(std::string_view defaultLocator, MessagePresenter& presenter) {
    std::string preset(defaultLocator);
    for (;;) {
        const auto typed = presenter.AskText("What is your Locator ? ", "", preset);
        if (!typed) return std::string(defaultLocator);
        const std::string locator = AsciiUpper(*typed);
        if (!IsLocatorInvalid(locator)) return locator;
        // Say what is wrong, and give the text back to be put right.
        presenter.ShowMessage({InvalidLocatorText(*typed), std::nullopt, MessageIcon::Exclamation, MessageButtons::Ok});
        preset = *typed;
    }
}

std::optional<std::string> CheckSetupLocator(std::string_view locatorText, MessagePresenter& presenter) {
    std::string locator = AsciiUpper(locatorText);
    if (!IsLocatorInvalid(locator)) return locator;
    presenter.ShowMessage(Message{"Locator is not correct !", "", MessageIcon::Exclamation, MessageButtons::Ok});
    return std::nullopt;
}

std::optional<std::string> CheckSetupCall(std::string_view typedCall, std::string_view callAtDialogOpen,
                                          std::string_view preset, std::string_view makerCallCode,
                                          MessagePresenter& presenter) {
    const std::string upper = AsciiUpper(typedCall);
    if (upper == callAtDialogOpen || upper == "!FILE!") return std::string(typedCall);
    return AskOwnCall(typedCall, preset, makerCallCode, presenter);
}

} // namespace velkaro
