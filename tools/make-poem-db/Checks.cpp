/*
 * Tests an SQLite file of poems in two ways, one by one requirement and one by known figures.
 * whyNotAPoemDatabase gives the first reason for refusing a file, or an empty string.
 * shapeFailures instead compares the file with fixed figures and returns the list of properties
 * that do not hold, in the order they were tested. Both read the first 100 bytes as plain data
 * before opening the file read-only through SQLite. The shape checks share one Report, which goes
 * from the header to the schema, the rows and the sample searches.
 */
#include "Checks.h"

#include "Collection.h"
#include "PoemFile.h"
#include "Sqlite.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace checks {

namespace {

// The array is 16 bytes long, 15 characters and the terminating NUL. Comparisons build a
// std::string with the explicit length 16, because the constructor without a length would stop
// before the NUL and leave it untested.
constexpr char kMagic[] = "SQLite format 3"; // and its NUL
// Each mark takes two or three bytes in UTF-8, so they are kept as strings and searched for as
// byte sequences; none would fit in a single char.
constexpr const char *kTypographic[] = {"„", "”", "’", "»", "«"};

// Returns at most size bytes and fewer when the file is shorter, since the string is cut to what
// was really read. A file that cannot be opened gives an empty string, not an exception, so
// callers must test the length before indexing.
std::string readHeader(const std::string &path, std::size_t size)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Reads width bytes, most significant first, as SQLite stores its header numbers. The bytes 00 00
// 02 28 give 2 * 256 + 40 = 552. The caller must make sure that offset + width lies within the
// header; checkHeader does so by returning early on a short one.
unsigned bigEndian(const std::string &header, std::size_t offset, int width)
{
    unsigned value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8)
                | static_cast<unsigned char>(header[offset + static_cast<std::size_t>(i)]);
    // The cast to unsigned char above matters where char is signed: a byte of 0x80 or more would
    // otherwise be sign-extended and set all the higher bits of the value.
    return value;
}

// Collects failed properties without stopping at the first, so one run can show all the
// differences. Nothing is recorded for a property that holds.
class Report
{
public:
    // The arguments are evaluated before the call even when the property holds, so a query passed
    // as found runs in either case. T needs an output operator for streams. The property text is a
    // fixed sentence, so a figure changed in a condition has to be changed there too.
    template <class T> void expect(bool holds, const std::string &property, const T &found)
    {
        if (holds)
            return;
        std::ostringstream line;
        line << property << " (found " << found << ")";
        m_failures.push_back(line.str());
    }
    std::vector<std::string> failures() const { return m_failures; }

private:
    std::vector<std::string> m_failures;
};

// Rows whose title, date note or text contains the phrase under SQLite's own
// LIKE, the way the reader searches.
long long matches(sqlite::Database &db, const std::string &phrase, const std::string &where = "")
{
    // The parentheses round the three LIKE terms are needed because where is appended as further
    // AND conditions. Without them AND would bind to the VERS term alone. A non-empty where must
    // therefore begin with " AND", and it goes into the SQL as written, so it is meant for
    // literals from this code.
    sqlite::Statement s = db.prepare(
        "SELECT count(*) FROM tbl_Data WHERE (CIM LIKE ?1 OR DATUM LIKE ?1 OR VERS LIKE ?1)"
        + where);
    // One bind serves all three uses of ?1. Binding keeps a quote in the phrase from ending an SQL
    // literal, but % and _ inside the phrase still act as LIKE wildcards.
    s.bind(1, "%" + phrase + "%");
    s.step();
    return s.integer(0);
}

// Reads the header fields straight from the bytes, without SQLite, so these findings are available
// even if the database cannot be opened.
void checkHeader(const std::string &path, Report &report)
{
    const std::string h = readHeader(path, 100);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // When file_size fails it returns a huge value and sets ec, so ec is tested first and 0 is
    // reported in place of that value. The expected size is 4096 * 552 = 2,260,992.
    report.expect(
        !ec && size == static_cast<std::uintmax_t>(poemfile::kPageSize) * poemfile::kPageCount,
        "file is 2,260,992 bytes long", ec ? 0 : size);
    // All the offsets used below lie within the first 100 bytes, so a shorter header ends the
    // check here instead of being indexed past its end.
    if (h.size() < 100) {
        report.expect(false, "file has a 100-byte header", h.size());
        return;
    }
    report.expect(h.compare(0, 16, std::string(kMagic, 16)) == 0,
                  "header begins with \"SQLite format 3\" and NUL", h.substr(0, 15));
    report.expect(bigEndian(h, 16, 2) == poemfile::kPageSize, "header page size is 4096",
                  bigEndian(h, 16, 2));
    // std::to_string turns the two bytes into numbers; streamed as char they would come out as
    // control characters.
    report.expect(h[18] == 1 && h[19] == 1,
                  "header file format numbers (bytes 18/19) are 1/1, rollback journal",
                  std::to_string(h[18]) + "/" + std::to_string(h[19]));
    report.expect(bigEndian(h, 28, 4) == poemfile::kPageCount, "header page count is 552",
                  bigEndian(h, 28, 4));
    report.expect(bigEndian(h, 36, 4) == 0, "header free page count is 0", bigEndian(h, 36, 4));
    report.expect(bigEndian(h, 56, 4) == 1, "header text encoding is UTF-8", bigEndian(h, 56, 4));
}

// Asks SQLite for some of the facts that checkHeader read from the raw bytes, then compares the
// declarations in the schema with the expected ones.
void checkSchema(sqlite::Database &db, Report &report)
{
    report.expect(db.number("PRAGMA page_count") == poemfile::kPageCount, "page_count is 552",
                  db.number("PRAGMA page_count"));
    report.expect(db.number("PRAGMA freelist_count") == 0, "freelist_count is 0",
                  db.number("PRAGMA freelist_count"));
    report.expect(db.number("PRAGMA page_size") == poemfile::kPageSize, "page_size is 4096",
                  db.number("PRAGMA page_size"));
    {
        sqlite::Statement s = db.prepare("PRAGMA encoding");
        s.step();
        report.expect(s.text(0) == "UTF-8", "encoding is UTF-8", s.text(0));
    }
    {
        std::string found;
        // Sorting by name makes the collected string independent of the order of creation:
        // sqlite_sequence comes before tbl_Data. An index, view or trigger would add another
        // object and so fail the comparison.
        sqlite::Statement s = db.prepare("SELECT type, name, sql FROM sqlite_master ORDER BY name");
        int objects = 0;
        bool tableSql = false;
        while (s.step()) {
            ++objects;
            found += s.text(0) + " " + s.text(1) + "; ";
            if (s.text(1) == "tbl_Data")
                tableSql = s.text(0) == "table" && s.text(2) == poemfile::kCreateTable;
        }
        report.expect(objects == 2 && found == "table sqlite_sequence; table tbl_Data; ",
                      "schema holds the tables tbl_Data and sqlite_sequence and nothing else",
                      found);
        report.expect(tableSql, "tbl_Data is declared with the five columns and no constraint",
                      "other declaration");
    }
    {
        const std::array<std::pair<const char *, const char *>, 5> columns = {
            {{"CIM", "VARCHAR(400)"},
             {"VERS", "TEXT"},
             {"DATUM", "CHAR(150)"},
             {"FOTO", "BLOB"},
             {"AZ", "INTEGER"}}};
        sqlite::Statement s = db.prepare("PRAGMA table_info(tbl_Data)");
        std::string found;
        bool ok = true;
        std::size_t i = 0;
        while (s.step()) {
            found += s.text(1) + " " + s.text(2) + (s.integer(3) ? " NOT NULL" : "")
                     + (s.type(4) != SQLITE_NULL ? " DEFAULT" : "") + (s.integer(5) ? " PK" : "")
                     + ", ";
            // The test i < columns.size() has to come before the indexing: a sixth column makes ok
            // false there and columns[i] is not touched. The last term demands a primary key on
            // the fifth column, AZ, and on no other.
            ok = ok && i < columns.size() && s.text(1) == columns[i].first
                 && s.text(2) == columns[i].second && s.integer(3) == 0 && s.type(4) == SQLITE_NULL
                 && (s.integer(5) != 0) == (i == 4);
            ++i;
        }
        // ok alone would stay true if columns were missing at the end or the table had none, so
        // the count is compared as well.
        report.expect(ok && i == columns.size(),
                      "columns are CIM VARCHAR(400), VERS TEXT, DATUM CHAR(150), FOTO BLOB, "
                      "AZ INTEGER PRIMARY KEY",
                      found);
    }
    {
        // SQLite keeps the highest key handed out for an AUTOINCREMENT table here, and 3583 is
        // also the last AZ that checkRows expects.
        sqlite::Statement s = db.prepare("SELECT name, seq FROM sqlite_sequence");
        std::string found;
        int rows = 0;
        while (s.step()) {
            ++rows;
            found += s.text(0) + "/" + s.text(1) + " ";
        }
        report.expect(rows == 1 && found == "tbl_Data/3583 ",
                      "sqlite_sequence holds one row tbl_Data/3583", found);
    }
}

struct Text
{
    std::string cim, vers, datum;
    bool datumIsText = true; // a NULL reads back as "" but is no empty text
};

// Reads the whole table once into memory, then derives the figures for titles, date notes and
// texts from that copy. A few properties that are simpler in SQL are queried separately.
void checkRows(sqlite::Database &db, Report &report)
{
    // The query has no ORDER BY, so the key test below sees the rows as the scan delivers them.
    // typeof is asked for each value because SQLite lets a value's type differ from the type its
    // column declares.
    sqlite::Statement s = db.prepare(
        "SELECT AZ, CIM, VERS, DATUM, typeof(AZ), typeof(CIM), typeof(VERS), typeof(DATUM), "
        "typeof(FOTO) FROM tbl_Data");
    std::vector<Text> rows;
    long long expectedKey = Collection::kFirstKey;
    bool keysInOrder = true;
    bool typesRight = true;
    bool fotoNull = true;
    std::string badTypes;
    while (s.step()) {
        // After the first mismatch the && no longer evaluates the increment, but keysInOrder then
        // stays false. An empty table leaves keysInOrder true, which is why the end value of
        // expectedKey is tested too. From 3178 to 3583 there are 3583 - 3178 + 1 = 406 keys.
        keysInOrder = keysInOrder && s.integer(0) == expectedKey++;
        const bool types = s.text(4) == "integer" && s.text(5) == "text" && s.text(6) == "text"
                           && s.text(7) == "text";
        // Keeps the key of the first row with a wrong type as an example for the message.
        if (!types && badTypes.empty())
            badTypes = "AZ " + s.text(0);
        typesRight = typesRight && types;
        fotoNull = fotoNull && s.text(8) == "null";
        rows.push_back({s.text(1), s.text(2), s.text(3), s.text(7) == "text"});
    }
    report.expect(rows.size() == Collection::kRows, "406 rows", rows.size());
    report.expect(keysInOrder && expectedKey == Collection::kLastKey + 1,
                  "AZ runs from 3178 to 3583 without a gap, in stored order", "other keys");
    report.expect(typesRight, "CIM, VERS and DATUM are text and AZ an integer in every row",
                  badTypes);
    report.expect(fotoNull, "FOTO is NULL in every row", "a value");

    // Titles.
    int shortestTitle = 1 << 30, longestTitle = 0, lowerCase = 0, blankEnds = 0;
    // shortestTitle starts at 1 << 30, far above a real length, so that the first row replaces it.
    // With no rows it keeps that value and the range test fails.
    for (const Text &r : rows) {
        const int n = utf8::length(r.cim);
        shortestTitle = std::min(shortestTitle, n);
        longestTitle = std::max(longestTitle, n);
        lowerCase += utf8::hasLowerCaseLetter(r.cim) ? 1 : 0;
        blankEnds += (!r.cim.empty() && (r.cim.front() == ' ' || r.cim.back() == ' ')) ? 1 : 0;
    }
    report.expect(shortestTitle == 3 && longestTitle == 35, "CIM is 3 to 35 characters long",
                  std::to_string(shortestTitle) + " to " + std::to_string(longestTitle));
    report.expect(lowerCase == 0, "CIM is written in capitals",
                  std::to_string(lowerCase) + " rows with lower case");
    report.expect(blankEnds == 0, "CIM has no blank at either end", blankEnds);
    // The inner query gives one row for each repeated title, so a title found three times counts
    // once. Five is the number of such titles, not of the rows that carry them.
    report.expect(
        db.number(
            "SELECT count(*) FROM (SELECT CIM FROM tbl_Data GROUP BY CIM HAVING count(*) > 1)")
            == 5,
        "five titles occur more than once",
        db.number(
            "SELECT count(*) FROM (SELECT CIM FROM tbl_Data GROUP BY CIM HAVING count(*) > 1)"));

    // Date notes.
    int empty = 0, years = 0, bare = 0, longestNote = 0;
    for (const Text &r : rows) {
        longestNote = std::max(longestNote, utf8::length(r.datum));
        // A NULL note reads back as an empty string, so datumIsText decides whether it counts. The
        // continue also protects the front() and back() calls below, which need a non-empty
        // string.
        if (r.datum.empty()) {
            empty += r.datumIsText ? 1 : 0;
            continue;
        }
        // Six bytes with parentheses at both ends leave exactly four in between, which must all be
        // digits: "(1847)" passes, while a note with a place or a month does not. The length is
        // tested first, so the iterator range is valid.
        const bool yearOnly = r.datum.size() == 6 && r.datum.front() == '(' && r.datum.back() == ')'
                              && std::all_of(r.datum.begin() + 1, r.datum.end() - 1,
                                             [](char c) { return c >= '0' && c <= '9'; });
        years += yearOnly ? 1 : 0;
        // One missing parenthesis is enough to count the note as bare.
        bare += (r.datum.front() != '(' || r.datum.back() != ')') ? 1 : 0;
    }
    report.expect(empty == 30, "DATUM is the empty text in 30 rows", empty);
    report.expect(longestNote == 32, "DATUM is at most 32 characters, the longest 32", longestNote);
    report.expect(years == 186, "DATUM is \"(YYYY)\" in 186 rows", years);
    report.expect(bare == 2, "DATUM is without parentheses in 2 rows", bare);

    // Texts.
    std::vector<int> lengths;
    int longestBytes = 0, mostLines = 0, titleLines = 0, capsFirst = 0, emptySecond = 0,
        dateLast = 0, dated = 0;
    int trailing = 0, crlfRows = 0, lfRows = 0, mixed = 0, blankStarts = 0, indented = 0,
        typographic = 0;
    int longestIndex = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Text &r = rows[i];
        const int n = utf8::length(r.vers);
        lengths.push_back(n);
        if (n > lengths[static_cast<std::size_t>(longestIndex)])
            longestIndex = static_cast<int>(i);
        longestBytes = std::max(longestBytes, static_cast<int>(r.vers.size()));
        const std::vector<std::string> lines = utf8::lines(r.vers);
        mostLines = std::max(mostLines, static_cast<int>(lines.size()));
        // Indexing lines[0] here, and calling lines.back() below, relies on utf8::lines returning
        // at least one line. The expected results are 393 here and 406 for the capitals test, so
        // 13 rows open with a line in capitals that differs from their CIM.
        titleLines += lines[0] == r.cim ? 1 : 0;
        capsFirst += !lines[0].empty() && !utf8::hasLowerCaseLetter(lines[0]) ? 1 : 0;
        // The size test guards lines[2]. The third line must hold something, so two empty lines
        // after the title do not count.
        emptySecond += lines.size() > 2 && lines[1].empty() && !lines[2].empty() ? 1 : 0;
        if (!r.datum.empty()) {
            ++dated;
            dateLast += lines.back() == r.datum ? 1 : 0;
        }
        trailing += (!r.vers.empty() && (r.vers.back() == '\n' || r.vers.back() == '\r')) ? 1 : 0;
        const auto newlines = std::count(r.vers.begin(), r.vers.end(), '\n');
        const auto returns = std::count(r.vers.begin(), r.vers.end(), '\r');
        // The number of breaks implied by the split, one less than the number of lines. It is
        // compared with the counted characters below.
        const auto pairs = static_cast<long>(lines.size()) - 1;
        std::size_t crlf = 0;
        for (std::size_t at = r.vers.find("\r\n"); at != std::string::npos;
             at = r.vers.find("\r\n", at + 2))
            ++crlf;
        // A text without any CR counts as LF, even if it has no line break at all. For CR LF the
        // pairs, the CRs, the LFs and the breaks between lines must all agree: three lines joined
        // by CR LF give 2 for each. One lone CR or LF among pairs makes the row mixed.
        if (returns == 0)
            ++lfRows;
        else if (static_cast<long>(crlf) == newlines && returns == newlines && newlines == pairs)
            ++crlfRows;
        else
            ++mixed;
        bool indentedHere = false;
        for (const std::string &line : lines) {
            // blankStarts counts lines, while indented counts rows, so indentedHere remembers that
            // one line in the row was enough. rfind with position 0 can match at the start alone,
            // which makes it a prefix test.
            blankStarts += !line.empty() && (line[0] == ' ' || line[0] == '\t') ? 1 : 0;
            indentedHere = indentedHere || line.rfind(utf8::kNoBreakSpace, 0) == 0;
        }
        indented += indentedHere ? 1 : 0;
        typographic += std::any_of(
                           std::begin(kTypographic), std::end(kTypographic),
                           [&](const char *mark) { return r.vers.find(mark) != std::string::npos; })
                           ? 1
                           : 0;
    }
    std::vector<int> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    // The mean of the two middle values, rounded down. With 406 rows these are at indexes 202 and
    // 203; with an odd number, say 5, both indexes are 2 and the middle value is averaged with
    // itself.
    const int median = sorted.empty()
                           ? 0
                           : (sorted[(sorted.size() - 1) / 2] + sorted[sorted.size() / 2]) / 2;
    // The emptiness test comes first because front() and back() are undefined on an empty vector;
    // the text for the message is guarded in the same way.
    report.expect(!sorted.empty() && sorted.front() == Collection::kShortestChars
                      && sorted.back() == Collection::kLongestChars,
                  "VERS is 78 to 367,653 characters long",
                  sorted.empty()
                      ? std::string("no rows")
                      : std::to_string(sorted.front()) + " to " + std::to_string(sorted.back()));
    report.expect(longestBytes <= Collection::kLongestBytes, "VERS is at most 403,692 bytes",
                  longestBytes);
    report.expect(mostLines <= Collection::kLongestLines, "VERS has at most 11,400 lines",
                  mostLines);
    report.expect(median == Collection::kMedianChars, "median VERS length is 887 characters",
                  median);
    report.expect(titleLines == 393, "VERS begins with exactly the CIM in 393 rows", titleLines);
    report.expect(capsFirst == Collection::kRows,
                  "VERS begins with the title in capitals in every row", capsFirst);
    report.expect(emptySecond == Collection::kRows,
                  "VERS has an empty second line and then the poem", emptySecond);
    // Compared with the number of dated rows, not with 406, because rows with an empty DATUM are
    // left out of both counters.
    report.expect(dateLast == dated, "VERS ends with the DATUM wherever DATUM is not empty",
                  std::to_string(dateLast) + " of " + std::to_string(dated));
    report.expect(trailing == 0, "VERS ends without a line break", trailing);
    report.expect(crlfRows == 395 && lfRows == 11 && mixed == 0,
                  "VERS lines end in CR LF in 395 rows and in LF in 11, none mixed",
                  std::to_string(crlfRows) + " CR LF, " + std::to_string(lfRows) + " LF, "
                      + std::to_string(mixed) + " mixed");
    report.expect(blankStarts == 0 && indented > 0, "indentation is made of no-break spaces",
                  std::to_string(blankStarts) + " lines begin with a blank, "
                      + std::to_string(indented) + " rows indented");
    report.expect(typographic > 0, "texts use typographic quotes and apostrophes", typographic);
    // instr looks for the exact character, whereas LIKE would take % as a wildcard. A NULL column
    // makes the whole concatenation NULL and its row uncounted; the typeof test above reports such
    // rows.
    report.expect(
        db.number("SELECT count(*) FROM tbl_Data WHERE instr(CIM || DATUM || VERS, '''') OR "
                  "instr(CIM || DATUM || VERS, '\"') OR instr(CIM || DATUM || VERS, '%')")
            == 0,
        "no straight apostrophe, straight double quote or % in any text", "some");
}

// Pins down how LIKE behaves on this data. SQLite's built-in LIKE ignores case for ASCII letters
// only, so the expected counts depend on how each phrase is written.
void checkSearches(sqlite::Database &db, Report &report)
{
    report.expect(matches(db, "1847") == 17, "\"1847\" matches 17 rows", matches(db, "1847"));
    report.expect(matches(db, "1847", " AND DATUM LIKE '%1847%'") == 13,
                  "\"1847\" is in DATUM in 13 rows",
                  matches(db, "1847", " AND DATUM LIKE '%1847%'"));
    // The two partial counts add up to the total, 13 + 4 = 17, so no row has the number in its CIM
    // without having it in DATUM too.
    report.expect(matches(db, "1847", " AND NOT CIM LIKE '%1847%' AND NOT DATUM LIKE '%1847%'")
                      == 4,
                  "\"1847\" is in VERS alone in 4 rows",
                  matches(db, "1847", " AND NOT CIM LIKE '%1847%' AND NOT DATUM LIKE '%1847%'"));
    report.expect(matches(db, "méh") == 23, "\"méh\" matches 23 rows", matches(db, "méh"));
    // Equal counts alone could come from different rows. Here the rows matching both spellings
    // number 23, and so do the rows for each spelling, so the two sets are the same.
    report.expect(
        matches(db, "Méh", " AND (CIM LIKE '%méh%' OR DATUM LIKE '%méh%' OR VERS LIKE '%méh%')")
                == 23
            && matches(db, "Méh") == 23,
        "\"Méh\" matches the same 23 rows as \"méh\"", matches(db, "Méh"));
    // M and m are treated as equal, but É and é are not, which is why this spelling does not find
    // the 23 rows above.
    report.expect(matches(db, "MÉH") == 1 && matches(db, "MÉH", " AND CIM LIKE '%MÉH%'") == 1,
                  "\"MÉH\" matches 1 row, whose title holds it", matches(db, "MÉH"));
    report.expect(matches(db, "'") == 0, "a phrase with a straight single quote matches nothing",
                  matches(db, "'"));
    // The phrase "%" becomes the pattern "%%%", and "_" becomes "%_%", which any non-empty column
    // satisfies. A space is no wildcard, so that count means that each row really contains one.
    for (const char *all : {"", " ", "%", "_"})
        report.expect(matches(db, all) == Collection::kRows,
                      std::string("\"") + all + "\" matches all 406 rows", matches(db, all));
}

} // namespace

// Works from the plain file to its contents and stops at the first problem, so the order of the
// checks decides which reason is given. An empty result means that no check objected.
std::string whyNotAPoemDatabase(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return "no such file";
    const std::string header = readHeader(path, 100);
    // On a file shorter than 16 bytes compare uses what is there and reports a difference, so no
    // length test is needed here.
    if (header.compare(0, 16, std::string(kMagic, 16)) != 0)
        return "not an SQLite 3 database (it does not begin with \"SQLite format 3\")";
    // Checked before SQLite opens the file: a database in WAL mode keeps
    // part of its content in a -wal file beside it, which the embedded copy
    // would not carry, and reading it would leave a -shm file there.
    const auto journalModeWrong = [&] {
        // The length is tested before bytes 18 and 19 are read. The result is empty when both are
        // 1, which the later call uses as its sign of success.
        return header.size() < 100 || header[18] != 1 || header[19] != 1
                   ? "not in rollback journal mode (header bytes 18/19 are "
                         + (header.size() < 100
                                ? std::string("missing")
                                : std::to_string(header[18]) + "/" + std::to_string(header[19]))
                         + ", the reader expects 1/1; WAL is 2/2): PRAGMA journal_mode=DELETE "
                           "on it turns it back"
                   : std::string();
    };
    // Only the value 2 has to stop the work before the file is opened. Other unexpected values
    // wait for the second call at the end, so that a missing table or a damaged file is named
    // first.
    if (header.size() == 100 && (header[18] == 2 || header[19] == 2))
        return journalModeWrong();
    try {
        sqlite::Database db(path, SQLITE_OPEN_READONLY);
        // SQLite ignores case in table names, so the lookup does as well.
        if (db.number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                      "'tbl_Data' COLLATE NOCASE")
            != 1)
            return "the SQLite 3 database has no table tbl_Data";
        // The reader reads each of these by name; their order is free.
        const std::array<std::pair<std::string, std::string>, 5> wanted = {{{"CIM", "VARCHAR(400)"},
                                                                            {"VERS", "TEXT"},
                                                                            {"DATUM", "CHAR(150)"},
                                                                            {"FOTO", "BLOB"},
                                                                            {"AZ", "INTEGER"}}};
        std::string found;
        std::vector<std::pair<std::string, std::string>> columns;
        sqlite::Statement s = db.prepare("PRAGMA table_info(tbl_Data)");
        while (s.step()) {
            columns.emplace_back(s.text(1), s.text(2));
            found += (found.empty() ? "" : ", ") + s.text(1) + " " + s.text(2);
        }
        // Looks for each wanted column among those found, so further columns in the table are
        // accepted. The declared type must match in full apart from case: varchar(400) passes,
        // VARCHAR(200) does not.
        for (const auto &[name, type] : wanted) {
            // The sizes are compared first because std::equal with three iterators reads as many
            // characters from b as a has. The casts are needed because toupper is undefined for
            // negative char values.
            const auto same = [](const std::string &a, const std::string &b) {
                return a.size() == b.size()
                       && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                              return std::toupper(static_cast<unsigned char>(x))
                                     == std::toupper(static_cast<unsigned char>(y));
                          });
            };
            const auto column = std::find_if(columns.begin(), columns.end(),
                                             [&](const auto &c) { return same(c.first, name); });
            if (column == columns.end())
                return "tbl_Data has no column " + name + " " + type + " (its columns: " + found
                       + ")";
            if (!same(column->second, type))
                return "tbl_Data's column " + name + " is declared " + column->second + ", not "
                       + type;
        }
        // SQLite reads as many pages as the header counts; bytes beyond
        // them (a file written twice into one, say) would go into the
        // program unread.
        const long long pages = db.number("PRAGMA page_count");
        // For example, 552 pages of 4096 bytes account for 2,260,992 bytes. The same file written
        // twice would be 4,521,984 bytes long and is refused if the count still says 552.
        const long long pageSize = db.number("PRAGMA page_size");
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || static_cast<long long>(size) != pages * pageSize)
            return "the file is " + std::to_string(ec ? 0 : size) + " bytes long, but holds "
                   + std::to_string(pages) + " pages of " + std::to_string(pageSize) + " bytes ("
                   + std::to_string(pages * pageSize) + " bytes)";
        std::string problems;
        int count = 0;
        // The argument 5 makes SQLite stop after five problems. An intact database gives the
        // single row "ok", which is skipped, so problems stays empty.
        sqlite::Statement integrity = db.prepare("PRAGMA integrity_check(5)");
        while (integrity.step()) {
            if (integrity.text(0) == "ok")
                continue;
            problems += (count++ ? "; " : "") + integrity.text(0);
        }
        if (!problems.empty())
            return "PRAGMA integrity_check fails: " + problems;
        if (const std::string wrong = journalModeWrong(); !wrong.empty())
            return wrong;
    } catch (const sqlite::Error &e) {
        return std::string("not a readable SQLite 3 database: ") + e.what();
    }
    return {};
}

// The header check stands outside the try block because it does not use SQLite. If a later check
// throws, the failures found so far are kept, the error is added as one more, and the remaining
// checks are skipped.
std::vector<std::string> shapeFailures(const std::string &path)
{
    Report report;
    checkHeader(path, report);
    try {
        sqlite::Database db(path, SQLITE_OPEN_READONLY);
        checkSchema(db, report);
        checkRows(db, report);
        checkSearches(db, report);
    } catch (const sqlite::Error &e) {
        report.expect(false, "file can be read through SQLite", e.what());
    }
    return report.failures();
}

} // namespace checks
