#include "ui/shown_pane.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace velkaro {

namespace {

constexpr double DesignedPointSize = 8.25;

QFont PaneFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(DesignedPointSize);
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(DesignedPointSize);
    return fixed;
}

QTextCharFormat FormatOf(Colour colour) {
    QTextCharFormat format;
    format.setForeground(QColor(colour.Red, colour.Green, colour.Blue));
    return format;
}

} // namespace

// Keeps the reader's place while lines are added above it: away from the top, the line at
// the top stays there; at the top, the newest line comes into view by itself.
class ShownPane::KeepPlace {
public:
    explicit KeepPlace(ShownPane& pane)
        : pane_(pane), top_(pane.verticalScrollBar()->value() > 0 ? pane.firstVisibleBlock() : QTextBlock()) {
    }
    ~KeepPlace() {
        if (top_.isValid())
            pane_.verticalScrollBar()->setValue(top_.blockNumber());
    }
    // The content is replaced: the old top line no longer exists.
    void Forget() { top_ = QTextBlock(); }

private:
    ShownPane& pane_;
    QTextBlock top_;
};

ShownPane::ShownPane(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(PaneFont());
    document_ = NewDocument();
    setDocument(document_.get());
}

ShownPane::~ShownPane() {
    // The view must let go of the documents before they are deleted.
    setDocument(nullptr);
}

std::unique_ptr<QTextDocument> ShownPane::NewDocument() const {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font());
    return document;
}

int ShownPane::ContentLength() const { return document_->characterCount() - 1; }

void ShownPane::Insert(const PaneEdit& edit) {
    QTextCursor cursor(document_.get());
    cursor.setPosition(edit.Position);
    cursor.insertText(QString::fromUtf8(edit.Text.data(), static_cast<qsizetype>(edit.Text.size())),
                      FormatOf(edit.TextColour));
}

void ShownPane::Remove(const PaneEdit& edit) {
    QTextCursor cursor(document_.get());
    cursor.setPosition(edit.Position);
    cursor.setPosition(edit.Position + DocumentLength(edit.Text), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ShownPane::AppendColouredText(std::string_view text, Colour colour) {
    if (text.empty())
        return;
    caret_ = std::min(caret_, ContentLength());
    const PaneEdit edit{PaneEdit::Kind::Insert, caret_, std::string(text), colour};
    {
        KeepPlace place(*this);
        Insert(edit);
    }
    direct_.push_back(edit);
    caret_ += DocumentLength(text);
}

void ShownPane::Clear() {
    if (!published_) {
        // The back pane's content still builds on this document: set it aside.
        editsBeforeClear_ = direct_.size();
        published_ = std::move(document_);
        document_ = NewDocument();
        setDocument(document_.get());
    } else {
        document_->clear();
    }
    direct_.push_back({PaneEdit::Kind::Clear, 0, {}, {}});
    caret_ = 0;
}

void ShownPane::SetFontSize(int points) {
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
    document_->setDefaultFont(changed);
    if (published_)
        published_->setDefaultFont(changed);
}

void ShownPane::ApplyEdits(const std::vector<PaneEdit>& edits, std::size_t from) {
    if (from >= edits.size())
        return;
    // One edit block: the document is laid out once, not once per piece.
    QTextCursor block(document_.get());
    block.beginEditBlock();
    for (std::size_t i = from; i < edits.size(); ++i)
        Insert(edits[i]);
    block.endEditBlock();
}

void ShownPane::RestorePublished() {
    std::size_t undo = direct_.size();
    if (published_) {
        const std::unique_ptr<QTextDocument> replaced = std::move(document_);
        document_ = std::move(published_);
        setDocument(document_.get()); // before the replaced document goes
        undo = editsBeforeClear_;
    }
    for (std::size_t i = undo; i-- > 0;)
        Remove(direct_[i]);
}

void ShownPane::Publish(const std::vector<PaneEdit>& backEdits, std::optional<int> fontSize, PublishMode mode,
                        const PaneTrim& trim) {
    if (fontSize && *fontSize != font().pointSizeF())
        SetFontSize(*fontSize);
    {
        KeepPlace place(*this);
        const auto lastClear = std::find_if(backEdits.rbegin(), backEdits.rend(), [](const PaneEdit& edit) {
            return edit.EditKind == PaneEdit::Kind::Clear;
        });
        if (lastClear != backEdits.rend()) {
            // The back pane starts afresh: what this document held does not matter.
            place.Forget();
            published_.reset();
            document_->clear();
            ApplyEdits(backEdits, static_cast<std::size_t>(backEdits.rend() - lastClear));
        } else if (direct_.size() <= backEdits.size() &&
                   std::equal(direct_.begin(), direct_.end(), backEdits.begin())) {
            // The direct writes were the back pane's first edits too (the banner).
            published_.reset();
            ApplyEdits(backEdits, direct_.size());
        } else {
            place.Forget();
            RestorePublished();
            ApplyEdits(backEdits, 0);
        }
        direct_.clear();
    }
    Trim(trim);
    caret_ = std::min(caret_, ContentLength());
    if (mode == PublishMode::Refresh) {
        caret_ = 0;
        verticalScrollBar()->setValue(0);
    }
}

void ShownPane::Trim(const PaneTrim& trim) {
    if (document_->blockCount() <= trim.KeepLines + trim.Batch)
        return;
    // Outside the insert's edit block, or the change would span the whole document.
    QTextCursor cursor(document_.get());
    cursor.setPosition(document_->findBlockByNumber(trim.KeepLines).position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace velkaro
