/*
 * Keeps the state of two link labels as plain flags, free of any widget. Pointer moves set or
 * clear the flags, which the window reads back to draw. A click relies on the flag left by the
 * last move on that label.
 */
#include "info/about_links.h"

#include <utility>

namespace velkaro {

AboutLinks::AboutLinks(std::string hyperlink, std::string emaillink, UrlOpener& opener,
                       MessagePresenter& presenter)
    : opener_(opener), presenter_(presenter) {
    State(AboutLink::Hyperlink).Address = std::move(hyperlink);
    State(AboutLink::Emaillink).Address = std::move(emaillink);
}

void AboutLinks::MouseMoveOnLink(AboutLink link, double y, double labelHeight, double textHeight) {
    LinkState& state = State(link);
    // Assumes vertically centred text: a label 32 high with text 16 high gives a margin of 8, so y
    // must lie between 8 and 24, both excluded.
    const double margin = (labelHeight - textHeight) / 2;
    state.Hot = margin < y && y < labelHeight - margin;
    state.HandPointer = state.Hot;
    if (state.Hot) state.Underlined = true;
}

void AboutLinks::MouseMoveOnBackground() {
    // Hot and HandPointer keep their last values here.
    for (LinkState& state : links_)
        state.Underlined = false;
}

void AboutLinks::ClickOnLink(AboutLink link) {
    const LinkState& state = State(link);
    if (!state.Hot) return;
    if (!opener_.OpenUrl(state.Address))
        presenter_.ShowMessage({link == AboutLink::Hyperlink ? BrowserOpenError : MailClientOpenError,
                                "Error", MessageIcon::Critical, MessageButtons::Ok});
}

} // namespace velkaro
