#include "ui/back_pane.h"

#include <algorithm>
#include <utility>

#include <QString>

namespace velkaro {

int DocumentLength(std::string_view text) {
    const QString units = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return static_cast<int>(units.size() - units.count(QStringLiteral("\r\n")));
}

void BackPane::AppendColouredText(std::string_view text, Colour colour) {
    // An empty text only sets the colour at the caret, which no later text keeps.
    if (text.empty())
        return;
    edits_.push_back({PaneEdit::Kind::Insert, caret_, std::string(text), colour});
    caret_ += DocumentLength(text);
}

void BackPane::Clear() {
    edits_.push_back({PaneEdit::Kind::Clear, 0, {}, {}});
    caret_ = 0;
}

std::vector<PaneEdit> BackPane::TakeEdits() { return std::exchange(edits_, {}); }

void BackPane::LimitCaret(int length) { caret_ = std::min(caret_, length); }

} // namespace velkaro
