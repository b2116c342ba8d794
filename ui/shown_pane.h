#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPlainTextEdit>

#include "display/tab_panes.h"
#include "display/text_pane.h"
#include "ui/back_pane.h"

class QTextDocument;

namespace velkaro {

// How much a pane keeps: the newest lines stay, the oldest go at the bottom, a batch at a time.
struct PaneTrim {
    int KeepLines = 20000;
    int Batch = 500;
};

// Responsible for a tab's shown pane: a read-only plain-text view whose document gets
// coloured text as plain text with a character format (never HTML). It takes its back
// pane's edits when published, and direct writes (the connection banner, a notice) at once.
class ShownPane : public QPlainTextEdit, public TextPane {
public:
    explicit ShownPane(QWidget* parent = nullptr);
    ~ShownPane() override;

    void AppendColouredText(std::string_view text, Colour colour) override;
    void MoveCaretToStart() override { caret_ = 0; }
    bool CaretAtStart() const override { return caret_ == 0; }
    void Clear() override;
    void SetFontSize(int points) override;

    // Makes the document hold what the back pane holds: the content last published plus
    // the back pane's edits since. Then the oldest lines beyond the trim limit go.
    void Publish(const std::vector<PaneEdit>& backEdits, std::optional<int> fontSize, PublishMode mode,
                 const PaneTrim& trim);
    // The document's length in positions.
    int ContentLength() const;

private:
    class KeepPlace;

    std::unique_ptr<QTextDocument> NewDocument() const;
    void Insert(const PaneEdit& edit);
    void Remove(const PaneEdit& edit);
    void ApplyEdits(const std::vector<PaneEdit>& edits, std::size_t from);
    void RestorePublished();
    void Trim(const PaneTrim& trim);

    std::unique_ptr<QTextDocument> document_;
    int caret_ = 0;
    // The direct writes since the last publish, as edits.
    std::vector<PaneEdit> direct_;
    // The document as it was when a direct Clear replaced it, with the number of direct
    // edits made to it before; kept until the next publish tells whether it is needed.
    std::unique_ptr<QTextDocument> published_;
    std::size_t editsBeforeClear_ = 0;
};

} // namespace velkaro
