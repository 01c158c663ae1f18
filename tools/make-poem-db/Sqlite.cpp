/*
 * Runs SQL through the SQLite C API and turns failing result codes into exceptions. A connection
 * prepares statements; a statement is bound, stepped, read, then reset for the next round. A
 * statement borrows its connection for error messages, so it must be destroyed before the
 * connection is.
 */
#include "Sqlite.h"

namespace sqlite {

Statement::Statement(sqlite3 *db, const std::string &sql) : m_db(db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw Error(sqlite3_errmsg(db));
    m_stmt.reset(stmt);
}

Statement &Statement::bind(int index, const std::string &text)
{
    // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the caller's
    // string may go away before step().
    if (sqlite3_bind_text(m_stmt.get(), index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT)
        != SQLITE_OK)
        throw Error(sqlite3_errmsg(m_db));
    return *this;
}

Statement &Statement::bind(int index, int value)
{
    if (sqlite3_bind_int(m_stmt.get(), index, value) != SQLITE_OK)
        throw Error(sqlite3_errmsg(m_db));
    return *this;
}

Statement &Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt.get(), index) != SQLITE_OK)
        throw Error(sqlite3_errmsg(m_db));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw Error(sqlite3_errmsg(m_db));
}

void Statement::reset()
{
    // Resetting alone would keep the old values; clearing sets the parameters back to NULL.
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

std::string Statement::text(int column) const
{
    // Fetch the text before its size, since fetching may convert the value to UTF-8. NULL reads as
    // an empty string; type() tells them apart.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    return data ? std::string(data,
                              static_cast<std::size_t>(sqlite3_column_bytes(m_stmt.get(), column)))
                : std::string();
}

long long Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt.get(), column);
}

Database::Database(const std::string &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // A failed open can still hand back a handle, so take ownership before throwing.
    m_db.reset(db);
    if (rc != SQLITE_OK)
        throw Error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

void Database::exec(const std::string &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copy the message before freeing SQLite's buffer.
        const std::string text = message ? message : sqlite3_errmsg(m_db.get());
        sqlite3_free(message);
        throw Error(text);
    }
}

long long Database::number(const std::string &sql)
{
    Statement s = prepare(sql);
    if (!s.step())
        throw Error("no result from: " + sql);
    return s.integer(0);
}

} // namespace sqlite
