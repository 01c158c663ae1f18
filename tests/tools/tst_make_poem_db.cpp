// The generator of the bundled collection, run as the build runs it: its
// output is reproducible, its checks catch a broken file, and its --check
// mode tells a maker's file that cannot serve from one that can.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

// What one generator run gave. The exit code starts at -1, a value no test expects, so a run that
// never finished fails the comparison instead of passing for success.
struct Run
{
    int exitCode = -1;
    QString errors;
};

// Runs the generator in the current folder, which the child process inherits, so relative file
// names mean the same to the test and to the generator. Only the error output is kept; the
// messages the tests look for are searched there.
Run runGenerator(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(MAKE_POEM_DB), arguments);
    // False both when the program could not be started and when it is still running after 120
    // seconds; either way the caller gets the default Run with -1.
    if (!process.waitForFinished(120000))
        return {};
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into
    // -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// A file that cannot be opened reads as empty, the same as one that is empty. Two missing files
// therefore compare equal, and a test of equality needs a size or a content check beside it.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs SQL on a file through SQLite; an empty string when it worked.
QString execute(const QString &path, const QString &sql)
{
    // SQLite may hand back a handle even when opening fails. It holds the error text, and it has
    // to be closed on both paths.
    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        char *message = nullptr;
        // Runs every statement in the text in turn and stops at the first that fails, so a row may
        // carry a whole script.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message);
        // Does nothing on null, which is what the message is after a success.
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

// The first column of the first row of a query on `path`, with `other`
// attached as "src" when given; null when the query fails.
QVariant value(const QString &path, const QString &sql, const QString &other = QString())
{
    // The result stays an invalid QVariant when opening, attaching or preparing fails, and also
    // when the query gives no row. A NULL in the column is different: it comes back as a valid
    // variant holding a null string.
    sqlite3 *db = nullptr;
    QVariant result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && (other.isEmpty()
            || sqlite3_exec(db, ("ATTACH DATABASE '" + other.toUtf8() + "' AS src").constData(),
                            nullptr, nullptr, nullptr)
                   == SQLITE_OK)) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
                result = sqlite3_column_int64(stmt, 0);
            else
                result = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        // The statement has to be finalized before the connection is closed, since sqlite3_close
        // refuses to close while one is open. After a failed prepare the pointer is null and this
        // does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

qlonglong number(const QString &path, const QString &sql, const QString &other = QString())
{
    const QVariant v = value(path, sql, other);
    return v.isValid() ? v.toLongLong() : -1;
}

} // namespace

// Tests the generator from outside, as a separate process: each test prepares files, runs it
// through runGenerator, then judges the exit code, the error output and the files left behind.
// What is inside a database is read through SQLite directly, by value and number. The tests share
// nothing but the current folder, which init makes new before each test and each data row and
// cleanup removes, so fixed names such as copy.db never meet a leftover.
class TestMakePoemDb : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Makes the new folder current, so that the bare file names in the tests and in the
        // generator's arguments land there.
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void generatorGivesTheSameBytesEveryTime()
    {
        const Run first = runGenerator({QStringLiteral("first.db")});
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors));
        const Run second = runGenerator({QStringLiteral("second.db")});
        QCOMPARE(second.exitCode, 0);

        const QByteArray bytes = contents(QStringLiteral("first.db"));
        // Fixes the size, 552 pages of 4096 bytes, and also rules out that the comparison below is
        // between two unreadable files, which would both read as empty.
        QCOMPARE(bytes.size(), 2260992);
        QVERIFY(bytes == contents(QStringLiteral("second.db")));
        // The file the build made must match too, so a collection left over from an older
        // generator is noticed.
        QVERIFY2(bytes == contents(QStringLiteral(ZELMOR_DB_FILE)),
                 "the build's generated collection differs from a fresh one");
    }

    void generatorReplacesAnOldFile()
    {
        QFile old(QStringLiteral("poems.db"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Larger than the collection (3,000,000 bytes against 2,260,992), so if the old file were
        // only written over from the start, its tail would remain and the size would differ.
        old.write(QByteArray(3'000'000, 'x'));
        // Closing writes out the buffer; the generator must find the old file at its full length.
        old.close();
        QCOMPARE(runGenerator({QStringLiteral("poems.db")}).exitCode, 0);
        QCOMPARE(QFileInfo(QStringLiteral("poems.db")).size(),
                 QFileInfo(QStringLiteral(ZELMOR_DB_FILE)).size());
    }

    void generatorFailsWhereItCannotWrite()
    {
        // SQLite creates a missing file but not a missing folder, so opening fails with its own
        // message, which the generator has to pass on.
        const Run run = runGenerator({QStringLiteral("no-such-folder/poems.db")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("unable to open database file")),
                 qPrintable(run.errors));
    }

    // Each row holds the SQL that does the damage and the text with which the generator names the
    // property. The texts are compared as written, so rewording one in the generator means
    // changing it here.
    void verifyNamesTheBrokenProperty_data()
    {
        QTest::addColumn<QString>("sql");
        // The first row takes out a key from the middle: the smallest and largest keys stay as
        // they were, and only the gap gives it away.
        QTest::addColumn<QString>("property");
        // Each row breaks one thing in a copy of the generated collection.
        QTest::newRow("a key missing") << "DELETE FROM tbl_Data WHERE AZ = 3300"
                                       << "AZ runs from 3178 to 3583 without a gap";
        // An index changes no row of the table, only the schema, so a check of the rows alone
        // would miss it.
        QTest::newRow("an index")
            << "CREATE INDEX ByTitle ON tbl_Data (CIM)"
            << "schema holds the tables tbl_Data and sqlite_sequence and nothing else";
        // NULL and the empty text look alike to a reader but not to SQL: one row changed to NULL
        // leaves 29 empty notes instead of 30.
        QTest::newRow("a NULL date note") << "UPDATE tbl_Data SET DATUM = NULL WHERE AZ = (SELECT "
                                             "min(AZ) FROM tbl_Data WHERE DATUM = '')"
                                          << "DATUM is the empty text in 30 rows";
        // The journal mode is stored in the file's header, so it is still there after execute has
        // closed its connection.
        QTest::newRow("write-ahead log") << "PRAGMA journal_mode = WAL"
                                         << "header file format numbers (bytes 18/19) are 1/1";
        // 395 and 11 make up the 406 rows. Converting one row of the first kind gives 394 and 12.
        QTest::newRow("LF in a CR LF row")
            << "UPDATE tbl_Data SET VERS = replace(VERS, char(13, 10), char(10)) WHERE AZ = "
               "(SELECT min(AZ) FROM tbl_Data WHERE instr(VERS, char(13)))"
            << "VERS lines end in CR LF in 395 rows and in LF in 11";
        // The four apostrophes are SQL for a text of one apostrophe: two as quotes and two for the
        // character itself.
        QTest::newRow("a straight apostrophe")
            << "UPDATE tbl_Data SET VERS = replace(VERS, '’', '''') WHERE AZ = (SELECT min(AZ) "
               "FROM tbl_Data WHERE instr(VERS, '’'))"
            << "no straight apostrophe, straight double quote or % in any text";
        // The word is added to a row that does not match yet; added to one that already does, it
        // would leave the count at 23 instead of making it 24.
        QTest::newRow("one more bee")
            << "UPDATE tbl_Data SET VERS = VERS || ' méh' WHERE AZ = (SELECT min(AZ) FROM tbl_Data "
               "WHERE NOT VERS LIKE '%méh%')"
            << "\"méh\" matches 23 rows";
        QTest::newRow("a title in lower case")
            << "UPDATE tbl_Data SET CIM = lower(CIM) WHERE AZ = 3178"
            << "CIM is written in capitals";
        // Texts this long lie on pages of their own, and deleting their rows puts those pages on
        // the free list. The deletion disturbs other properties too, which is why the test looks
        // for the message among the errors and does not compare them whole.
        QTest::newRow("free pages") << "DELETE FROM tbl_Data WHERE length(VERS) > 100000"
                                    << "header free page count is 0";
    }

    void verifyNamesTheBrokenProperty()
    {
        QFETCH(QString, sql);
        QFETCH(QString, property);
        QVERIFY(QFile::copy(QStringLiteral(ZELMOR_DB_FILE), QStringLiteral("copy.db")));
        // QFile::copy takes over the permissions of the source, so the copy of a read-only
        // collection could not be changed by the SQL.
        QVERIFY(
            QFile::setPermissions(QStringLiteral("copy.db"), QFile::ReadOwner | QFile::WriteOwner));

        // The copy passes before it is damaged, so the failure below can only come from the row's
        // SQL.
        const Run untouched = runGenerator({QStringLiteral("--verify"), QStringLiteral("copy.db")});
        QCOMPARE(untouched.exitCode, 0);
        QVERIFY2(untouched.errors.isEmpty(), qPrintable(untouched.errors));

        const QString error = execute(QStringLiteral("copy.db"), sql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Run broken = runGenerator({QStringLiteral("--verify"), QStringLiteral("copy.db")});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY2(broken.errors.contains(QStringLiteral("property does not hold: ") + property),
                 qPrintable(broken.errors));
    }

    // Each row describes a maker's file, the exit code of --check and a part of its message. An
    // empty message means the check must print no error at all.
    void checkTellsWhetherAFileCanServe_data()
    {
        QTest::addColumn<QByteArray>(
            "content");                    // written as the file, or SQL when it starts with "SQL:"
        QTest::addColumn<bool>("doubled"); // the file then written twice into itself
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A valid collection of two rows, kept with its "SQL:" mark so that other rows can append
        // statements to it. It fills two pages, one for the schema and one for the table, which
        // the row about the doubled file relies on.
        const QByteArray table =
            "SQL:CREATE TABLE tbl_Data (CIM VARCHAR(400), VERS TEXT, "
            "DATUM CHAR(150), FOTO BLOB, AZ INTEGER PRIMARY KEY);"
            "INSERT INTO tbl_Data VALUES ('EGY', 'EGY\n\nvers', '', NULL, 1);"
            "INSERT INTO tbl_Data VALUES ('KETTŐ', 'KETTŐ\n\nvers', '', NULL, 2);";
        QTest::newRow("text file")
            << QByteArray("Zelmor versei\n") << false << 1 << "not an SQLite 3 database";
        // SQLite itself opens a file of no bytes as an empty database, so this has to be refused
        // by the check's own rule.
        QTest::newRow("empty file") << QByteArray() << false << 1 << "not an SQLite 3 database";
        // The header text is 15 characters and a zero byte. The zero is appended separately,
        // because a QByteArray made from a C string ends before it. The file thus starts like a
        // database and turns out unreadable only later.
        QTest::newRow("SQLite header, garbage after")
            << QByteArray("SQLite format 3").append('\0').append(QByteArray(5000, '\x7f')) << false
            << 1 << "not a readable SQLite 3 database";
        QTest::newRow("SQLite without tbl_Data")
            << QByteArray("SQL:CREATE TABLE Poems (Title TEXT)") << false << 1
            << "the SQLite 3 database has no table tbl_Data";
        // A view is listed in the schema under the same name, so looking for the name without the
        // type would accept it.
        QTest::newRow("tbl_Data as a view")
            << QByteArray("SQL:CREATE VIEW tbl_Data AS SELECT 1 AS CIM") << false << 1
            << "the SQLite 3 database has no table tbl_Data";
        // The reader's searches name VERS: built without it, every search
        // would fail with "no such column".
        QTest::newRow("tbl_Data without VERS")
            << QByteArray("SQL:CREATE TABLE tbl_Data (CIM VARCHAR(400), DATUM CHAR(150), "
                          "FOTO BLOB, AZ INTEGER PRIMARY KEY)")
            << false << 1 << "tbl_Data has no column VERS TEXT";
        QTest::newRow("tbl_Data without AZ")
            << QByteArray("SQL:CREATE TABLE tbl_Data (CIM VARCHAR(400), VERS TEXT, "
                          "DATUM CHAR(150), FOTO BLOB)")
            << false << 1 << "tbl_Data has no column AZ INTEGER";
        QTest::newRow("a column of another type")
            << QByteArray("SQL:CREATE TABLE tbl_Data (CIM VARCHAR(400), VERS TEXT, "
                          "DATUM CHAR(150), FOTO BLOB, AZ TEXT PRIMARY KEY)")
            << false << 1 << "tbl_Data's column AZ is declared TEXT, not INTEGER";
        // The message is given without its end; the test only asks that it is contained.
        QTest::newRow("WAL journal mode")
            << QByteArray(table + "PRAGMA journal_mode=WAL;") << false << 1
            << "not in rollback journal mode (header bytes 18/19 are 2/2";
        // The index made to cover CIM, then declared over VERS: every row
        // is missing from it.
        QTest::newRow("integrity check fails")
            << QByteArray(table
                          + "CREATE INDEX poems_by_title ON tbl_Data(CIM);"
                            "PRAGMA writable_schema=ON;"
                            "UPDATE sqlite_master SET sql = 'CREATE INDEX poems_by_title ON "
                            "tbl_Data(VERS)' WHERE name = 'poems_by_title';")
            << false << 1 << "PRAGMA integrity_check fails: ";
        // The first copy's header still counts 2 pages, 2 × 4096 = 8192 bytes, while the file is 2
        // × 8192 = 16384 bytes long.
        QTest::newRow("file written twice into one")
            << table << true << 1
            << "the file is 16384 bytes long, but holds 2 pages of 4096 bytes (8192 bytes)";
        // A maker's collection need not have the bundled one's shape, nor
        // its columns' order.
        QTest::newRow("maker's own small collection") << table << false << 0 << "";
        // Column types are compared without regard to case, a further column does no harm, and a
        // table without rows is accepted.
        QTest::newRow("columns in another order, lower-case types")
            << QByteArray("SQL:CREATE TABLE tbl_Data (AZ integer PRIMARY KEY, CIM varchar(400), "
                          "DATUM char(150), VERS text, FOTO blob, MEGJEGYZES TEXT)")
            << false << 0 << "";
    }

    void checkTellsWhetherAFileCanServe()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, doubled);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The first four characters are the mark; the rest is the script. Anything else is written
        // as raw bytes, for files SQLite would not produce.
        if (content.startsWith("SQL:")) {
            const QString error = execute(QStringLiteral("maker.db"),
                                          QString::fromUtf8(content.mid(4)));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            QFile file(QStringLiteral("maker.db"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The content is read in full before the file is opened for appending, and the file object
        // ends with this block, which writes out its buffer before the generator starts.
        if (doubled) {
            const QByteArray once = contents(QStringLiteral("maker.db"));
            QCOMPARE(once.size(), 8192);
            QFile file(QStringLiteral("maker.db"));
            QVERIFY(file.open(QIODevice::Append));
            QCOMPARE(file.write(once), once.size());
        }
        const Run run = runGenerator({QStringLiteral("--check"), QStringLiteral("maker.db")});
        QCOMPARE(run.exitCode, exitCode);
        if (message.isEmpty())
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        else
            QVERIFY2(run.errors.contains(QStringLiteral("maker.db: ") + message),
                     qPrintable(run.errors));
        // The check reads only: no -shm or -wal left beside the maker's file.
        QVERIFY(!QFile::exists(QStringLiteral("maker.db-shm")));
        // execute has closed its connection by now, so in the WAL row a side file found here would
        // come from the check's own opening of the database.
        QVERIFY(!QFile::exists(QStringLiteral("maker.db-wal")));
    }

    // Runs on the build's file itself and not on a copy, so --check has to accept what the
    // generator makes.
    void checkAcceptsTheBundledCollection()
    {
        const Run run = runGenerator({QStringLiteral("--check"), QStringLiteral(ZELMOR_DB_FILE)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    }

    void checkRefusesAMissingFile()
    {
        const Run run = runGenerator({QStringLiteral("--check"), QStringLiteral("absent.db")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("absent.db: no such file")),
                 qPrintable(run.errors));
    }

    // With the keys 3178 to 3583 the span is 406, so three copies hold 1218 rows and end at key
    // 3178 + 3 × 406 - 1 = 4395.
    void repeatMakesALargerCollectionOfTheSameShape()
    {
        const QString source = QStringLiteral(ZELMOR_DB_FILE);
        const QByteArray before = contents(source);
        const Run run = runGenerator(
            {QStringLiteral("--repeat"), QStringLiteral("3"), source, QStringLiteral("big.db")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        QVERIFY2(contents(source) == before, "the source collection was changed");
        // The .partial name must be gone once the output is complete.
        QVERIFY(!QFile::exists(QStringLiteral("big.db.partial")));

        const QString big = QStringLiteral("big.db");
        const qlonglong rows = number(source, QStringLiteral("SELECT count(*) FROM tbl_Data"));
        const qlonglong first = number(source, QStringLiteral("SELECT min(AZ) FROM tbl_Data"));
        const qlonglong span = number(source, QStringLiteral("SELECT max(AZ) FROM tbl_Data"))
                               - first + 1;
        // Also catches a failed query, which number reports as -1 and which would make the
        // products below meaningless.
        QVERIFY(rows > 0);
        QCOMPARE(number(big, QStringLiteral("SELECT count(*) FROM tbl_Data")), 3 * rows);
        QCOMPARE(number(big, QStringLiteral("SELECT min(AZ) FROM tbl_Data")), first);
        QCOMPARE(number(big, QStringLiteral("SELECT max(AZ) FROM tbl_Data")), first + 3 * span - 1);
        // The stored sequence has to match the largest key, as the next key SQLite gives out is
        // derived from it.
        QCOMPARE(
            number(big, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'tbl_Data'")),
            first + 3 * span - 1);

        // Every copy holds the source's rows unchanged, keys moved on by a whole span.
        const QString same = QStringLiteral("SELECT count(*) FROM tbl_Data b JOIN src.tbl_Data s "
                                            "ON b.AZ = s.AZ + %1 * ((b.AZ - %2) / %1) "
                                            "WHERE b.CIM IS s.CIM AND b.VERS IS s.VERS AND b.DATUM "
                                            "IS s.DATUM AND b.FOTO IS s.FOTO");
        // The whole-number division finds which copy a row is in. Key 4000 gives (4000 - 3178) /
        // 406 = 2, so it is compared with source key 4000 - 2 × 406 = 3188. IS counts two NULLs as
        // equal, where = would drop the row.
        QCOMPARE(number(big, same.arg(span).arg(first), source), 3 * rows);

        // Same schema, page size and stored order; no free pages.
        const QString schema = QStringLiteral("SELECT group_concat(type || ' ' || name || ' ' || "
                                              "ifnull(sql, ''), ';') FROM sqlite_master");
        // An object without SQL text has NULL there, which would wipe out its whole entry when
        // joined with ||; ifnull keeps its type and name in the comparison.
        QCOMPARE(value(big, schema).toString(), value(source, schema).toString());
        QCOMPARE(number(big, QStringLiteral("PRAGMA page_size")), 4096);
        QCOMPARE(number(big, QStringLiteral("PRAGMA freelist_count")), 0);
        // lag gives the key of the row read before. For the first row that is NULL, which the
        // condition drops, so any row counted is out of order.
        QCOMPARE(number(big, QStringLiteral("SELECT count(*) FROM (SELECT AZ, lag(AZ) OVER () AS "
                                            "prev FROM tbl_Data) WHERE AZ <= prev")),
                 0);
    }

    // Exit code 2 stands for arguments that make no sense, 1 for a sensible request that could not
    // be carried out.
    void repeatRefusesWrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        const QString source = QStringLiteral(ZELMOR_DB_FILE);
        QTest::newRow("no copies") << QStringList{QStringLiteral("--repeat"), QStringLiteral("0"),
                                                  source, QStringLiteral("out.db")}
                                   << 2;
        // The number has to be refused as a whole and not read as 10 up to the first letter.
        QTest::newRow("not a number")
            << QStringList{QStringLiteral("--repeat"), QStringLiteral("10x"), source,
                           QStringLiteral("out.db")}
            << 2;
        QTest::newRow("no output")
            << QStringList{QStringLiteral("--repeat"), QStringLiteral("10"), source} << 2;
        QTest::newRow("missing source")
            << QStringList{QStringLiteral("--repeat"), QStringLiteral("2"),
                           QStringLiteral("absent.db"), QStringLiteral("out.db")}
            << 1;
    }

    void repeatRefusesWrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QCOMPARE(runGenerator(arguments).exitCode, exitCode);
        QVERIFY(!QFile::exists(QStringLiteral("out.db")));
        QVERIFY(!QFile::exists(QStringLiteral("out.db.partial")));
        // SQLite can create a missing database when opening it, so the absent source must not have
        // come into being.
        QVERIFY(!QFile::exists(QStringLiteral("absent.db")));
    }

    void cleanup()
    {
        // Leaves the folder before it is removed; some systems refuse to delete a process's
        // current folder.
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

private:
    // Deletes the folder and everything in it when reset.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Needs no display, as the tests use only files and processes.
QTEST_GUILESS_MAIN(TestMakePoemDb)
#include "tst_make_poem_db.moc"
