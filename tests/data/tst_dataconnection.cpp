/*
 * Checks that a connection applies its settings, keeps the database the only file in its folder
 * and lets go of the file when it disconnects. Every test starts with a new copy of the collection
 * in a temporary folder, made by init and dropped by cleanup. Settings are read through the
 * connection's own SQLite handle, while locks are probed by a second process, since they show only
 * in what another process may do with the file. The failure tests catch DataError and then look at
 * the state the connection or query is left in.
 */
#include "DataError.h"
#include "TFDConnection.h"
#include "TFDQuery.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

#include <optional>

namespace {

// One value of a statement run directly on a handle, as text.
QString scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    // The message of a failed prepare is returned as the value, so the QCOMPARE in the caller
    // prints SQLite's reason next to the expected text.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return QStringLiteral("prepare failed: ") + QString::fromUtf8(sqlite3_errmsg(db));
    QString result = QStringLiteral("no row");
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // The column text belongs to the statement, so the copy into `result` must come first. A
    // statement left unfinalized would also keep the handle from closing.
    sqlite3_finalize(stmt);
    return result;
}

// What one run of the helper process left behind; the texts come without the newline the helper
// prints after each line.
struct HelperResult
{
    // The helper itself exits with 0 or 1, so -1 can only mean that it did not start, did not
    // finish in time or crashed.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the helper and waits for it, so its locks are gone again when the caller goes on.
HelperResult runHelper(const QString &action, const QString &path)
{
    QProcess process;
    process.start(QStringLiteral(DATA_FILE_WRITER), {action, path});
    // False after 30 seconds and also when the program could not be started. The exit code means
    // something only after a normal exit, hence the second test.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

// Hidden and system files are listed too, so a side file with a dot name would not be missed.
// Sorting by name gives the list a fixed order to compare.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestDataConnection : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so no row sees locks or
    // changes left by another.
    void init() { m_copy.emplace(WorkFolder::WithCollection); }
    // Deletes the temporary folder and restores the previous working folder. The connections are
    // locals of the tests and are gone by then.
    void cleanup() { m_copy.reset(); }

    void settingsAreApplied_data()
    {
        QTest::addColumn<QByteArray>("pragma");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cache_size") << QByteArray("PRAGMA cache_size") << "500";
        QTest::newRow("locking_mode") << QByteArray("PRAGMA locking_mode") << "exclusive";
        QTest::newRow("synchronous") << QByteArray("PRAGMA synchronous") << "0";
        QTest::newRow("journal_mode") << QByteArray("PRAGMA journal_mode") << "off";
        QTest::newRow("foreign_keys") << QByteArray("PRAGMA foreign_keys") << "1";
    }
    void settingsAreApplied()
    {
        QFETCH(QByteArray, pragma);
        QFETCH(QString, expected);
        TFDConnection connection;
        connection.setDatabase(m_copy->database());
        connection.connect();
        QVERIFY(connection.connected());
        // These settings belong to one connection, not to the file: a second handle on the same
        // database would report its own defaults.
        QCOMPARE(scalar(connection.handle(), pragma.constData()), expected);
    }

    // With the journal off nothing but the database itself is ever in the
    // directory: not after the connect, nor after reading every row.
    void noFileBesideTheDatabase()
    {
        const QStringList alone{"Zelmor.db"};
        TFDConnection connection;
        connection.setDatabase(m_copy->database());
        connection.connect();
        QCOMPARE(filesIn(m_copy->path()), alone);
        TFDQuery query(connection);
        query.open();
        QCOMPARE(query.recordCount(), 406);
        // Moves through the whole result, so the check below covers reading all blocks and not
        // just the first.
        query.last();
        QCOMPARE(filesIn(m_copy->path()), alone);
        query.close();
        // Needs the close above, because setSQL throws on an open query. The leading % in the
        // patterns makes SQLite scan the whole table.
        query.setSQL(
            "Select * FROM tbl_Data WHERE CIM like '%a%' or DATUM like '%a%' or VERS like '%a%'");
        query.open();
        // The result is not needed; the call is here because it runs a second statement, which
        // must not leave a file either.
        query.recordCount();
        QCOMPARE(filesIn(m_copy->path()), alone);
        query.close();
        connection.disconnect();
        QCOMPARE(filesIn(m_copy->path()), alone);
    }

    // From the first read until the disconnect the file is ours: another
    // process may read it but not write it. Afterwards it may do both and
    // delete the file.
    void fileIsReleasedByTheDisconnect()
    {
        TFDConnection connection;
        connection.setDatabase(m_copy->database());
        connection.connect();
        TFDQuery query(connection);
        query.open();
        query.last(); // every row read: no statement holds a lock any more

        HelperResult read = runHelper("read", m_copy->database());
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out, QString("406"));
        // In exclusive locking mode the shared lock of the first read is kept after the statement
        // ends. The helper can still read beside it, but its COMMIT needs the file alone and, with
        // no busy timeout, fails at once.
        HelperResult write = runHelper("write", m_copy->database());
        QCOMPARE(write.exitCode, 1);
        QCOMPARE(write.err, QString("database is locked"));

        query.close();
        connection.disconnect();
        QVERIFY(!connection.connected());

        // The same command as before now succeeds, so the earlier failure came from the lock and
        // not from the file's permissions.
        write = runHelper("write", m_copy->database());
        QCOMPARE(write.exitCode, 0);
        QVERIFY2(write.err.isEmpty(), qPrintable(write.err));
        const HelperResult removed = runHelper("delete", m_copy->database());
        QCOMPARE(removed.exitCode, 0);
        QVERIFY(!QFileInfo::exists(m_copy->database()));
    }

    // A query left open would hold the file through its statement; the
    // disconnect closes it so the file is released all the same.
    void disconnectClosesAnOpenQuery()
    {
        TFDConnection connection;
        connection.setDatabase(m_copy->database());
        connection.connect();
        TFDQuery query(connection);
        query.open();
        // Attached after the open, so the one signal counted below is the `false` sent by the
        // disconnect.
        QSignalSpy active(&query, &TFDQuery::activeChanged);
        connection.disconnect();
        QVERIFY(!query.active());
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.at(0).at(0).toBool(), false);
        QCOMPARE(runHelper("write", m_copy->database()).exitCode, 0);

        // It can be opened again once the connection is back.
        connection.connect();
        query.open();
        QCOMPARE(query.recordCount(), 406);
    }

    void missingFileBecomesAnEmptyDatabase()
    {
        const QString path = QDir(m_copy->path()).filePath("Nincs.db");
        TFDConnection connection;
        connection.setDatabase(path);
        connection.connect();
        QVERIFY(connection.connected());
        // The connect itself creates the file; that there are no tables in it shows only when a
        // statement is opened.
        QVERIFY(QFileInfo(path).isFile());

        TFDQuery query(connection);
        QSignalSpy active(&query, &TFDQuery::activeChanged);
        try {
            query.open();
            QFAIL("the open succeeded on an empty database");
        } catch (const DataError &error) {
            QCOMPARE(error.message(), QString("no such table: tbl_Data"));
        }
        QVERIFY(!query.active());
        QCOMPARE(query.fetchedCount(), 0);
        QCOMPARE(query.recNo(), -1);
        // A failed open is not announced: listeners hear neither a `true` nor a `false` after it.
        QCOMPARE(active.count(), 0);
    }

    void failedConnectStaysDisconnected_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("directory missing")
            << "nincs/Zelmor.db" << QByteArray() << "unable to open database file";
        // The content must not be empty, since SQLite takes a file of zero bytes for a new
        // database. It opens files lazily, so an error already at connect() means that the connect
        // reads the file.
        QTest::newRow("not a database")
            << "garbage.db" << QByteArray(8192, 'x') << "file is not a database";
    }
    void failedConnectStaysDisconnected()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = QDir(m_copy->path()).filePath(file);
        // Only the garbage row writes a file; it is closed at the end of this block, so the bytes
        // are on hand before the connect.
        if (!content.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        TFDConnection connection;
        connection.setDatabase(path);
        try {
            connection.connect();
            QFAIL("the connect succeeded");
        } catch (const DataError &error) {
            QCOMPARE(error.message(), message);
        }
        QVERIFY(!connection.connected());
        // The handle SQLite gives out even for a failed open must not stay visible here; the same
        // object is then connected again below.
        QCOMPARE(connection.handle(), nullptr);

        // A later connect to a good file works.
        connection.setDatabase(m_copy->database());
        connection.connect();
        QVERIFY(connection.connected());
    }

private:
    // Optional, so that init can build the folder in place and cleanup can destroy it; a
    // WorkFolder cannot be copied.
    std::optional<WorkFolder> m_copy;
};

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestDataConnection)
#include "tst_dataconnection.moc"
