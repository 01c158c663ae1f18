#include "TBindSourceDB.h"

#include "TFDQuery.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

TBindSourceDB::TBindSourceDB(TFDQuery *dataSet, QObject *parent) : QObject(parent), m_query(dataSet)
{
    if (m_query) {
        connect(m_query, &TFDQuery::activeChanged, this, &TBindSourceDB::reopened);
        connect(m_query, &TFDQuery::recordChanged, this, &TBindSourceDB::recordChanged);
    }
}

void TBindSourceDB::linkCaption(const QString &field, QLabel *label)
{
    label->setTextFormat(Qt::PlainText); // a title is never markup
    m_captions.push_back({field, label});
    writeCaptions();
}

void TBindSourceDB::linkMemo(const QString &field, QPlainTextEdit *memo)
{
    m_memos.push_back({field, memo, true});
    memo->installEventFilter(this);
    if (memo->isVisible())
        writeMemo(m_memos.back());
}

int TBindSourceDB::currentRow() const
{
    return (m_query && m_query->active()) ? m_query->recNo() : -1;
}

void TBindSourceDB::reopened()
{
    writeCaptions();
    memosNowShow(currentRow());
    emit written();
}

void TBindSourceDB::recordChanged()
{
    writeCaptions();
    const int row = currentRow();
    if (row != m_shownRow)
        memosNowShow(row);
    emit written();
}

void TBindSourceDB::writeCaptions()
{
    for (const CaptionLink &link : m_captions) {
        const QString text = m_query ? m_query->fieldByName(link.field).toString() : QString();
        if (link.label->text() != text) {
            link.label->setText(text);
            // A label repaints only its contents rectangle on a new text;
            // the accents of capitals lie in the margin above it.
            link.label->update();
        }
    }
}

// The memos are to show `row` from its first line: the visible ones now, the
// hidden ones when they are shown.
void TBindSourceDB::memosNowShow(int row)
{
    m_shownRow = row;
    for (MemoLink &link : m_memos) {
        link.stale = true;
        if (link.memo->isVisible())
            writeMemo(link);
    }
}

void TBindSourceDB::writeMemo(MemoLink &link)
{
    const QString text = m_query ? m_query->fieldByName(link.field).toString() : QString();
    // setPlainText makes CR LF, LF and CR each one paragraph break and
    // starts at the first line with the cursor at the top.
    link.memo->setPlainText(text);
    link.stale = false;
}

bool TBindSourceDB::eventFilter(QObject *watched, QEvent *event)
{
    // Before the memo's own show and its first paint.
    if (event->type() == QEvent::Show) {
        for (MemoLink &link : m_memos) {
            if (link.memo == watched && link.stale)
                writeMemo(link);
        }
    }
    return QObject::eventFilter(watched, event);
}
