#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QPlainTextEdit;

// What a screen reader is told about the viewer's read-only poem text: its
// text, caret, selection and the text's characters, words, sentences and
// lines.
//
// Qt 6.4's own interface ends a word before the blanks after it ("JUHÁSZ"
// at 0-6, the next word at 7), while the word command moves the caret to
// the next word's start: Orca then finds no word between the old caret and
// the new one and says nothing at the first Ctrl+Right. Here a word runs to
// the next word's start, blanks included, as in the phrase box. Words are
// found in the caret's line alone, so the longest poem (11,400 lines)
// costs no more than a short one; characters, sentences and lines are Qt's
// own.
class MemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit MemoAccessible(QPlainTextEdit *memo);

    QString text(QAccessible::Text t) const override;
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

private:
    QPlainTextEdit *memo() const;
    // The bounds of the piece of the given kind that holds `offset`, a
    // position in the text (0 to its length).
    QPair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType type) const;
    // A reader's offset as a position: -2 is the caret, -1 the end.
    int resolved(int offset) const;
    QString answer(QPair<int, int> bounds, int *startOffset, int *endOffset) const;
};
