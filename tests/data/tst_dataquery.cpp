/*
 * Pins down how a query moves, fetches, counts and converts values over a real SQLite collection,
 * and how a data source passes its signals on. Each test gets its own writable copy of the
 * collection, so an inserted row cannot reach the next test. Most checks lean on fixed facts of
 * that collection: 406 rows whose AZ keys run without a gap from 3178 to 3583, so that row n
 * carries key 3178 + n. Signal spies count what listeners are told, because a move that does
 * nothing must also stay silent.
 */
#include "ConnectedCollection.h"
#include "DataError.h"
#include "TDataSource.h"
#include "TFDConnection.h"
#include "TFDQuery.h"

#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

#include <optional>
#include <stdexcept>

namespace {

// The lowest key is 3178, so this opens normally but yields no rows, while the two below yield one
// and three.
const QString NoRows = QStringLiteral("Select * from tbl_Data where AZ < 3178");
const QString OneRow = QStringLiteral("Select * from tbl_Data where AZ = 3178");
const QString ThreeRows = QStringLiteral("Select * from tbl_Data where AZ <= 3180");

// Moves written as "F" first, "P" prior, "N" next, "L" last, "M<row>" moveTo.
void apply(TFDQuery &query, const QString &moves)
{
    // Skipping empty parts makes an empty string mean no moves at all, which the "open" rows of
    // the table rely on.
    for (const QString &move : moves.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        switch (move.at(0).toLatin1()) {
        case 'F':
            query.first();
            break;
        case 'P':
            query.prior();
            break;
        case 'N':
            query.next();
            break;
        case 'L':
            query.last();
            break;
        case 'M':
            // The row number follows the letter directly: "M3" gives "3" and so moveTo(3), counted
            // from 0.
            query.moveTo(move.mid(1).toInt());
            break;
        default:
            QTest::qFail("unknown move", __FILE__, __LINE__);
        }
    }
}

// Without a current row the field is an invalid variant and this returns 0, so callers that expect
// no row test the variant itself.
qint64 currentAz(const TFDQuery &query)
{
    return query.fieldByName(QStringLiteral("AZ")).toLongLong();
}

} // namespace

class TestDataQuery : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so the collection is copied
    // and connected afresh every time.
    void init() { m_db.emplace(); }
    void cleanup() { m_db.reset(); }

    void listAllComesInKeyOrder()
    {
        TFDQuery query(m_db->connection);
        // A new query already carries the list-all statement; no setSQL is needed before the open.
        QCOMPARE(query.sql(), QString("Select * from tbl_Data"));
        query.open();
        QCOMPARE(query.fieldNames(), (QStringList{"CIM", "VERS", "DATUM", "FOTO", "AZ"}));
        QCOMPARE(query.recordCount(), 406);
        // The count above came back as 406 while one block was held, so it does not work by
        // reading the rows in.
        QCOMPARE(query.fetchedCount(), TFDQuery::FetchBlock); // counting fetched nothing
        QCOMPARE(currentAz(query), 3178);

        qint64 expected = 3178;
        int rows = 0;
        // The step past row 405 sets eof and leaves the position alone, so the body runs once per
        // row and the last key can still be read after the loop.
        while (!query.eof()) {
            QCOMPARE(currentAz(query), expected);
            ++rows;
            ++expected;
            query.next();
        }
        QCOMPARE(rows, 406);
        QCOMPARE(currentAz(query), 3583); // the row stays on the last one
        QCOMPARE(query.recNo(), 405);
    }

    void movesAndFlags_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        // How many recordChanged signals the tested move alone must send.
        QTest::addColumn<int>("told");

        // Three rows.
        QTest::newRow("open") << ThreeRows << ""
                              << "" << 0 << true << false << 0;
        // The open has already set bof, so there is nothing left to report. "F" in the next row
        // signals even though position and flags stay the same.
        QTest::newRow("prior at open does nothing") << ThreeRows << ""
                                                    << "P" << 0 << true << false << 0;
        QTest::newRow("first at open acts") << ThreeRows << ""
                                            << "F" << 0 << true << false << 1;
        QTest::newRow("next clears bof") << ThreeRows << ""
                                         << "N" << 1 << false << false << 1;
        // Arriving on row 0 does not set bof. It takes one more prior, as in the next row, which
        // signals because the flag changes although the row does not.
        QTest::newRow("prior to the first row") << ThreeRows << "N"
                                                << "P" << 0 << false << false << 1;
        QTest::newRow("prior before the first row") << ThreeRows << "N P"
                                                    << "P" << 0 << true << false << 1;
        QTest::newRow("then prior does nothing") << ThreeRows << "N P P"
                                                 << "P" << 0 << true << false << 0;
        QTest::newRow("next onto the last row") << ThreeRows << "N"
                                                << "N" << 2 << false << false << 1;
        // The same rule at the other end: "N N" reaches row 2 with eof clear, and the third next
        // keeps row 2, sets eof and signals once.
        QTest::newRow("next past the last row") << ThreeRows << "N N"
                                                << "N" << 2 << false << true << 1;
        QTest::newRow("then next does nothing") << ThreeRows << "N N N"
                                                << "N" << 2 << false << true << 0;
        // Unlike a next that lands on the last row, last sets eof at once, so a following next is
        // silent.
        QTest::newRow("last") << ThreeRows << ""
                              << "L" << 2 << false << true << 1;
        QTest::newRow("next after last does nothing") << ThreeRows << "L"
                                                      << "N" << 2 << false << true << 0;
        QTest::newRow("last after last acts") << ThreeRows << "L"
                                              << "L" << 2 << false << true << 1;
        QTest::newRow("prior after last") << ThreeRows << "L"
                                          << "P" << 1 << false << false << 1;
        QTest::newRow("first after last") << ThreeRows << "L"
                                          << "F" << 0 << true << false << 1;
        // The row is 0 before and after, but bof goes from true to false. That is why the prior
        // after "M0" further down has something to do and signals, while a prior straight after
        // the open does not.
        QTest::newRow("moveTo clears both flags") << ThreeRows << ""
                                                  << "M0" << 0 << false << false << 1;
        QTest::newRow("moveTo after last") << ThreeRows << "L"
                                           << "M1" << 1 << false << false << 1;
        QTest::newRow("prior after moveTo 0") << ThreeRows << "M0"
                                              << "P" << 0 << true << false << 1;
        // Three rows have the indexes 0 to 2, so 3 is just out of range: position, flags and
        // listeners are left as they were.
        QTest::newRow("moveTo past the end does nothing") << ThreeRows << "N"
                                                          << "M3" << 1 << false << false << 0;

        // One row: open sets only bof; each direction finds nothing once.
        QTest::newRow("1 open") << OneRow << ""
                                << "" << 0 << true << false << 0;
        // The single row is both first and last, yet the two flags are not set together: next
        // trades bof for eof, and prior trades them back.
        QTest::newRow("1 next") << OneRow << ""
                                << "N" << 0 << false << true << 1;
        QTest::newRow("1 prior after next") << OneRow << "N"
                                            << "P" << 0 << true << false << 1;
        QTest::newRow("1 last") << OneRow << ""
                                << "L" << 0 << false << true << 1;
        QTest::newRow("1 first after last") << OneRow << "L"
                                            << "F" << 0 << true << false << 1;

        // No rows: both flags, no current row; first and last still act.
        QTest::newRow("0 open") << NoRows << ""
                                << "" << -1 << true << true << 0;
        // With both flags set, next and prior are silent for the same reason as at either end of a
        // longer result. First and last do not look at the flags and signal once each.
        QTest::newRow("0 next") << NoRows << ""
                                << "N" << -1 << true << true << 0;
        QTest::newRow("0 prior") << NoRows << ""
                                 << "P" << -1 << true << true << 0;
        QTest::newRow("0 first") << NoRows << ""
                                 << "F" << -1 << true << true << 1;
        QTest::newRow("0 last") << NoRows << ""
                                << "L" << -1 << true << true << 1;
        QTest::newRow("0 moveTo") << NoRows << ""
                                  << "M0" << -1 << true << true << 0;
    }
    void movesAndFlags()
    {
        QFETCH(QString, statement);
        QFETCH(QString, before);
        QFETCH(QString, move);
        QFETCH(int, recNo);
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        QFETCH(int, told);

        TFDQuery query(m_db->connection);
        TDataSource source;
        source.setDataSet(&query);
        query.setSQL(statement);
        query.open();
        // Applied before the spies exist, so signals from the preparing moves are not counted in
        // `told`.
        apply(query, before);

        QSignalSpy viaQuery(&query, &TFDQuery::recordChanged);
        QSignalSpy viaSource(&source, &TDataSource::recordChanged);
        apply(query, move);
        QCOMPARE(query.recNo(), recNo);
        QCOMPARE(query.bof(), bof);
        QCOMPARE(query.eof(), eof);
        QCOMPARE(viaQuery.count(), told);
        // The data source must pass each signal on exactly once, neither dropping nor doubling it.
        QCOMPARE(viaSource.count(), told);
        // Row 2, for example, must hold key 3180. At -1 there is no current row and the field must
        // be invalid.
        if (recNo >= 0)
            QCOMPARE(currentAz(query), 3178 + recNo);
        else
            QVERIFY(!query.fieldByName("AZ").isValid());
    }

    void closedQueryHasNothing()
    {
        TFDQuery query(m_db->connection);
        QSignalSpy told(&query, &TFDQuery::recordChanged);
        apply(query, "F N P L M0");
        QCOMPARE(told.count(), 0);
        QVERIFY(!query.active());
        // Closed is not the same as empty: isEmpty is true only for an open result without rows,
        // as the next test shows.
        QVERIFY(!query.isEmpty());
        QCOMPARE(query.recNo(), -1);
        QCOMPARE(query.recordCount(), 0);
        QVERIFY(!query.canFetchMore());
    }

    void emptyResultSet()
    {
        TFDQuery query(m_db->connection);
        query.setSQL(NoRows);
        QSignalSpy active(&query, &TFDQuery::activeChanged);
        QSignalSpy fetched(&query, &TFDQuery::rowsFetched);
        query.open();
        QCOMPARE(active.count(), 1);
        QVERIFY(query.active());
        QVERIFY(query.isEmpty());
        QVERIFY(query.bof() && query.eof());
        QCOMPARE(query.recNo(), -1);
        QCOMPARE(query.fetchedCount(), 0);
        QVERIFY(!query.canFetchMore());
        QCOMPARE(query.recordCount(), 0);
        QVERIFY(!query.fieldByName("CIM").isValid());
        // The column names come from the statement, not from a row, so they are known even here.
        QCOMPARE(query.fieldNames().size(), 5);
        // The fetch that finds no rows is not announced, so listeners never get a range with
        // nothing in it.
        QCOMPARE(fetched.count(), 0);
    }

    // Blocks of 50 by fetchMore and by a move past the fetched rows; the
    // first block comes with the open and is not announced separately.
    void fetchesInBlocks()
    {
        TFDQuery query(m_db->connection);
        QSignalSpy fetched(&query, &TFDQuery::rowsFetched);
        query.open();
        QCOMPARE(query.fetchedCount(), 50);
        QCOMPARE(fetched.count(), 0);
        QVERIFY(query.canFetchMore());

        query.fetchMore();
        QCOMPARE(query.fetchedCount(), 100);
        QCOMPARE(fetched.count(), 1);
        // The arguments are the first and the last new row, both included: 50 to 99 is one block
        // of 50.
        QCOMPARE(fetched.at(0), (QVariantList{50, 99}));

        // Row 99 is the last one held, so moving there reads nothing; the next step needs row 100
        // and brings in one more block.
        query.moveTo(99);
        QCOMPARE(query.fetchedCount(), 100);
        query.next();
        QCOMPARE(query.recNo(), 100);
        QCOMPARE(query.fetchedCount(), 150);
        QCOMPARE(fetched.at(1), (QVariantList{100, 149}));

        query.moveTo(260); // a listener reaching far fetches the blocks up to it
        QCOMPARE(query.recNo(), 260);
        QCOMPARE(query.fetchedCount(), 300);
        // From 150 held rows, reaching row 260 takes the blocks ending at 199, 249 and 299. Each
        // is announced separately, which makes 2 + 3 = 5.
        QCOMPARE(fetched.count(), 5);

        while (query.canFetchMore())
            query.fetchMore();
        QCOMPARE(query.fetchedCount(), 406);
        // The last block is short: after 400 rows only six remain, 400 to 405.
        QCOMPARE(fetched.last(), (QVariantList{400, 405}));
        const qsizetype announcements = fetched.count();
        // At the end of the result a further fetch is allowed and says nothing.
        query.fetchMore();
        QCOMPARE(fetched.count(), announcements);
        QCOMPARE(query.value(405, query.fieldIndex("AZ")).toLongLong(), 3583);
    }

    void lastFetchesEverything()
    {
        TFDQuery query(m_db->connection);
        query.open();
        // Attached after the open; the first 50 rows are already in.
        QSignalSpy fetched(&query, &TFDQuery::rowsFetched);
        QSignalSpy told(&query, &TFDQuery::recordChanged);
        query.last();
        QCOMPARE(query.fetchedCount(), 406);
        QVERIFY(!query.canFetchMore());
        QCOMPARE(query.recNo(), 405);
        QCOMPARE(currentAz(query), 3583);
        QVERIFY(query.eof() && !query.bof());
        QCOMPARE(fetched.count(), 1);
        // The remaining 356 rows arrive as one announced range, where moveTo announces block by
        // block.
        QCOMPARE(fetched.at(0), (QVariantList{50, 405}));
        QCOMPARE(told.count(), 1);
    }

    void valueKinds()
    {
        TFDQuery query(m_db->connection);
        query.open();
        query.fetchAll();
        const int cim = query.fieldIndex("CIM");
        const int datum = query.fieldIndex("datum"); // names ignore case, as in SQL
        const int foto = query.fieldIndex("FOTO");
        const int az = query.fieldIndex("AZ");
        QVERIFY(cim >= 0 && datum >= 0 && foto >= 0 && az >= 0);
        QCOMPARE(query.fieldIndex("NINCS"), -1);

        int emptyDatum = 0;
        for (int row = 0; row < query.fetchedCount(); ++row) {
            const QVariant d = query.value(row, datum);
            // The type is checked in every row because SQLite types each value, not the column,
            // and an empty text must still be a string.
            QCOMPARE(d.typeId(), QMetaType::QString);
            if (d.toString().isEmpty()) {
                QVERIFY2(!d.toString().isNull(), "an empty DATUM must not read as NULL");
                ++emptyDatum;
            }
            // A NULL in the database reads as an invalid variant, which is how it stays distinct
            // from an empty text.
            QVERIFY(!query.value(row, foto).isValid());
            QCOMPARE(query.value(row, az).typeId(), QMetaType::LongLong);
            QCOMPARE(query.value(row, cim).typeId(), QMetaType::QString);
            QVERIFY(!query.value(row, cim).toString().isEmpty());
        }
        QCOMPARE(emptyDatum, 30);
        // Valid rows end at 405 and valid fields at 4. One step beyond either gives an invalid
        // variant, and so does an unknown field name.
        QVERIFY(!query.value(406, az).isValid());
        QVERIFY(!query.value(0, 5).isValid());
        QVERIFY(!query.fieldByName("NINCS").isValid());
    }

    // Fetched values of every kind and size read back as SQLite gave them,
    // also after many more blocks have come in behind them. Text row i is
    // "<i>:" and then length(i) times "é", two bytes in UTF-8.
    void fetchedValuesReadBackIntact_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("length"); // in SQL, of the row number i

        // Lengths jump about between 0 and 699: row 5 has 655 and row 6 has 86. The 400 rows fill
        // eight blocks.
        QTest::newRow("short texts over many blocks") << 400 << "(i * 131) % 700";
        // Each row is one "é" longer than the one before, from 2020 to 2139 characters without the
        // prefix, so the sizes pass the limit in small steps.
        QTest::newRow("around the long-value limit") << 120 << "2020 + i";
        // Even rows have length 0 and keep just their prefix, such as "2:"; odd rows start at
        // 30001 characters.
        QTest::newRow("long and empty in turn") << 60 << "(i % 2) * (30000 + i)";
        // Only row 1 is huge, about 400000 bytes in UTF-8, with a short text on either side to
        // show that its neighbours are undisturbed.
        QTest::newRow("one very long text") << 3 << "CASE i WHEN 1 THEN 200000 ELSE 5 END";
    }
    void fetchedValuesReadBackIntact()
    {
        QFETCH(int, rows);
        QFETCH(QString, length);

        TFDQuery query(m_db->connection);
        // SQLite has no repeat function, so the text is made from zero bytes: hex turns n of them
        // into n pairs "00", and each pair becomes one "é". Numbering starts at 0, hence the bound
        // rows - 1. The length expression is used twice, for the text and as the last column.
        query.setSQL(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " SELECT i, i || ':' || replace(hex(zeroblob(%2)), '00', 'é') AS t,"
                " '' AS e, NULL AS z, CAST(i AS BLOB) AS b, i + 0.5 AS r, %2 AS l FROM n")
                .arg(rows - 1)
                .arg(length));
        // The length is read from column 6 of the same row, so the SQL expression need not be
        // repeated in C++.
        const auto expectedText = [&](int i) {
            return QString::number(i) + QLatin1Char(':')
                   + QString(query.value(i, 6).toInt(), QChar(0xE9));
        };
        // A failed QCOMPARE returns from this lambda, not from the test function.
        const auto check = [&](int i) {
            QCOMPARE(query.value(i, 0), QVariant(qint64(i)));
            const QVariant text = query.value(i, 1);
            QCOMPARE(text.typeId(), QMetaType::QString);
            QCOMPARE(text.toString(), expectedText(i));
            QCOMPARE(query.value(i, 2).typeId(), QMetaType::QString);
            // Column 2 is an empty text and column 3 a NULL; side by side they must not be
            // confused.
            QVERIFY(!query.value(i, 2).toString().isNull());
            QVERIFY(query.value(i, 2).toString().isEmpty());
            QVERIFY(!query.value(i, 3).isValid());
            // Casting an integer to a blob yields its decimal digits as bytes, so row 12 gives
            // "12".
            QCOMPARE(query.value(i, 4), QVariant(QByteArray::number(i)));
            // A half is exact in binary floating point, so an exact comparison is sound.
            QCOMPARE(query.value(i, 5), QVariant(i + 0.5));
        };

        query.open();
        // The first rows are checked twice, now and after the rest has been read, to show that
        // later blocks do not disturb values already held.
        const int early = query.fetchedCount();
        for (int i = 0; i < early; ++i)
            check(i);
        query.fetchAll();
        QCOMPARE(query.fetchedCount(), rows);
        for (int i = 0; i < rows; ++i)
            check(i);
        QVERIFY(!query.value(rows, 1).isValid());
        // The statement has seven columns, 0 to 6.
        QVERIFY(!query.value(0, 7).isValid());
    }

    // Counted once per open and kept: a row added meanwhile shows only after
    // the next open.
    void recordCountIsKeptUntilClose()
    {
        TFDQuery query(m_db->connection);
        query.open();
        QCOMPARE(query.recordCount(), 406);
        // Inserted through the query's own connection, so the old count is not explained by
        // another connection's change being out of sight.
        QCOMPARE(sqlite3_exec(m_db->connection.handle(),
                              "INSERT INTO tbl_Data (CIM, VERS, DATUM) VALUES ('X', 'X', '')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(query.recordCount(), 406);
        query.close();
        query.open();
        QCOMPARE(query.recordCount(), 407);
    }

    // The cache given back in the middle of a result set, as start-up does
    // after its count: the memory goes, and the rows read on are the same
    // rows as without it.
    void releasedCacheReadsOnIntact()
    {
        // First pass: the whole result is read without a release in between and kept as the
        // reference for the second.
        TFDQuery expected(m_db->connection);
        expected.open();
        expected.last();
        QList<QVariantList> rows;
        for (int i = 0; i < expected.fetchedCount(); ++i) {
            QVariantList row;
            for (int field = 0; field < 5; ++field)
                row << expected.value(i, field);
            rows << row;
        }
        expected.close();

        TFDQuery query(m_db->connection);
        query.open();
        // Counting reads database pages into the cache, which gives the release something to free,
        // while the query stands at its first block.
        QCOMPARE(query.recordCount(), 406);
        int used = 0;
        int highwater = 0;
        sqlite3_db_status(m_db->connection.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highwater,
                          0);
        m_db->connection.releaseCache();
        int left = 0;
        sqlite3_db_status(m_db->connection.handle(), SQLITE_DBSTATUS_CACHE_USED, &left, &highwater,
                          0);
        // Not required to be zero, since the unfinished statement may still hold pages. With
        // 400000 bytes used before, fewer than 100000 may be left.
        QVERIFY2(left < used / 4, qPrintable(QString("%1 of %2 bytes kept").arg(left).arg(used)));

        // Reads the other 356 rows after the release, so they have to come from the file again
        // where their pages were dropped.
        query.last();
        QCOMPARE(query.fetchedCount(), int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            for (int field = 0; field < 5; ++field)
                QCOMPARE(query.value(i, field), rows.at(i).at(field));
        }
        TFDConnection closed;
        closed.releaseCache(); // nothing to give back, and no fault
    }

    // The count runs the statement as a subquery: one that opens but cannot
    // stand inside parentheses fails to count, and the result set stays.
    void failedCountLeavesResultSetOpen()
    {
        TFDQuery query(m_db->connection);
        // The trailing semicolon is harmless to the open but ends the statement too early once it
        // is wrapped in parentheses.
        query.setSQL("Select * from tbl_Data;");
        query.open();
        // Caught by hand because the message is compared as well as the type. QFAIL leaves the
        // test if nothing is thrown.
        try {
            query.recordCount();
            QFAIL("the count succeeded");
        } catch (const DataError &error) {
            QCOMPARE(error.message(), QString("near \";\": syntax error"));
        }
        QVERIFY(query.active());
        // Position and fetched block are as the open left them, so a caller can go on reading
        // after the error.
        QCOMPARE(query.recNo(), 0);
        QCOMPARE(query.fetchedCount(), 50);
    }

    void failedOpenLeavesQueryClosed()
    {
        TFDQuery query(m_db->connection);
        // A successful round first, so that rows and field names from it would show up below if
        // the failed open left them behind.
        query.open();
        query.close();
        query.setSQL("Select * from tbl_Nincs");
        QSignalSpy active(&query, &TFDQuery::activeChanged);
        try {
            query.open();
            QFAIL("the open succeeded");
        } catch (const DataError &error) {
            QCOMPARE(error.message(), QString("no such table: tbl_Nincs"));
        }
        QVERIFY(!query.active());
        // The query was closed before and is closed after, so listeners hear nothing of the
        // attempt.
        QCOMPARE(active.count(), 0);
        QCOMPARE(query.fetchedCount(), 0);
        QCOMPARE(query.recNo(), -1);
        QVERIFY(query.fieldNames().isEmpty());
        // The failing statement is kept, not replaced by the earlier one.
        QCOMPARE(query.sql(), QString("Select * from tbl_Nincs"));
    }

    void statementIsReplacedOnlyWhileClosed()
    {
        TFDQuery query(m_db->connection);
        query.open();
        // The refusal must come before any change: the old text is still there afterwards, and the
        // same call succeeds once the query is closed.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, query.setSQL(OneRow));
        QCOMPARE(query.sql(), QString("Select * from tbl_Data"));
        query.close();
        query.setSQL(OneRow);
        query.open();
        QCOMPARE(query.recordCount(), 1);
    }

    // Listeners of the data source hear everything the query says, in order.
    void dataSourceRelaysEverything()
    {
        TFDQuery query(m_db->connection);
        TDataSource source;
        // The spies listen to the source before it has a query, so what they record can reach them
        // only through the relay.
        QSignalSpy active(&source, &TDataSource::activeChanged);
        QSignalSpy fetched(&source, &TDataSource::rowsFetched);
        QSignalSpy told(&source, &TDataSource::recordChanged);
        source.setDataSet(&query);
        QCOMPARE(source.dataSet(), &query);

        query.open();
        // Brings one fetched range, 50 to 405, and one record change. Opening and closing add
        // neither, which is why both counts below are 1.
        query.last();
        query.close();
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(0).at(0).toBool(), true);
        QCOMPARE(active.at(1).at(0).toBool(), false);
        QCOMPARE(fetched.count(), 1);
        QCOMPARE(told.count(), 1);

        // Detaching must cut the relay: the query goes on signalling, but the counts stay at 2 and
        // 1.
        source.setDataSet(nullptr);
        query.open();
        query.next();
        QCOMPARE(active.count(), 2);
        QCOMPARE(told.count(), 1);

        auto other = std::make_unique<TFDQuery>(m_db->connection);
        source.setDataSet(other.get());
        // The query is destroyed while still attached; the source has to notice and drop its
        // pointer instead of keeping a dangling one.
        other.reset();
        QCOMPARE(source.dataSet(), nullptr);
    }

private:
    // Optional so that init can build it and cleanup can destroy it around each test. The queries
    // are locals of the test functions and are gone before the connection they refer to.
    std::optional<ConnectedCollection> m_db;
};

QTEST_GUILESS_MAIN(TestDataQuery)
#include "tst_dataquery.moc"
