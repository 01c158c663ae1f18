#include "MemoAccessible.h"

#include "LineEditAccessible.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

MemoAccessible::MemoAccessible(QPlainTextEdit *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{}

QPlainTextEdit *MemoAccessible::memo() const
{
    return static_cast<QPlainTextEdit *>(widget());
}

QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return memo()->toPlainText();
    return QAccessibleWidget::text(t);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = memo()->isReadOnly();
    s.editable = !memo()->isReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = memo()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int MemoAccessible::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(qBound(0, startOffset, length));
    cursor.setPosition(qBound(0, endOffset, length), QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int MemoAccessible::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(qBound(0, position, characterCount()));
    memo()->setTextCursor(cursor);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const int length = characterCount();
    startOffset = qBound(0, startOffset, length);
    endOffset = qBound(0, endOffset, length);
    if (startOffset >= endOffset)
        return QString();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(startOffset);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    // The document's own line separators are told as the line breaks they
    // are.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

QPair<int, int> MemoAccessible::pieceAt(int offset, QAccessible::TextBoundaryType type) const
{
    if (type != QAccessible::WordBoundary) {
        QTextCursor cursor(memo()->document());
        cursor.setPosition(offset);
        return QAccessible::qAccessibleTextBoundaryHelper(cursor, type);
    }
    // The line's text with its line break: the break belongs to the line's
    // last word, and an empty line is a piece of its own.
    const QTextBlock block = memo()->document()->findBlock(offset);
    QString line = block.text();
    if (block.next().isValid())
        line += u'\n';
    int start = 0, end = 0;
    textpieces::piece(line, 0, offset - block.position(), type, textpieces::Which::At, &start,
                      &end);
    return {block.position() + start, block.position() + end};
}

QString MemoAccessible::answer(QPair<int, int> bounds, int *startOffset, int *endOffset) const
{
    *startOffset = bounds.first;
    *endOffset = bounds.second;
    return text(bounds.first, bounds.second);
}

int MemoAccessible::resolved(int offset) const
{
    if (offset == -2)
        return cursorPosition();
    if (offset == -1)
        return characterCount();
    return offset;
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                     int *startOffset, int *endOffset) const
{
    const int length = characterCount();
    offset = resolved(offset);
    if (offset < 0 || offset > length)
        return answer({-1, -1}, startOffset, endOffset);
    // Past the last character there is none, but the word, sentence or
    // line that ends there.
    if (offset == length && type == QAccessible::CharBoundary)
        return answer({length, length}, startOffset, endOffset);
    return answer(pieceAt(offset, type), startOffset, endOffset);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                         int *startOffset, int *endOffset) const
{
    offset = resolved(offset);
    const QString at = textAtOffset(offset, type, startOffset, endOffset);
    if (*startOffset < 0)
        return at;
    // The piece before ends where this one starts (at the end, the last
    // character).
    const int before = *startOffset - 1;
    if (before < 0)
        return answer({offset, offset}, startOffset, endOffset);
    return answer(pieceAt(before, type), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                        int *startOffset, int *endOffset) const
{
    offset = resolved(offset);
    const QString at = textAtOffset(offset, type, startOffset, endOffset);
    if (*startOffset < 0)
        return at;
    // An empty line is a piece of no length: the next one starts after
    // its line break.
    const int after = *endOffset > *startOffset ? *endOffset : *endOffset + 1;
    if (after >= characterCount())
        return answer({offset, offset}, startOffset, endOffset);
    return answer(pieceAt(after, type), startOffset, endOffset);
}

int MemoAccessible::characterCount() const
{
    // The document counts one more position than it has characters: the
    // end of its last line.
    return memo()->document()->characterCount() - 1;
}

QRect MemoAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(offset);
    const QRect before = memo()->cursorRect(cursor);
    cursor.setPosition(offset + 1);
    QRect after = memo()->cursorRect(cursor);
    QRect r = before;
    // A character at the end of a line: its right edge is not the next
    // line's start.
    r.setRight(after.top() == before.top() && after.left() > before.left() ? after.left() - 1
                                                                           : before.left());
    return QRect(memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The line that holds the start goes to the top; the caret stays where
    // the reader put it. The scroll bar counts the text's lines.
    Q_UNUSED(endIndex);
    const QTextBlock block = memo()->document()->findBlock(qBound(0, startIndex, characterCount()));
    if (block.isValid())
        memo()->verticalScrollBar()->setValue(block.firstLineNumber());
}

QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font and colour for the whole text: no attributes of its own.
    const int length = characterCount();
    *startOffset = *endOffset = qBound(0, offset, length);
    if (offset >= 0 && offset <= length) {
        *startOffset = 0;
        *endOffset = length;
    }
    return QString();
}
