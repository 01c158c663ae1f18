#pragma once

#include "Collection.h"

#include <string>
#include <vector>

// The collection as an SQLite 3 file of exactly the delivered size.
namespace poemfile {

inline constexpr int kPageSize = 4096;
inline constexpr int kPageCount = 552;
inline constexpr const char *kCreateTable =
    "CREATE TABLE tbl_Data (CIM VARCHAR(400), VERS TEXT, DATUM CHAR(150), FOTO BLOB, "
    "AZ INTEGER PRIMARY KEY AUTOINCREMENT)";

// Writes the rows into a fresh file at `path` (an old one is deleted first)
// and returns the page count after VACUUM.
int write(const std::string &path, const std::vector<PoemRow> &rows);

// Writes the collection, lengthening its padded poem until the file has
// exactly kPageCount pages. Throws when no padding gets there.
void writeExactSize(const std::string &path, const Collection &collection);

// Writes `times` copies of the collection in `source` one after the other
// into a fresh file at `path`, in the same schema and page size: each copy's
// keys continue where the previous copy's ended, so the rows, their order and
// their mix of text lengths repeat. A file to measure the reader at a larger
// scale with; the bundled collection is never made this way.
void writeRepeated(const std::string &path, const std::string &source, int times);

} // namespace poemfile
