#include "PoemFile.h"

#include "Sqlite.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace poemfile {

int write(const std::string &path, const std::vector<PoemRow> &rows)
{
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
    {
        sqlite::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // secure_delete zeroes freed space, so no stale bytes reach the file
        // and two runs give the same bytes.
        db.exec("PRAGMA page_size=" + std::to_string(kPageSize)
                + "; PRAGMA encoding='UTF-8';"
                  " PRAGMA secure_delete=ON; PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;");
        db.exec("BEGIN");
        db.exec(kCreateTable);
        sqlite::Statement insert = db.prepare(
            "INSERT INTO tbl_Data (CIM, VERS, DATUM, FOTO, AZ) VALUES (?, ?, ?, ?, ?)");
        for (const PoemRow &row : rows) {
            insert.bind(1, row.cim)
                .bind(2, row.vers)
                .bind(3, row.datum)
                .bindNull(4)
                .bind(5, row.az);
            insert.step();
            insert.reset();
        }
        db.exec("COMMIT");
        db.exec("VACUUM");
        return static_cast<int>(db.number("PRAGMA page_count"));
    }
}

void writeExactSize(const std::string &path, const Collection &collection)
{
    // Pages grow with the padded poem's length by about one per 3,700
    // characters of verse; close in from both sides. A page boundary can
    // jump by two when a row's spill changes, so near the end walk in
    // small steps.
    auto pagesWith = [&](int padding) { return write(path, collection.rows(padding)); };
    int low = 0;
    int pagesLow = pagesWith(low);
    if (pagesLow == kPageCount)
        return;
    int high = low + (kPageCount - pagesLow) * 3700;
    int pagesHigh = pagesWith(high);
    while ((pagesLow < kPageCount) == (pagesHigh < kPageCount) && pagesHigh != kPageCount) {
        // Both on the same side: step further out.
        low = high;
        pagesLow = pagesHigh;
        high = low + (kPageCount - pagesLow) * 3700 + (kPageCount > pagesLow ? 1000 : -1000);
        pagesHigh = pagesWith(high);
    }
    if (pagesHigh == kPageCount)
        return;
    if (pagesLow > pagesHigh) {
        std::swap(low, high);
        std::swap(pagesLow, pagesHigh);
    }
    // Now pagesWith(low) < kPageCount < pagesWith(high).
    while (std::abs(high - low) > 1) {
        const int mid = low + (high - low) / 2;
        const int pages = pagesWith(mid);
        if (pages == kPageCount)
            return;
        (pages < kPageCount ? low : high) = mid;
    }
    for (int padding = low - 4000; padding <= low + 4000; padding += 37)
        if (pagesWith(padding) == kPageCount)
            return;
    throw std::runtime_error("no padding gives exactly " + std::to_string(kPageCount) + " pages");
}

void writeRepeated(const std::string &path, const std::string &source, int times)
{
    if (times < 1)
        throw std::invalid_argument("the number of copies must be at least 1");
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
    sqlite::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec("PRAGMA page_size=" + std::to_string(kPageSize)
            + "; PRAGMA encoding='UTF-8';"
              " PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF;");
    // Attaching would create a missing source as an empty file.
    sqlite::Database(source, SQLITE_OPEN_READONLY).number("SELECT count(*) FROM tbl_Data");
    db.prepare("ATTACH DATABASE ? AS src").bind(1, source).step();
    const long long first = db.number("SELECT min(AZ) FROM src.tbl_Data");
    const long long span = db.number("SELECT max(AZ) FROM src.tbl_Data") - first + 1;
    db.exec("BEGIN");
    db.exec(kCreateTable);
    // Rows go in key order, so the table's pages fill as VACUUM would leave them.
    for (int copy = 0; copy < times; ++copy)
        db.exec("INSERT INTO main.tbl_Data (CIM, VERS, DATUM, FOTO, AZ) SELECT CIM, VERS, DATUM, "
                "FOTO, AZ + "
                + std::to_string(span * copy) + " FROM src.tbl_Data ORDER BY AZ");
    db.exec("COMMIT");
    db.exec("DETACH DATABASE src");
}

} // namespace poemfile
