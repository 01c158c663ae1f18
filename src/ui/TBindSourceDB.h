#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QLabel;
class QPlainTextEdit;
class TFDQuery;

// Shows columns of a query's current row in widgets and rewrites them on
// every notice of the query. An empty or closed result set shows empty
// fields. Nothing flows back to the data.
class TBindSourceDB : public QObject
{
    Q_OBJECT
public:
    explicit TBindSourceDB(TFDQuery *dataSet, QObject *parent = nullptr);

    // The column's text as the label's caption, on one line; rewritten on
    // every notice, shown or hidden.
    void linkCaption(const QString &field, QLabel *label);
    // The column's whole text as the memo's lines (the memo takes CR LF,
    // LF and CR each as one line break). The memo is rewritten, from its
    // first line, only when the current row changes: a move that stays on
    // the row leaves its text and scroll position alone. A hidden memo is
    // not written (a poem can be a third of a million characters to lay
    // out): it takes the current row's text when it is shown.
    void linkMemo(const QString &field, QPlainTextEdit *memo);

signals:
    // The fields have been rewritten for a notice of the query (a hidden
    // memo takes its text when shown).
    void written();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
        bool stale; // holds another row's text than m_shownRow's
    };

    int currentRow() const;
    void reopened();
    void recordChanged();
    void writeCaptions();
    void memosNowShow(int row);
    void writeMemo(MemoLink &link);

    TFDQuery *m_query;
    std::vector<CaptionLink> m_captions;
    std::vector<MemoLink> m_memos;
    int m_shownRow = -1; // row whose text the memos show, -1 for none
};
