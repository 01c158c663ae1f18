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

struct Run {
    int exitCode = -1;
    QString errors;
};

Run runGenerator(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(MAKE_POEM_DB), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs SQL on a file through SQLite; an empty string when it worked.
QString execute(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message);
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

} // namespace

class TestMakePoemDb : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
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
        QCOMPARE(bytes.size(), 2260992);
        QVERIFY(bytes == contents(QStringLiteral("second.db")));
        if (!ZELMOR_DB_IS_GENERATED)
            QSKIP("the build embeds a maker's collection, not the generated one");
        QVERIFY2(bytes == contents(QStringLiteral(ZELMOR_DB_FILE)), "the embedded collection differs from a fresh one");
    }

    void generatorReplacesAnOldFile()
    {
        QFile old(QStringLiteral("poems.db"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(3'000'000, 'x'));
        old.close();
        QCOMPARE(runGenerator({QStringLiteral("poems.db")}).exitCode, 0);
        QCOMPARE(QFileInfo(QStringLiteral("poems.db")).size(), 2260992);
    }

    void generatorFailsWhereItCannotWrite()
    {
        const Run run = runGenerator({QStringLiteral("no-such-folder/poems.db")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("unable to open database file")), qPrintable(run.errors));
    }

    void verifyNamesTheBrokenProperty_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("property");
        // Each row breaks one thing in a copy of the generated collection.
        QTest::newRow("a key missing") << "DELETE FROM tbl_Data WHERE AZ = 3300" << "AZ runs from 3178 to 3583 without a gap";
        QTest::newRow("an index") << "CREATE INDEX ByTitle ON tbl_Data (CIM)"
                                  << "schema holds the tables tbl_Data and sqlite_sequence and nothing else";
        QTest::newRow("a NULL date note") << "UPDATE tbl_Data SET DATUM = NULL WHERE AZ = (SELECT min(AZ) FROM tbl_Data WHERE DATUM = '')"
                                          << "DATUM is the empty text in 30 rows";
        QTest::newRow("write-ahead log") << "PRAGMA journal_mode = WAL" << "header file format numbers (bytes 18/19) are 1/1";
        QTest::newRow("LF in a CR LF row")
            << "UPDATE tbl_Data SET VERS = replace(VERS, char(13, 10), char(10)) WHERE AZ = "
               "(SELECT min(AZ) FROM tbl_Data WHERE instr(VERS, char(13)))"
            << "VERS lines end in CR LF in 395 rows and in LF in 11";
        QTest::newRow("a straight apostrophe")
            << "UPDATE tbl_Data SET VERS = replace(VERS, '’', '''') WHERE AZ = (SELECT min(AZ) FROM tbl_Data WHERE instr(VERS, '’'))"
            << "no straight apostrophe, straight double quote or % in any text";
        QTest::newRow("one more bee")
            << "UPDATE tbl_Data SET VERS = VERS || ' méh' WHERE AZ = (SELECT min(AZ) FROM tbl_Data WHERE NOT VERS LIKE '%méh%')"
            << "\"méh\" matches 23 rows";
        QTest::newRow("a title in lower case") << "UPDATE tbl_Data SET CIM = lower(CIM) WHERE AZ = 3178"
                                               << "CIM is written in capitals";
        QTest::newRow("free pages") << "DELETE FROM tbl_Data WHERE length(VERS) > 100000" << "header free page count is 0";
    }

    void verifyNamesTheBrokenProperty()
    {
        QFETCH(QString, sql);
        QFETCH(QString, property);
        QVERIFY(QFile::copy(QStringLiteral(ZELMOR_DB_FILE), QStringLiteral("copy.db")));
        QVERIFY(QFile::setPermissions(QStringLiteral("copy.db"), QFile::ReadOwner | QFile::WriteOwner));
        if (!ZELMOR_DB_IS_GENERATED)
            QVERIFY(runGenerator({QStringLiteral("copy.db")}).exitCode == 0);

        const Run untouched = runGenerator({QStringLiteral("--verify"), QStringLiteral("copy.db")});
        QCOMPARE(untouched.exitCode, 0);
        QVERIFY2(untouched.errors.isEmpty(), qPrintable(untouched.errors));

        const QString error = execute(QStringLiteral("copy.db"), sql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Run broken = runGenerator({QStringLiteral("--verify"), QStringLiteral("copy.db")});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY2(broken.errors.contains(QStringLiteral("property does not hold: ") + property), qPrintable(broken.errors));
    }

    void checkTellsWhetherAFileCanServe_data()
    {
        QTest::addColumn<QByteArray>("content"); // written as the file, or SQL when it starts with "SQL:"
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file") << QByteArray("Zelmor versei\n") << 1 << "not an SQLite 3 database";
        QTest::newRow("empty file") << QByteArray() << 1 << "not an SQLite 3 database";
        QTest::newRow("SQLite header, garbage after")
            << QByteArray("SQLite format 3").append('\0').append(QByteArray(5000, '\x7f')) << 1
            << "not a readable SQLite 3 database";
        QTest::newRow("SQLite without tbl_Data") << QByteArray("SQL:CREATE TABLE Poems (Title TEXT)") << 1
                                                 << "the SQLite 3 database has no table tbl_Data";
        QTest::newRow("tbl_Data as a view") << QByteArray("SQL:CREATE VIEW tbl_Data AS SELECT 1 AS CIM") << 1
                                            << "the SQLite 3 database has no table tbl_Data";
        // A maker's collection need not have the bundled one's shape.
        QTest::newRow("maker's own small collection")
            << QByteArray("SQL:CREATE TABLE tbl_Data (CIM TEXT, VERS TEXT, DATUM TEXT, FOTO BLOB, AZ INTEGER PRIMARY KEY);"
                          "INSERT INTO tbl_Data VALUES ('EGY', 'EGY\n\nvers', '', NULL, 1)")
            << 0 << "";
    }

    void checkTellsWhetherAFileCanServe()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        if (content.startsWith("SQL:")) {
            const QString error = execute(QStringLiteral("maker.db"), QString::fromUtf8(content.mid(4)));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            QFile file(QStringLiteral("maker.db"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Run run = runGenerator({QStringLiteral("--check"), QStringLiteral("maker.db")});
        QCOMPARE(run.exitCode, exitCode);
        if (message.isEmpty())
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        else
            QVERIFY2(run.errors.contains(QStringLiteral("maker.db: ") + message), qPrintable(run.errors));
    }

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
        QVERIFY2(run.errors.contains(QStringLiteral("absent.db: no such file")), qPrintable(run.errors));
    }

    void cleanup()
    {
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestMakePoemDb)
#include "tst_make_poem_db.moc"
