/*
 * Runs one SQL statement and serves its rows through a cursor. open() prepares the statement and
 * copies a first block into m_rows; m_stmt then stays alive, paused between steps, until
 * fetchRows() meets the end or an error and drops it. Moves work on the copied rows and fetch more
 * only when the target row lies beyond them. m_active tells an open result set from a closed one,
 * while a null m_stmt in an open one means that nothing more can be fetched.
 */
#include "TFDQuery.h"

#include "DataError.h"
#include "SearchStatement.h"
#include "TFDConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Returns a copy, because SQLite may overwrite its message buffer at the next call on the
// connection.
QString errorOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

void TFDQuery::FinalizeStatement::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

TFDQuery::TFDQuery(TFDConnection &connection, QObject *parent)
    : QObject(parent), m_connection(&connection), m_sql(statements::listAll())
{
    m_connection->attach(this);
}

TFDQuery::~TFDQuery()
{
    // Not close(): a query being destroyed must not emit activeChanged.
    finalize();
    if (m_connection)
        m_connection->detach(this);
}

void TFDQuery::setSQL(const QString &text)
{
    if (m_active)
        throw std::logic_error("the statement of an open query cannot be replaced");
    m_sql = text;
}

void TFDQuery::open()
{
    if (m_active)
        return;
    if (!m_connection || !m_connection->connected())
        throw std::logic_error("the query's connection is not connected");

    Statement stmt = prepare(m_sql);
    if (!stmt)
        throw std::logic_error("the query has no statement to run");

    QStringList fields;
    const int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c)
        fields << QString::fromUtf8(sqlite3_column_name(stmt.get(), c));

    // Members change only from here on, so a statement that fails to prepare leaves the closed
    // query as it was.
    m_stmt = std::move(stmt);
    m_fields = fields;
    m_rows.reset(columns);
    try {
        fetchRows(FetchBlock);
    } catch (...) {
        finalize();
        throw;
    }
    // Set only after the first block, so that fetchRows() emits no rowsFetched before listeners
    // know of the open.
    m_active = true;
    m_current = fetchedCount() == 0 ? -1 : 0;
    m_bof = true;
    m_eof = fetchedCount() == 0;
    emit activeChanged(true);
}

void TFDQuery::close()
{
    if (!m_active)
        return;
    finalize();
    emit activeChanged(false);
}

TFDQuery::Statement TFDQuery::prepare(const QString &sql) const
{
    sqlite3 *db = m_connection->handle();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    // The length counts the terminating zero, which spares SQLite a copy of the text. With no tail
    // pointer asked for, only the first statement in the text is compiled.
    const int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()) + 1, &raw,
                                      nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK)
        throw DataError(errorOf(db));
    return stmt;
}

// Returns every member of the result set to its closed state without a signal. m_sql stays, so the
// query can be opened again, and the dropped count is then taken anew.
void TFDQuery::finalize()
{
    m_stmt.reset();
    m_active = false;
    m_fields.clear();
    m_rows.reset(0);
    m_current = -1;
    m_bof = m_eof = false;
    m_count = -1;
}

int TFDQuery::recordCount()
{
    if (!m_active)
        return 0;
    if (m_count >= 0)
        return m_count;

    // The text is placed inside parentheses, so it must be valid as a subquery; one ending in a
    // semicolon fails to prepare here.
    const Statement stmt = prepare(QStringLiteral("SELECT COUNT(*) FROM (") + m_sql
                                   + QLatin1Char(')'));
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        throw DataError(errorOf(m_connection->handle()));
    const sqlite3_int64 count = sqlite3_column_int64(stmt.get(), 0);
    // A count beyond int is held at the largest int instead of wrapping to a negative number,
    // which would read as not counted.
    m_count = static_cast<int>(std::min<sqlite3_int64>(count, std::numeric_limits<int>::max()));
    return m_count;
}

int TFDQuery::fieldIndex(const QString &name) const
{
    // Where two columns share a name, the leftmost wins.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TFDQuery::canFetchMore() const
{
    // Can be true with no row left: after exactly 50 of 50 rows the end has not been met, and the
    // next fetch adds nothing.
    return m_active && m_stmt != nullptr;
}

void TFDQuery::fetchMore()
{
    if (m_active)
        fetchRows(FetchBlock);
}

void TFDQuery::fetchAll()
{
    if (m_active)
        fetchRows(std::numeric_limits<int>::max());
}

bool TFDQuery::fetchRows(int wanted)
{
    if (!m_stmt)
        return false;
    const int first = fetchedCount();
    sqlite3_stmt *stmt = m_stmt.get();
    for (int n = 0; n < wanted; ++n) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            m_stmt.reset();
            break;
        }
        if (rc != SQLITE_ROW) {
            // Stepping again would start the statement over and repeat rows:
            // the rows fetched so far stay, nothing more is fetched.
            const QString message = errorOf(sqlite3_db_handle(stmt));
            m_stmt.reset();
            // Rows added before the error are still announced, so that listeners agree with
            // fetchedCount(). During open() there is no signal, as open() discards them.
            if (m_active && fetchedCount() > first)
                emit rowsFetched(first, fetchedCount() - 1);
            throw DataError(message);
        }
        m_rows.append(stmt);
    }
    const int last = fetchedCount() - 1;
    // If the first step already meets the end, with 50 rows held, first is 50 and last is 49.
    if (last < first)
        return false;
    // The first block belongs to the open, which activeChanged announces.
    if (m_active)
        emit rowsFetched(first, last);
    return true;
}

bool TFDQuery::fetchUpTo(int row)
{
    // Goes by whole blocks: for row 120 with 50 rows held, it fetches to 100, then 150. Each true
    // result added a row, so the loop ends.
    while (row >= fetchedCount()) {
        if (!fetchRows(FetchBlock))
            return false;
    }
    return true;
}

void TFDQuery::first()
{
    if (!m_active)
        return;
    m_current = fetchedCount() == 0 ? -1 : 0;
    m_bof = true;
    m_eof = fetchedCount() == 0;
    emit recordChanged();
}

void TFDQuery::last()
{
    if (!m_active)
        return;
    fetchAll();
    m_current = fetchedCount() - 1;
    m_eof = true;
    m_bof = fetchedCount() == 0;
    emit recordChanged();
}

void TFDQuery::next()
{
    if (!m_active || m_eof)
        return;
    // Stepping past the final row sets m_eof but leaves that row current; a further next() then
    // returns at the check above.
    clearFlags();
    if (fetchUpTo(m_current + 1))
        ++m_current;
    else
        m_eof = true;
    emit recordChanged();
}

void TFDQuery::prior()
{
    if (!m_active || m_bof)
        return;
    clearFlags();
    if (m_current > 0)
        --m_current;
    else
        m_bof = true;
    emit recordChanged();
}

void TFDQuery::moveTo(int row)
{
    // A row past the end is known only after fetching everything, so the rows stay fetched
    // although the position does not move.
    if (!m_active || row < 0 || !fetchUpTo(row))
        return;
    clearFlags();
    m_current = row;
    emit recordChanged();
}

QVariant TFDQuery::fieldByName(const QString &name) const
{
    // A missing column or no current row arrives as -1 and is passed on as an index out of range.
    return value(m_current, fieldIndex(name));
}

QVariant TFDQuery::value(int row, int column) const
{
    return m_rows.value(row, column);
}
