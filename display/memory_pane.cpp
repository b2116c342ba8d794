/*
 * Holds a pane as text plus a parallel list of colours, one per byte, which insert, copy and clear
 * must change together. The caret never exceeds the text's length, since inserting beyond it would
 * throw.
 */
#include "display/memory_pane.h"

#include <algorithm>

namespace velkaro {

void MemoryPane::AppendColouredText(std::string_view text, Colour colour) {
    text_.insert(caret_, text);
    colours_.insert(colours_.begin() + static_cast<std::ptrdiff_t>(caret_), text.size(), colour);
    caret_ += text.size();
    writes_.push_back({std::string(text), colour});
}

std::vector<Piece> MemoryPane::Runs() const {
    std::vector<Piece> runs;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (runs.empty() || !(runs.back().Colour == colours_[i]))
            runs.push_back({"", colours_[i]});
        runs.back().Text += text_[i];
    }
    return runs;
}

void MemoryPane::SetCaret(std::size_t caret) { caret_ = std::min(caret, text_.size()); }

void MemoryPane::CopyContentFrom(const MemoryPane& other) {
    text_ = other.text_;
    colours_ = other.colours_;
    fontSize_ = other.fontSize_;
    // The pane's own caret is kept: at 10 it drops to 4 if the copied text has four bytes.
    caret_ = std::min(caret_, text_.size());
}

void MemoryPane::Clear() {
    text_.clear();
    colours_.clear();
    caret_ = 0;
}

} // namespace velkaro
