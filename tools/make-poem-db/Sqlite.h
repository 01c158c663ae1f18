#pragma once

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

// Owning handles for the SQLite C API. Errors become exceptions that carry
// SQLite's own message.
namespace sqlite {

struct Error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct FinalizeStatement
{
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};

class Statement
{
public:
    Statement(sqlite3 *db, const std::string &sql);

    Statement &bind(int index, const std::string &text);
    Statement &bind(int index, int value);
    Statement &bindNull(int index);
    // True while there is a row to read.
    bool step();
    void reset();

    std::string text(int column) const;
    long long integer(int column) const;
    int type(int column) const { return sqlite3_column_type(m_stmt.get(), column); }

private:
    sqlite3 *m_db;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> m_stmt;
};

class Database
{
public:
    Database(const std::string &path, int flags);

    void exec(const std::string &sql);
    Statement prepare(const std::string &sql) { return Statement(m_db.get(), sql); }
    // The first column of the first row of a query, as a number.
    long long number(const std::string &sql);

private:
    std::unique_ptr<sqlite3, CloseDatabase> m_db;
};

} // namespace sqlite
