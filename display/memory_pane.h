#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "display/text_pane.h"

namespace velkaro {

struct Piece {
    std::string Text;
    velkaro::Colour Colour;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// A pane held in memory: its text with a colour per character, its caret, and every
// piece written to it in order.
class MemoryPane : public TextPane {
public:
    void AppendColouredText(std::string_view text, Colour colour) override;

    const std::string& Text() const { return text_; }
    // The text as runs of one colour, from the top.
    std::vector<Piece> Runs() const;
    const std::vector<Piece>& Writes() const { return writes_; }

    // Caret as a byte offset into Text(); 0 is the start.
    std::size_t Caret() const { return caret_; }
    void SetCaret(std::size_t caret);
    void Clear();

private:
    std::string text_;
    std::vector<Colour> colours_; // one per byte of text_
    std::size_t caret_ = 0;
    std::vector<Piece> writes_;
};

} // namespace velkaro
