#include "LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

namespace textpieces {

namespace {

// The positions after each line break, before the end.
QList<int> lineStarts(const QString &text)
{
    QList<int> starts{0};
    // The last character is left out: a break there has no text after it to start a line. In
    // "a\r\nb" the "\r" is passed over because "\n" follows, so the pair counts once and the
    // starts are 0 and 3.
    for (int i = 0; i < text.size() - 1; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
            || (c == u'\r' && text.at(i + 1) != u'\n'))
            starts << i + 1;
    }
    return starts;
}

// Every boundary the finder gives that `keep` accepts. The finder moves
// strictly forwards and says -1 at the end; the loop also stops at the
// text's length and on any step that does not move on. Offsets are the
// accessibility interface's int: a line edit holds at most 32767 characters.
template <typename Keep>
QList<int> finderStarts(const QString &text, QTextBoundaryFinder::BoundaryType type, Keep keep)
{
    QList<int> starts{0};
    QTextBoundaryFinder finder(type, text);
    int last = 0;
    for (int p = static_cast<int>(finder.toNextBoundary()); p > last && p < text.size();
         p = static_cast<int>(finder.toNextBoundary())) {
        if (keep(finder))
            starts << p;
        last = p;
    }
    return starts;
}

} // namespace

// Gives the start of each piece and, as a closing entry, the text's length, so n pieces make n + 1
// entries and piece i runs from entry i to entry i + 1. Empty text gives the single entry 0, which
// means no pieces.
QList<int> starts(const QString &text, QAccessible::TextBoundaryType type)
{
    if (text.isEmpty())
        return {0};
    QList<int> result;
    switch (type) {
    case QAccessible::CharBoundary:
        result = finderStarts(text, QTextBoundaryFinder::Grapheme, [](auto &) { return true; });
        break;
    case QAccessible::WordBoundary:
        // A word starts where a run of letters or digits does; blanks and
        // punctuation belong to the word before them.
        result = finderStarts(text, QTextBoundaryFinder::Word, [](const QTextBoundaryFinder &f) {
            // "ab, cd" gives 0 and 4, so its words are "ab, " and "cd". Position 0 is in the list
            // whatever stands there, so leading blanks form a piece of their own.
            return bool(f.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
        });
        break;
    case QAccessible::SentenceBoundary:
        result = finderStarts(text, QTextBoundaryFinder::Sentence, [](auto &) { return true; });
        break;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        result = lineStarts(text);
        break;
    case QAccessible::NoBoundary:
    default:
        result = {0};
        break;
    }
    result << int(text.size());
    return result;
}

QString piece(const QString &text, int caret, int offset, QAccessible::TextBoundaryType type,
              Which which, int *start, int *end)
{
    const int length = int(text.size());
    // Two negative offsets have a meaning: -2 is the caret and -1 the end of the text. They must
    // be replaced before the range check, which refuses all other negative values.
    if (offset == -2)
        offset = caret;
    else if (offset == -1)
        offset = length;
    // An offset outside the text is reported as -1 for both ends, unlike a valid offset without a
    // wanted piece, which gets an empty range at the offset. With no echo the shown text is empty,
    // so a caret behind hidden characters ends up here too.
    if (offset < 0 || offset > length) {
        *start = *end = -1;
        return QString();
    }

    const QList<int> bounds = starts(text, type);
    const int pieces = int(bounds.size()) - 1;
    // The piece that holds the offset. At the end a character is past the
    // last one, but a word, sentence or line is the last one: a reader with
    // the caret after "méh" asks for the word there and means "méh".
    int at = pieces;
    // For "ab cd" and offset 5, words have the bounds 0, 3, 5: the piece held is 1, "cd", and the
    // one before it "ab ". By characters the piece held is 5, one past the last, so At finds
    // nothing and Before gives "d".
    if (offset < length || type != QAccessible::CharBoundary) {
        at = 0;
        // Stops at the last piece that starts at or before the offset. The closing entry is no
        // piece, so the scan must not step onto it.
        while (at + 1 < pieces && bounds.at(at + 1) <= offset)
            ++at;
        if (pieces == 0)
            at = 0;
    }
    int wanted = at;
    if (which == Which::Before)
        wanted = at - 1;
    else if (which == Which::After)
        wanted = at + 1;
    // Reached before the first piece, after the last one, and for any request on empty text.
    if (wanted < 0 || wanted >= pieces) {
        *start = *end = offset;
        return QString();
    }
    *start = bounds.at(wanted);
    *end = bounds.at(wanted + 1);
    return text.mid(*start, *end - *start);
}

} // namespace textpieces

LineEditAccessible::LineEditAccessible(QLineEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{}

QLineEdit *LineEditAccessible::lineEdit() const
{
    // The constructor accepts only a QLineEdit, so the cast needs no check.
    return static_cast<QLineEdit *>(widget());
}

QString LineEditAccessible::shownText() const
{
    switch (lineEdit()->echoMode()) {
    case QLineEdit::Normal:
        return lineEdit()->text();
    case QLineEdit::NoEcho:
        return QString();
    default:
        // One asterisk for each UTF-16 unit keeps the offsets equal to the widget's own caret and
        // selection positions.
        return QString(lineEdit()->text().size(), u'*');
    }
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString result;
    if (t == QAccessible::Value)
        result = shownText();
    if (result.isEmpty())
        result = QAccessibleWidget::text(t);
    // The placeholder serves as description only when the base class has none to give.
    if (result.isEmpty() && t == QAccessible::Description)
        result = lineEdit()->placeholderText();
    return result;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // A new value replaces the whole text in any echo mode, while replaceText() works in the
    // normal mode alone.
    if (!lineEdit()->isReadOnly())
        lineEdit()->setText(text);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !lineEdit()->isReadOnly();
    s.readOnly = lineEdit()->isReadOnly();
    s.selectableText = true;
    // The mode without echo counts as a password box too, although its shown text is empty rather
    // than asterisks.
    s.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    return s;
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a void pointer, so each interface must be cast to its own base first; a plain
    // "this" could point at the wrong part of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The box has at most one selection, number 0. Any other number, or no selection, yields the
    // empty range 0 to 0.
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    // With a single selection to hold, adding one replaces the present one.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    startOffset = qBound(0, startOffset, length);
    endOffset = qBound(0, endOffset, length);
    // QLineEdit takes a length, not an end, and allows it to be negative: 5 to 2 passes -3, which
    // selects backwards and leaves the caret at 2.
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    lineEdit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return QString();
    // The end offset is exclusive, and mid() cuts a range that runs past the text.
    return shownText().mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                             int *startOffset, int *endOffset) const
{
    // The boundaries are sought in the masked text, so the pieces of a password do not tell where
    // its words begin.
    return textpieces::piece(shownText(), cursorPosition(), offset, type, textpieces::Which::Before,
                             startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                            int *startOffset, int *endOffset) const
{
    return textpieces::piece(shownText(), cursorPosition(), offset, type, textpieces::Which::After,
                             startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                         int *startOffset, int *endOffset) const
{
    return textpieces::piece(shownText(), cursorPosition(), offset, type, textpieces::Which::At,
                             startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(shownText().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    // Where the box draws its text: inside the frame and the margins, with
    // the style's own 2 px; the phrase fits the box, so nothing is scrolled
    // away to the left unless it is longer than the box is wide.
    const QLineEdit *edit = lineEdit();
    const QString shown = shownText();
    // An offset equal to the length is a valid caret position but has no character, hence no
    // rectangle.
    if (offset < 0 || offset >= shown.size())
        return QRect();
    QStyleOptionFrame option;
    option.initFrom(edit);
    // initFrom() fills in only the general fields. The frame width must be set by hand, since the
    // style uses it to inset the contents.
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect area = edit->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .marginsRemoved(edit->textMargins());
    const QFontMetrics metrics(edit->font());
    // The character starts where the text before it ends: with the area at 4 and 30 px of text
    // before, left is 4 + 2 + 30 = 36.
    const int left = area.left() + 2 + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
    const int top = area.top() + (area.height() - metrics.height()) / 2;
    const QRect local(left, top, width, metrics.height());
    // Accessibility works in screen coordinates, so only the corner is mapped and the size stays.
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = lineEdit()->mapFromGlobal(point);
    if (!lineEdit()->rect().contains(local))
        return -1;
    // This is a caret position, so it can equal the text's length, for which characterRect() has
    // no rectangle.
    return lineEdit()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The caret's move makes the box scroll it into view.
    Q_UNUSED(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font and colour for the whole text: no attributes of its own.
    const int length = characterCount();
    *startOffset = *endOffset = qBound(0, offset, length);
    // A valid offset gets the whole text as its range. One outside keeps the empty range at the
    // nearer end: with length 5, offset 9 gives 5 to 5.
    if (offset >= 0 && offset <= length) {
        *startOffset = 0;
        *endOffset = length;
    }
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    // An empty range selects nothing and only moves the caret to the offset before the insertion.
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    QLineEdit *edit = lineEdit();
    // A read-only QLineEdit stops the user's typing but not calls from the program, so it has to
    // be checked here.
    if (edit->isReadOnly() || edit->echoMode() != QLineEdit::Normal)
        return;
    const int length = int(edit->text().size());
    startOffset = qBound(0, startOffset, length);
    // The end is held at or after the start, so a reversed range such as 5 to 2 becomes 5 to 5 and
    // deletes nothing.
    endOffset = qBound(startOffset, endOffset, length);
    // Through the box's own editing, so that undo and its signals work as
    // for typing.
    edit->setSelection(startOffset, endOffset - startOffset);
    // insert() removes the selected text first, so the range must be selected before it; an empty
    // text makes this a plain deletion.
    edit->insert(text);
}
