#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QLabel;
class QPlainTextEdit;
class TFDQuery;

// Shows columns of a query's current row in widgets and rewrites them on
// every notice of the query, shown or hidden. An empty or closed result set
// shows empty fields. Nothing flows back to the data.
class TBindSourceDB : public QObject
{
    Q_OBJECT
public:
    explicit TBindSourceDB(TFDQuery *dataSet, QObject *parent = nullptr);

    // The column's text as the label's caption, on one line.
    void linkCaption(const QString &field, QLabel *label);
    // The column's whole text as the memo's lines (the memo takes CR LF,
    // LF and CR each as one line break). The memo is rewritten, from its
    // first line, only when the current row changes: a move that stays on
    // the row leaves its text and scroll position alone.
    void linkMemo(const QString &field, QPlainTextEdit *memo);

private:
    struct CaptionLink
    {
        QString field;
        QLabel *label;
    };
    struct MemoLink
    {
        QString field;
        QPlainTextEdit *memo;
    };

    void reopened();
    void recordChanged();
    void writeCaptions();
    void writeMemos();

    TFDQuery *m_query;
    std::vector<CaptionLink> m_captions;
    std::vector<MemoLink> m_memos;
    int m_shownRow = -1; // row whose text the memos hold, -1 for none
};
