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

QString TBindSourceDB::memoText(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text; // shared, not copied: LF alone is already the memo's break
    // One pass over texts of up to a few hundred thousand characters.
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    const QChar *from = text.constData();
    const QChar *const end = from + text.size();
    while (from != end) {
        if (*from == QLatin1Char('\r')) {
            *to++ = QLatin1Char('\n');
            if (++from != end && *from == QLatin1Char('\n'))
                ++from;
        } else {
            *to++ = *from++;
        }
    }
    out.truncate(static_cast<int>(to - out.constData()));
    return out;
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
        // setPlainText starts at the first line with the cursor at the top.
        link.memo->setPlainText(text);
    }
}
