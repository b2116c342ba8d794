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
    void MoveCaretToStart() override { caret_ = 0; }
    bool CaretAtStart() const override { return caret_ == 0; }
    void Clear() override;
    void SetFontSize(int points) override { fontSize_ = points; }

    const std::string& Text() const { return text_; }
    // The text as runs of one colour, from the top.
    std::vector<Piece> Runs() const;
    const std::vector<Piece>& Writes() const { return writes_; }
    int FontSize() const { return fontSize_; }

    // Caret as a byte offset into Text().
    std::size_t Caret() const { return caret_; }
    void SetCaret(std::size_t caret);

    // Takes over the other pane's text, colours and font, as a copy of its rich content.
    void CopyContentFrom(const MemoryPane& other);

private:
    std::string text_;
    std::vector<Colour> colours_; // one per byte of text_
    std::size_t caret_ = 0;
    int fontSize_ = 8;
    std::vector<Piece> writes_;
};

} // namespace velkaro
