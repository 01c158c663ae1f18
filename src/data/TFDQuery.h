#pragma once

#include "FetchedRows.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TFDConnection;
struct sqlite3_stmt;

// The query whose rows form the result set. Rows are fetched on demand,
// 50 at a time; the total record count comes from a separate counting
// statement. Values keep text (QString), integer (qint64) and NULL (an
// invalid QVariant) apart. Fetched rows stay until the result set closes.
//
// Signals are the notifications every listener hears:
//   activeChanged  - the result set was opened or closed;
//   rowsFetched    - rows [first, last] were appended to the fetched rows
//                    (the first block comes with the open, activeChanged);
//   recordChanged  - a move happened (also one that left the row in place).
// A move that does nothing emits nothing.
class TFDQuery : public QObject
{
    Q_OBJECT
public:
    static constexpr int FetchBlock = 50;

    explicit TFDQuery(TFDConnection &connection, QObject *parent = nullptr);
    ~TFDQuery() override;

    // The statement text, at first the list-all statement; replacing it
    // while the query is open throws std::logic_error.
    void setSQL(const QString &text);
    QString sql() const { return m_sql; }

    // Runs the statement, fetches the first block, makes the first row
    // current. Throws DataError; a failed open leaves the query closed.
    void open();
    // Discards the result set. Never fails.
    void close();
    bool active() const { return m_active; }

    // Total number of rows the statement yields; counted once per open by
    // SELECT COUNT(*) over the statement as a subquery; 0 while closed.
    // Throws DataError; the result set stays open.
    int recordCount();

    QStringList fieldNames() const { return m_fields; }
    // Column names compare without regard to case, as in SQL.
    int fieldIndex(const QString &name) const; // -1 when absent

    int fetchedCount() const { return m_rows.rows(); }
    // Memory the fetched rows take.
    std::size_t fetchedBytes() const { return m_rows.bytesHeld(); }
    bool canFetchMore() const; // open and not all rows fetched yet
    void fetchMore();          // next block
    void fetchAll();

    // Current row (0-based index into the fetched rows), -1 when none.
    int recNo() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return active() && fetchedCount() == 0; }

    void first();
    void prior();
    void next();
    void last();
    // Makes row `row` current (a click in the list), fetching up to it if
    // needed. Clears both flags like any other move. Does nothing for a row
    // the result set does not have.
    void moveTo(int row);

    // The current row's value of a column; invalid when no row is current
    // or no column has that name.
    QVariant fieldByName(const QString &name) const;
    // A fetched row's value by column index; invalid when out of range.
    QVariant value(int row, int column) const;

signals:
    void activeChanged(bool active);
    void rowsFetched(int first, int last);
    void recordChanged();

private:
    friend class TFDConnection;
    struct FinalizeStatement
    {
        void operator()(sqlite3_stmt *stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // Prepares `sql` on the connection; null for a text without a statement.
    // Throws DataError with SQLite's message.
    Statement prepare(const QString &sql) const;
    bool fetchRows(int wanted); // returns true if any row was added
    bool fetchUpTo(int row);    // fetches until `row` exists or none are left
    void finalize();
    void clearFlags() { m_bof = m_eof = false; }
    void connectionGone() { m_connection = nullptr; }

    TFDConnection *m_connection;
    QString m_sql;    // the list-all statement until another is set
    Statement m_stmt; // null once every row is fetched
    bool m_active = false;
    QStringList m_fields;
    FetchedRows m_rows;
    int m_current = -1;
    bool m_bof = false;
    bool m_eof = false;
    int m_count = -1; // kept total record count, -1 until asked
};
