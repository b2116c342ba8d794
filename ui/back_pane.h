#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/text_pane.h"

namespace velkaro {

// One change to a pane's content. Positions count as a QTextDocument does.
struct PaneEdit {
    enum class Kind { Insert, Clear };
    Kind EditKind = Kind::Insert;
    int Position = 0;
    std::string Text;
    Colour TextColour;
    friend bool operator==(const PaneEdit&, const PaneEdit&) = default;
};

// The positions a text takes in a document: one per UTF-16 unit, CR LF as one line break.
int DocumentLength(std::string_view text);

// Responsible for a tab's back pane, held logically: its content is the shown document as
// last published plus the edits made since, which publishing applies to the shown
// document. Nothing is copied, so a spot costs the same however long the pane is.
class BackPane : public TextPane {
public:
    void AppendColouredText(std::string_view text, Colour colour) override;
    void MoveCaretToStart() override { caret_ = 0; }
    bool CaretAtStart() const override { return caret_ == 0; }
    void Clear() override;
    void SetFontSize(int points) override { fontSize_ = points; }

    // The edits since the last publish, handed over for publishing.
    std::vector<PaneEdit> TakeEdits();
    std::optional<int> FontSize() const { return fontSize_; }
    int Caret() const { return caret_; }
    // Publishing may have trimmed the content below the caret.
    void LimitCaret(int length);

private:
    std::vector<PaneEdit> edits_;
    int caret_ = 0;
    std::optional<int> fontSize_;
};

} // namespace velkaro
