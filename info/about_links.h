#pragma once

#include <array>
#include <string>

#include "info/url_opener.h"
#include "ui/message_presenter.h"

namespace velkaro {

enum class AboutLink { Hyperlink, Emaillink };

// Responsible for the About window's two link labels. A label is hot while the pointer was
// last seen in the band of its text (the horizontal position does not matter): it is then
// underlined and shows the hand pointer, and a click opens its address. The underline stays
// until the pointer passes over the window's background.
class AboutLinks {
public:
    AboutLinks(std::string hyperlink, std::string emaillink, UrlOpener& opener, MessagePresenter& presenter);

    // y from the label's top; y, the label's height and its text's height in one unit.
    void MouseMoveOnLink(AboutLink link, double y, double labelHeight, double textHeight);
    void MouseMoveOnBackground();
    void ClickOnLink(AboutLink link);

    bool HyperlinkHot() const { return Hot(AboutLink::Hyperlink); }
    bool EmaillinkHot() const { return Hot(AboutLink::Emaillink); }
    bool Hot(AboutLink link) const { return State(link).Hot; }
    bool Underlined(AboutLink link) const { return State(link).Underlined; }
    bool HandPointer(AboutLink link) const { return State(link).HandPointer; }

private:
    struct LinkState {
        std::string Address;
        bool Hot = false;
        bool Underlined = false;
        bool HandPointer = false;
    };
    LinkState& State(AboutLink link) { return links_[static_cast<std::size_t>(link)]; }
    const LinkState& State(AboutLink link) const { return links_[static_cast<std::size_t>(link)]; }

    std::array<LinkState, 2> links_;
    UrlOpener& opener_;
    MessagePresenter& presenter_;
};

} // namespace velkaro
