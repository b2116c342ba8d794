/*
 * Keeps the last value given to each setter for the getters to hand back. SetCaption also adds to
 * a history that is not trimmed here, so a caption soon replaced by another can still be checked.
 */
#pragma once

#include <string>
#include <vector>

#include "display/label_view.h"

namespace velkaro {

// A label held in memory, with every caption it was given, for tests and headless use.
class MemoryLabel : public LabelView {
public:
    void SetCaption(std::string_view caption) override {
        caption_ = caption;
        captions_.emplace_back(caption);
    }
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetBackground(Colour colour) override { background_ = colour; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }

    const std::string& Caption() const { return caption_; }
    const std::vector<std::string>& Captions() const { return captions_; }
    bool Visible() const { return visible_; }
    Colour Background() const { return background_; }
    bool Enabled() const { return enabled_; }

private:
    std::string caption_;
    std::vector<std::string> captions_;
    // Hidden until SetVisible(true); setting a caption alone does not change this.
    bool visible_ = false;
    Colour background_{255, 255, 255};
    bool enabled_ = true;
};

} // namespace velkaro
