#include "TBindSourceDB.h"

#include "TFDQuery.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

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
    m_memos.push_back({field, memo});
    m_shownRow = -1;
    writeMemos();
}

void TBindSourceDB::reopened()
{
    m_shownRow = -1;
    writeCaptions();
    writeMemos();
}

void TBindSourceDB::recordChanged()
{
    writeCaptions();
    const int row = (m_query && m_query->active()) ? m_query->recNo() : -1;
    if (row != m_shownRow)
        writeMemos();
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

void TBindSourceDB::writeMemos()
{
    m_shownRow = (m_query && m_query->active()) ? m_query->recNo() : -1;
    for (const MemoLink &link : m_memos) {
        const QString text = m_query ? m_query->fieldByName(link.field).toString() : QString();
        // setPlainText makes CR LF, LF and CR each one paragraph break and
        // starts at the first line with the cursor at the top.
        link.memo->setPlainText(text);
    }
}
