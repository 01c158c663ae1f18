/*
 * Checks the path and the life of the database file that the provisioning functions manage,
 * against a real file system. A new temporary folder becomes the working directory before each
 * test and each data row, and the previous one returns afterwards, so relative lookups land in a
 * folder that starts empty. One test compares built paths as plain text, without touching the
 * disk. The other writes the image, reads it back byte for byte and removes it, and the claim
 * returned by the write is what the removal needs.
 */
#include "Provisioning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestProvisioning : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void databasePath_data();
    void databasePath();
    void writeTestRemove_data();
    void writeTestRemove();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startDir;
};

void TestProvisioning::init()
{
    // Saved before anything can fail, because cleanup goes back to it even when a check below ends
    // init early.
    m_startDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestProvisioning::cleanup()
{
    // Leave the folder before it is deleted: Windows does not remove a directory that is some
    // process's current one.
    QDir::setCurrent(m_startDir);
    m_dir.reset();
}

void TestProvisioning::databasePath_data()
{
    QTest::addColumn<QString>("prdir");
    QTest::addColumn<QString>("path");
    // Written with "/" and turned into this platform's separator.
    const auto native = [](const char *path) {
        return QDir::toNativeSeparators(QString::fromUtf8(path));
    };
    const QString root = QDir::toNativeSeparators(QDir::rootPath()); // "/" or "C:\"
    // The separator is added even when the folder already ends in one, so on Unix "/" becomes
    // "//Zelmor.db".
    QTest::newRow("root") << root << root + native("/Zelmor.db");
    QTest::newRow("folder") << root + native("home/olvaso")
                            << root + native("home/olvaso/Zelmor.db");
    QTest::newRow("trailing separator kept")
        << root + native("tmp/") << root + native("tmp//Zelmor.db");
}

void TestProvisioning::databasePath()
{
    QFETCH(QString, prdir);
    QFETCH(QString, path);
    QCOMPARE(provisioning::databasePath(prdir), path);
}

void TestProvisioning::writeTestRemove_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("working directory") << QString();
    // Two separators in a row, as the root gives, name the same file.
    QTest::newRow("doubled separator") << QString(QDir::separator());
}

// The start-up's write and test, then the shutdown's removal, all through
// the path built from the captured working directory.
void TestProvisioning::writeTestRemove()
{
    QFETCH(QString, suffix);
    const QString prdir = platform::currentDirectory() + suffix;
    // Built by Qt alone, so the content is checked at the expected place even if databasePath were
    // wrong.
    const QString file = QDir::current().filePath(QStringLiteral("Zelmor.db"));
    QVERIFY(!provisioning::databaseFileExists(prdir));

    const platform::ImageView image = platform::loadImage();
    std::unique_ptr<platform::FileClaim> claim = provisioning::writeDatabaseFile(prdir, image);
    QVERIFY(claim);
    QVERIFY(provisioning::databaseFileExists(prdir));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(),
             QByteArray(reinterpret_cast<const char *>(image.data), qsizetype(image.size)));
    written.close();

    // The claim must still be alive here, since the removal works through it; it is released only
    // afterwards.
    provisioning::removeDatabaseFile(*claim);
    claim.reset();
    QVERIFY(!provisioning::databaseFileExists(prdir));
    QVERIFY(!QFileInfo::exists(file));
    // Nothing else may remain either, such as a helper file beside the database.
    QVERIFY(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_GUILESS_MAIN(TestProvisioning)
#include "tst_provisioning.moc"
