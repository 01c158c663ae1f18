#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader is told about a one-line edit box: its text, caret,
// selection and the text's characters, words, sentences and lines.
//
// Qt 6.4's own interface for a line edit never returns when asked for the
// word or sentence at the end of a non-empty text (Orca asks that after
// Ctrl+Left on "méh"); the program would hang for good. This one finds
// every piece of text by a single pass over the text that always ends.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit *lineEdit() const;
    // The text a reader may be told: a password box shows only stars.
    QString shownText() const;
};

namespace textpieces {

// Where the pieces of `text` of the given kind start, in order: 0 first,
// the text's length last (for an empty text, only 0). A character is what
// the user sees as one (a letter with its accents); a word runs to the next
// word's start, the blanks after it included; a sentence likewise; a line
// and a paragraph end after their line break; with no boundary the whole
// text is one piece.
QList<int> starts(const QString &text, QAccessible::TextBoundaryType type);

// The piece at, before or after `offset` (a reader's offset: -2 is the
// caret, -1 the end), as the text interface's calls return it: its text,
// and its bounds in `start` and `end`; an empty text and -1, -1 where there
// is none.
enum class Which { At, Before, After };
QString piece(const QString &text, int caret, int offset, QAccessible::TextBoundaryType type,
              Which which, int *start, int *end);

} // namespace textpieces
