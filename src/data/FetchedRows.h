#pragma once

#include <QVariant>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

struct sqlite3_stmt;

// The rows a query has fetched, in their order, kept as compactly as the
// values allow: a cell is a 16-byte record, and the bytes of texts and blobs
// lie in shared chunks rather than in an allocation per value. A walk
// through 40,000 poems then costs their text and little more, and appending
// a row never moves the rows before it. Text stays in SQLite's UTF-8 and is
// decoded when read.
class FetchedRows
{
public:
    FetchedRows() = default;
    FetchedRows(const FetchedRows &) = delete;
    FetchedRows &operator=(const FetchedRows &) = delete;

    // Forgets every row and sets the width of the rows to come.
    void reset(int columns);
    int rows() const { return m_rows; }

    // Copies the statement's current row (it has just returned SQLITE_ROW).
    void append(sqlite3_stmt *stmt);

    // Text is a QString, never a null one, also when empty; integers are
    // qint64; NULL is an invalid QVariant; so is a cell out of range.
    QVariant value(int row, int column) const;

    // Bytes held, cells and chunks together (what the rows cost).
    std::size_t bytesHeld() const;

private:
    enum class Kind : quint8 { Null, Integer, Real, Text, Blob };
    struct Cell
    {
        union {
            qint64 integer;
            double real;
            const char *bytes;
        };
        quint32 size;
        Kind kind;
    };
    static_assert(sizeof(Cell) == 16, "a cell is two words");

    const char *keep(const char *bytes, std::size_t size);

    int m_columns = 0;
    int m_rows = 0;
    std::vector<Cell> m_cells; // row after row
    // Chunks never move once made, so a cell may point into them.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkBytes = 0; // of every chunk together
    char *m_free = nullptr;       // the rest of the newest shared chunk
    std::size_t m_left = 0;
};
