#include "FetchedRows.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// Shared chunks are this large; a value longer than LongValue gets a chunk
// of its own, so that a chunk never leaves more than that unused at its end.
constexpr std::size_t ChunkSize = std::size_t{64} * 1024;
constexpr std::size_t LongValue = std::size_t{4} * 1024;

} // namespace

void FetchedRows::reset(int columns)
{
    m_columns = columns;
    m_rows = 0;
    // Given back, not only emptied: a closed set holds no memory.
    std::vector<Cell>().swap(m_cells);
    std::vector<std::unique_ptr<char[]>>().swap(m_chunks);
    m_chunkBytes = 0;
    m_free = nullptr;
    m_left = 0;
}

const char *FetchedRows::keep(const char *bytes, std::size_t size)
{
    if (size == 0)
        return "";
    char *to;
    if (size > LongValue) {
        m_chunks.emplace_back(new char[size]); // not zeroed: filled at once
        m_chunkBytes += size;
        to = m_chunks.back().get();
    } else {
        if (size > m_left) {
            m_chunks.emplace_back(new char[ChunkSize]);
            m_chunkBytes += ChunkSize;
            m_free = m_chunks.back().get();
            m_left = ChunkSize;
        }
        to = m_free;
        m_free += size;
        m_left -= size;
    }
    std::memcpy(to, bytes, size);
    return to;
}

void FetchedRows::append(sqlite3_stmt *stmt)
{
    for (int c = 0; c < m_columns; ++c) {
        Cell cell{};
        const int type = sqlite3_column_type(stmt, c);
        switch (type) {
        case SQLITE_INTEGER:
            cell.kind = Kind::Integer;
            cell.integer = sqlite3_column_int64(stmt, c);
            break;
        case SQLITE_FLOAT:
            cell.kind = Kind::Real;
            cell.real = sqlite3_column_double(stmt, c);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = type == SQLITE_TEXT;
            // The pointer first, then the size: asking for the bytes may
            // convert the value, which changes its size.
            const char *bytes = text ? reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))
                                     : static_cast<const char *>(sqlite3_column_blob(stmt, c));
            const int size = bytes ? sqlite3_column_bytes(stmt, c) : 0;
            cell.kind = text ? Kind::Text : Kind::Blob;
            cell.size = static_cast<quint32>(size);
            cell.bytes = keep(bytes, static_cast<std::size_t>(size));
            break;
        }
        default:
            cell.kind = Kind::Null;
            break;
        }
        m_cells.push_back(cell);
    }
    ++m_rows;
}

QVariant FetchedRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return QVariant();
    const Cell &cell = m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns)
                               + static_cast<std::size_t>(column)];
    switch (cell.kind) {
    case Kind::Integer:
        return QVariant(cell.integer);
    case Kind::Real:
        return QVariant(cell.real);
    case Kind::Text:
        if (cell.size == 0)
            return QVariant(QString(QLatin1String("")));
        return QVariant(QString::fromUtf8(cell.bytes, static_cast<qsizetype>(cell.size)));
    case Kind::Blob:
        return QVariant(QByteArray(cell.bytes, static_cast<qsizetype>(cell.size)));
    case Kind::Null:
        break;
    }
    return QVariant();
}

std::size_t FetchedRows::bytesHeld() const
{
    return m_cells.capacity() * sizeof(Cell) + m_chunkBytes;
}
