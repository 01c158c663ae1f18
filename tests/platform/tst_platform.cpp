/*
 * Checks how the platform layer puts the embedded database image on disk, holds a claim on that
 * file and gives it up, along with its answers about paths, files and the working directory. A
 * test starts in a fresh temporary directory that is also the process's working directory, so
 * relative names and m_path lead to the same place. Where another process's rights, limits or
 * locks matter, the test starts the helper program: runHelper() waits for its exit code and
 * output, while Holder keeps it alive and talks to it line by line. The expected content comes
 * from imageBytes(), and files are read back from disk to compare. The working directory is shared
 * by the whole process, so cleanup() must leave the temporary directory before deleting it.
 */
#include "PathText.h"
#include "Platform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Copies the image, so the result can be compared and extended without touching the embedded
// bytes.
QByteArray imageBytes()
{
    const platform::ImageView image = platform::loadImage();
    return QByteArray(reinterpret_cast<const char *>(image.data), qsizetype(image.size));
}

// Gives an empty array both for an empty file and for one that cannot be opened, so tests that
// expect a file to be absent ask QFileInfo::exists instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here returns from this function only: the test is marked as failed, but its
// caller runs on. The file is closed on return, so the bytes are on disk for whoever opens it
// next.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What a finished helper leaves behind: its exit code, and its output without surrounding white
// space.
struct HelperResult
{
    // Stays -1 when the helper did not start, crashed or ran too long. The helper itself returns
    // 0, 1 or 2, so -1 meets no expected code.
    int exitCode = -1;
    QString output;
};

// Runs the helper to its end in a process of its own.
HelperResult runHelper(const QStringList &arguments)
{
    QProcess helper;
    // Standard error joins standard output, so a failed check that prints the output shows
    // messages from both.
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QStringLiteral(PLATFORM_HELPER), arguments);
    // The limit is 30 seconds. On the early return the QProcess destructor kills a helper that is
    // still running.
    if (!helper.waitForFinished(30000) || helper.exitStatus() != QProcess::NormalExit)
        return {};
    return {helper.exitCode(), QString::fromLocal8Bit(helper.readAll()).trimmed()};
}

// A helper that writes the file and keeps its claim until told to quit.
class Holder
{
public:
    // Does not wait for the start. A helper that cannot start shows up as false from
    // waitUntilHeld().
    explicit Holder(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(PLATFORM_HELPER), arguments);
    }
    // Ends the helper also when a failed check leaves the test early, so that it does not keep the
    // file open during cleanup(). The result is dropped here; tests that care call quit()
    // themselves.
    ~Holder() { quit(); }

    // The helper prints "held" only once its set-up has succeeded. After a failure the first line
    // is an error message or nothing, and neither compares equal.
    bool waitUntilHeld() { return answer() == QLatin1String("held"); }

    // One command line is sent and one answer line read, so the two processes stay in step. A
    // command the helper does not answer, such as "read" without a connection, costs the full wait
    // and gives a null string.
    QString ask(const QByteArray &command)
    {
        m_process.write(command + '\n');
        return answer();
    }

    // True only if the helper ended by itself with code 0. It may be called again, as the
    // destructor does after an explicit call: a process that has already ended just has its exit
    // code reported.
    bool quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitCode() == 0;
        m_process.write("quit\n");
        // The channel closes once the pending "quit" is written. End of input also ends the
        // helper's command loop.
        m_process.closeWriteChannel();
        // A helper that does not react is killed and waited for, so that it lets go of the file
        // before the directory is removed.
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
            return false;
        }
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    // Blocks until a whole line has arrived; a partial line stays buffered. The 30 seconds apply
    // to each wait for more data, not to the whole answer. Returns a null string when the wait
    // runs out or the process ends without a line.
    QString answer()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QString();
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    QProcess m_process;
};

} // namespace

// QTest calls init() and cleanup() around each row of a test's _data function, so a row never sees
// files made by the row before it.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void imageIsTheCollectionInPlace();
    void currentDirectory_data();
    void currentDirectory();
#ifndef Q_OS_WIN
    // Windows does not remove a directory that a process works in.
    void currentDirectoryFailsWhenRemoved();
#endif
    void writeReplacesLeftOver_data();
    void writeReplacesLeftOver();
    void writeFails_data();
    void writeFails();
    void writeRespectsPermissions_data();
    void writeRespectsPermissions();
#ifndef Q_OS_WIN
    // The cap on a process's file size is a POSIX resource limit.
    void shortWriteFailsAndLeavesNothing();
#endif
    void foreignFileIsRefused_data();
    void foreignFileIsRefused();
#ifndef Q_OS_WIN
    void pathTextKeepsEveryByte_data();
    void pathTextKeepsEveryByte();
#endif
    void secondWriterFailsWhileClaimIsHeld_data();
    void secondWriterFailsWhileClaimIsHeld();
#ifdef Q_OS_WIN
    // POSIX files do not refuse a second opener; there only copies meet.
    void writeFailsWhileAnotherProgramHoldsTheFile_data();
    void writeFailsWhileAnotherProgramHoldsTheFile();
#endif
    void fileExists_data();
    void fileExists();
    void claimRemovesOnlyItsOwnFile_data();
    void claimRemovesOnlyItsOwnFile();
    void sideFilesGoOnlyWhenAllMayGo_data();
    void sideFilesGoOnlyWhenAllMayGo();

private:
    // Held by pointer so that init() can make a new directory for each row and cleanup() can
    // delete it at a chosen moment.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Where the process worked before init(); cleanup() returns there.
    QString m_startDir;
    QString m_path; // Zelmor.db in the temporary working directory
};

void TestPlatform::init()
{
    // Must be read before setCurrent() below changes it.
    m_startDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // An absolute path, so it stays valid when a test changes the working directory.
    m_path = m_dir->filePath(QStringLiteral("Zelmor.db"));
}

// Goes back first and deletes second: Windows does not remove a directory that a process works in,
// and a test may have moved elsewhere in the meantime.
void TestPlatform::cleanup()
{
    QDir::setCurrent(m_startDir);
    m_dir.reset();
}

// Compares the image with the file it was embedded from, then asks the operating system what kind
// of memory its address lies in.
void TestPlatform::imageIsTheCollectionInPlace()
{
    const platform::ImageView image = platform::loadImage();
    const QByteArray expected = readFile(QStringLiteral(ZELMOR_EMBEDDED_DB_FILE));
    // An unreadable file also reads as empty, and without this check it would equal an empty
    // image.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(imageBytes(), expected);
    QCOMPARE(image.size, std::size_t(expected.size()));
    // The length is given because the header ends in a NUL byte that belongs to it: 15 characters
    // of text and the NUL make 16.
    QVERIFY(expected.startsWith(QByteArray("SQLite format 3\0", 16)));

    // Read where it lies: the same address every time, inside a read-only
    // mapping of this executable's own file.
    QCOMPARE(platform::loadImage().data, image.data);
#ifdef Q_OS_WIN
    // VirtualQuery describes the run of pages with the same attributes around the address and
    // returns the number of bytes it filled in, so anything but the full size is a failure.
    MEMORY_BASIC_INFORMATION region{};
    QVERIFY(VirtualQuery(image.data, &region, sizeof region) == sizeof region);
    // For memory mapped from an executable, the allocation base is the module handle, which ties
    // the image to this program rather than to a loaded library.
    QCOMPARE(region.AllocationBase, static_cast<void *>(GetModuleHandleW(nullptr)));
    QCOMPARE(region.Type, DWORD(MEM_IMAGE));
    // Windows maps the resource section read-only, Wine copy-on-write:
    // either way nothing written there reaches the file or another process.
    QVERIFY2(region.Protect == PAGE_READONLY || region.Protect == PAGE_WRITECOPY,
             qPrintable(QString::number(region.Protect, 16)));
    // The image must end inside the region queried; otherwise the protection checked above would
    // cover only its first part.
    const auto address = reinterpret_cast<quintptr>(image.data);
    QVERIFY(address + image.size
            <= reinterpret_cast<quintptr>(region.BaseAddress) + region.RegionSize);
#else
    // Resolved through the link, because the maps file lists the real path of the executable.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const auto address = reinterpret_cast<quintptr>(image.data);
    bool found = false;
    for (const QByteArray &line : readFile(QStringLiteral("/proc/self/maps")).split('\n')) {
        // start-end perms offset dev inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Anonymous mappings have no path and so only five fields, and the text after the last
        // line break gives an empty line.
        if (fields.size() < 6)
            continue;
        // The range is in hexadecimal and its end is exclusive: in 1000-3000 the address 2fff lies
        // inside and 3000 does not.
        const QList<QByteArray> range = fields[0].split('-');
        const quintptr start = range[0].toULongLong(nullptr, 16);
        const quintptr end = range[1].toULongLong(nullptr, 16);
        if (address < start || address >= end)
            continue;
        found = true;
        QVERIFY2(!fields[1].contains('w'), fields[1].constData());
        QCOMPARE(QString::fromLocal8Bit(fields[5]), self);
        // The whole image must fit in this one mapping, so that the permissions just checked hold
        // for its last byte too.
        QVERIFY(address + image.size <= end);
    }
    // Without this an image lying in anonymous memory would match no line, and the loop would pass
    // without having checked anything.
    QVERIFY(found);
#endif
}

void TestPlatform::currentDirectory_data()
{
    QTest::addColumn<QString>("directory");
    // An empty name means the temporary directory that init() has already entered.
    QTest::newRow("temporary") << QString();
    QTest::newRow("nested") << QStringLiteral("a/b c/Zelmor könyvtár");
    QTest::newRow("root") << QDir::rootPath();
}

void TestPlatform::currentDirectory()
{
    QFETCH(QString, directory);
    // The canonical path is used because the temporary directory may itself be reached through a
    // symbolic link, while the system reports the resolved one.
    QString expected = QDir::current().canonicalPath();
    if (directory == QDir::rootPath()) {
        expected = directory;
    } else if (!directory.isEmpty()) {
        // The directory must exist before the next line, as canonicalFilePath() returns an empty
        // string for a path that does not.
        QVERIFY(QDir().mkpath(directory));
        expected = QFileInfo(directory).canonicalFilePath();
    }
    QVERIFY(QDir::setCurrent(expected));
    QCOMPARE(platform::currentDirectory(), QDir::toNativeSeparators(expected));
    QCOMPARE(platform::separator(), QString(QDir::separator()));
}

#ifndef Q_OS_WIN
void TestPlatform::currentDirectoryFailsWhenRemoved()
{
    QVERIFY(QDir().mkdir(QStringLiteral("gone")));
    QVERIFY(QDir::setCurrent(QStringLiteral("gone")));
    // Removed through the absolute path of its parent: the process already stands in "gone", where
    // the relative name would be looked up inside it.
    QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("gone")));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::currentDirectory());
}
#endif

// The lengths lie below, at and above that of the image. The longer one shows whether the old tail
// is cut: without that, 10000 bytes of 'x' would remain after the image.
void TestPlatform::writeReplacesLeftOver_data()
{
    QTest::addColumn<QByteArray>("leftOver");
    const qsizetype size = qsizetype(platform::loadImage().size);
    QTest::newRow("none") << QByteArray();
    // Empty but not null: the test tells the two apart with isNull(), so this row makes a file of
    // length 0 while the row above makes none.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("shorter") << QByteArray(100, 'x');
    QTest::newRow("same length") << QByteArray(size, 'x');
    QTest::newRow("longer") << QByteArray(size + 10000, 'x');
}

void TestPlatform::writeReplacesLeftOver()
{
    QFETCH(QByteArray, leftOver);
    if (!leftOver.isNull())
        writeFile(m_path, leftOver);

    // The claim stays in a variable, so the file is read back while it is still held.
    const std::unique_ptr<platform::FileClaim> claim = platform::writeExclusive(
        m_path, platform::loadImage());
    QVERIFY(claim);
    QCOMPARE(readFile(m_path), imageBytes());
    QCOMPARE(QFileInfo(m_path).size(), qint64(platform::loadImage().size));
}

void TestPlatform::writeFails_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << QStringLiteral("missing/Zelmor.db");
    QTest::newRow("directory of that name") << QStringLiteral("Zelmor.db");
#ifndef Q_OS_WIN
    QTest::newRow("folder nobody may write") << QStringLiteral("/proc/Zelmor.db");
#endif
}

void TestPlatform::writeFails()
{
    QFETCH(QString, path);
    // Made in every row, though only the second writes to that name; the check at the end relies
    // on it in all of them.
    QVERIFY(QDir().mkdir(QStringLiteral("Zelmor.db")));

    try {
        platform::writeExclusive(path, platform::loadImage());
        QFAIL("the write succeeded");
    } catch (const platform::PlatformError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(path), e.what()); // names the file ...
        // Takes the text after the last ": " as the reason, so a message that breaks off after the
        // colon fails.
        QVERIFY2(!message.section(QStringLiteral(": "), -1).trimmed().isEmpty(),
                 e.what()); // ... and why
    }
    // The failed write has neither replaced the directory nor created the missing folder.
    QVERIFY(QFileInfo(QStringLiteral("Zelmor.db")).isDir());
    QVERIFY(!QFileInfo::exists(QStringLiteral("missing")));
}

#ifdef Q_OS_WIN
// Whether the system refuses to write a file with the read-only attribute:
// Windows does; Wine keeps the attribute as permission bits, which do not
// bind root.
bool readOnlyAttributeBinds(const QString &probe)
{
    writeFile(probe, "probe");
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::ReadUser);
    const HANDLE handle = CreateFileW(probe.toStdWString().c_str(), GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The attribute binds if opening the file for writing is refused.
    const bool binds = handle == INVALID_HANDLE_VALUE;
    if (!binds)
        CloseHandle(handle);
    // Made writable again first, as Windows refuses to delete a file with the read-only attribute.
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(probe);
    return binds;
}

// Windows has no folder modes to drop (and Wine no access lists); a file
// with the read-only attribute refuses the write.
void TestPlatform::writeRespectsPermissions_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::newRow("read-only file") << true;
    QTest::newRow("writable file") << false;
}

void TestPlatform::writeRespectsPermissions()
{
    QFETCH(bool, readOnlyFile);
    // Asked with a file of its own, before m_path is touched, and only for the row that depends on
    // the answer.
    if (readOnlyFile && !readOnlyAttributeBinds(m_dir->filePath(QStringLiteral("probe"))))
        QSKIP("The read-only attribute does not bind here (Wine run by root)");
    const QByteArray before("left over by an earlier run");
    writeFile(m_path, before);
    if (readOnlyFile)
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser));
    // Runs on every way out, including a failed check, so that cleanup() can delete the file on
    // Windows.
    const auto restore = qScopeGuard(
        [this] { QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner); });

    const HelperResult result = runHelper({QStringLiteral("write"), m_path});
    if (!readOnlyFile) {
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(readFile(m_path), imageBytes());
        return;
    }
    // Exactly 1, the helper's code for a failed operation; 2 would mean that its arguments or
    // set-up were wrong and the write was never tried.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QVERIFY2(result.output.contains(m_path), qPrintable(result.output));
    QCOMPARE(readFile(m_path), before);
}
#else
void TestPlatform::writeRespectsPermissions_data()
{
    QTest::addColumn<QString>("folderMode");
    QTest::addColumn<bool>("readOnlyFile");
    QTest::addColumn<bool>("fails");
    // 0555 lets others enter and list the folder but create nothing in it.
    QTest::newRow("unwritable folder") << QStringLiteral("0555") << false << true;
    // The folder's mode would let nobody delete the file, so this row also shows that the write
    // does not get round a read-only file by replacing it.
    QTest::newRow("read-only file") << QStringLiteral("0777") << true << true;
    // Shows that nobody reaches the folder at all, so the refusals above
    // come from the folder and the file themselves.
    QTest::newRow("writable folder") << QStringLiteral("0777") << false << false;
}

// Runs as nobody in a second process: root would be let through.
void TestPlatform::writeRespectsPermissions()
{
    QFETCH(QString, folderMode);
    QFETCH(bool, readOnlyFile);
    QFETCH(bool, fails);
    // QTemporaryDir makes its directory for the owner alone, and nobody could not pass through it
    // to the folder inside.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    const QString folder = m_dir->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Zelmor.db");
    const QByteArray before("left over by an earlier run");
    if (readOnlyFile) {
        writeFile(path, before);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    }
    // The mode is parsed as octal: "0555" gives 5*64 + 5*8 + 5 = 365. It is set last, once the
    // folder's content is in place.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), folderMode.toUInt(nullptr, 8)) == 0);

    // The option must come before the command, because the helper stops reading options at the
    // first argument without dashes. Started by an ordinary user the helper keeps that user, whom
    // these modes bind as well.
    const HelperResult result = runHelper(
        {QStringLiteral("--nobody"), QStringLiteral("write"), path});
    if (!fails) {
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(readFile(path), imageBytes());
        return;
    }
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QVERIFY2(result.output.contains(QLatin1String("Permission denied")), qPrintable(result.output));
    if (readOnlyFile)
        QCOMPARE(readFile(path), before);
    else
        QVERIFY(!QFileInfo::exists(path));
}
#endif

#ifndef Q_OS_WIN
// The write stops part-way (the file size cap, as a full disk would); the
// partial copy is ours and goes, also where a left-over was cut for it.
void TestPlatform::shortWriteFailsAndLeavesNothing()
{
    writeFile(m_path, "left over by an earlier run");
    // Half the image, so the write starts well and stops in the middle.
    const qint64 cap = imageBytes().size() / 2;
    const HelperResult result = runHelper(
        {QStringLiteral("--fsize"), QString::number(cap), QStringLiteral("write"), m_path});
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    // The cap is also the number of bytes that fitted, and the message has to state it.
    QVERIFY2(result.output.contains(QString::number(cap)), qPrintable(result.output));
    QVERIFY(!QFileInfo::exists(m_path));
}

void TestPlatform::pathTextKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // null: not compared, only the round trip
    QTest::newRow("ASCII") << QByteArray("/home/olvaso") << QStringLiteral("/home/olvaso");
    QTest::newRow("UTF-8") << QByteArray("/home/olvas\xc3\xb3") << QStringLiteral("/home/olvasó");
    QTest::newRow("four-byte UTF-8")
        << QByteArray("/\xf0\x9f\x93\x9a") << QStringLiteral("/\U0001F4DA");
    // Valid UTF-8 that happens to encode U+FFFD, the character decoders put in place of bad bytes;
    // it must not be taken for such damage.
    QTest::newRow("replacement character itself")
        << QByteArray("a\xef\xbf\xbd") << QStringLiteral("a\uFFFD");
    // From here on the bytes are not valid UTF-8. 0xff occurs in no sequence, and 0xc3 in the next
    // row announces a second byte that never comes.
    QTest::newRow("stray byte") << QByteArray("a\xff") << QString();
    QTest::newRow("cut sequence at the end") << QByteArray("a\xc3") << QString();
    // Decoded carelessly, c0 af gives 0x2f, a slash, which would add a path separator that the
    // name does not have.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << QString();
    // These three bytes would stand for U+DC80, a lone low surrogate, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xb2\x80") << QString();
    // Would stand for U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("a\xf4\x90\x80\x80") << QString();
    QByteArray every;
    // Starts at 1 because a NUL byte ends a path and cannot be part of one.
    for (int b = 1; b < 256; ++b)
        every.append(char(b));
    QTest::newRow("every byte") << every << QString();
}

// Names that are not UTF-8 come back byte for byte and never meet the text
// of another name; valid ones read as Qt reads them.
void TestPlatform::pathTextKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString decoded = platform::pathtext::fromBytes(bytes);
    QCOMPARE(platform::pathtext::toBytes(decoded), bytes);
    // For invalid bytes the text must differ from Qt's own decoding, whose replacement characters
    // no longer tell which bytes stood there.
    if (!text.isNull())
        QCOMPARE(decoded, text);
    else
        QVERIFY(decoded != QFile::decodeName(bytes));
}
#endif

namespace {

// Makes `link` name `target` as a symbolic or hard link; false where the
// system (or Wine) cannot.
bool makeLink(const QString &target, const QString &link, bool hard)
{
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    if (hard)
        return CreateHardLinkW(from.c_str(), to.c_str(), nullptr);
    // The flag lets a process without administrator rights make the link where Windows is in
    // developer mode; elsewhere the call fails and the test is skipped.
    return CreateSymbolicLinkW(from.c_str(), to.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
#else
    const QByteArray from = QFile::encodeName(link);
    const QByteArray to = QFile::encodeName(target);
    // Both calls take the target first and the new name second, the reverse of the Windows calls
    // above.
    return (hard ? ::link(to.constData(), from.constData())
                 : ::symlink(to.constData(), from.constData()))
           == 0;
#endif
}

#ifdef Q_OS_WIN
// Whether the system opens a symbolic link itself when asked to (Windows
// does; Wine follows it all the same and shows the target's attributes).
bool linkOpensItself(const QString &link)
{
    // Access 0 is enough to read attributes. The reparse flag asks for the link instead of its
    // target, and backup semantics allow the handle even if it turns out to be a directory.
    const HANDLE handle = CreateFileW(
        QDir::toNativeSeparators(link).toStdWString().c_str(), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    // Only the link carries the reparse attribute; if the system followed it, the target's
    // attributes appear without it.
    const bool itself = GetFileInformationByHandle(handle, &info)
                        && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    CloseHandle(handle);
    return itself;
}
#endif

} // namespace

void TestPlatform::foreignFileIsRefused_data()
{
    QTest::addColumn<QString>("target"); // what Zelmor.db leads to
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("hard");
    QTest::newRow("symbolic link to the user's file")
        << QStringLiteral("notes.txt") << true << false;
    QTest::newRow("hard link to the user's file") << QStringLiteral("thesis.txt") << true << true;
    QTest::newRow("dangling symbolic link") << QStringLiteral("elsewhere/new.db") << false << false;
}

// Somebody else's file under our name is neither cut nor written, and a
// dangling link creates nothing where it points.
void TestPlatform::foreignFileIsRefused()
{
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QFETCH(bool, hard);
    const QByteArray theirs("the user's own words\n");
    // The dangling link points into this folder, which has to exist: otherwise creating the target
    // would fail for want of a folder and the row would prove nothing.
    QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
    // Written before the link is made, as a hard link needs an existing file.
    if (targetExists)
        writeFile(target, theirs);
    if (!makeLink(target, m_path, hard))
        QSKIP("this system cannot make that link here");
#ifdef Q_OS_WIN
    if (!hard && !linkOpensItself(m_path))
        QSKIP("this system follows a symbolic link even when asked to open the link itself");
#endif

    QVERIFY_THROWS_EXCEPTION(platform::PlatformError,
                             platform::writeExclusive(m_path, platform::loadImage()));
    if (targetExists)
        QCOMPARE(readFile(target), theirs);
    else
        QVERIFY(!QFileInfo::exists(target));
    // The refused name is still there as a link. A hard link cannot be told from a plain file this
    // way, so that row is let through.
    QVERIFY(QFileInfo(m_path).isSymLink() || hard);
}

void TestPlatform::secondWriterFailsWhileClaimIsHeld_data()
{
    QTest::addColumn<bool>("withSqlite");
    QTest::newRow("claim only") << false;
    QTest::newRow("claim and exclusive connection") << true;
}

// One helper holds the file while others try to write it, and after it quits the same write must
// succeed, which shows that the claim was what stood in the way.
void TestPlatform::secondWriterFailsWhileClaimIsHeld()
{
    QFETCH(bool, withSqlite);
    QStringList holdArguments{QStringLiteral("hold"), m_path};
    if (withSqlite)
        holdArguments << QStringLiteral("--sqlite");
    // A process of its own, because on POSIX SQLite's locks belong to a process and are lost when
    // that process closes any descriptor of the file.
    auto first = std::make_unique<Holder>(holdArguments);
    QVERIFY(first->waitUntilHeld());
    const QByteArray image = imageBytes();
    QCOMPARE(readFile(m_path), image);
    // The row count before the second writer comes, to compare with the answer afterwards.
    const QString rows = withSqlite ? first->ask("read") : QString();

    const HelperResult second = runHelper({QStringLiteral("write"), m_path});
    QVERIFY2(second.exitCode == 1, qPrintable(second.output));
    QCOMPARE(readFile(m_path), image); // neither cut nor rewritten

    if (withSqlite) {
        // The failed attempt left the first copy's lock alone: yet another
        // process still cannot change the database, and the first still reads.
        const HelperResult writer = runHelper({QStringLiteral("sqlite-write"), m_path});
        QVERIFY2(writer.exitCode == 1, qPrintable(writer.output));
        // SQLite's message for a busy database. The helper sets a busy timeout of 0, so it comes
        // at once.
        QVERIFY2(writer.output.contains(QLatin1String("locked")), qPrintable(writer.output));
        QCOMPARE(first->ask("read"), rows);
        QCOMPARE(readFile(m_path), image);

        // Disconnecting closes SQLite's descriptor of the file; the claim
        // holds on until it is released itself.
        QCOMPARE(first->ask("disconnect"), QStringLiteral("disconnected"));
        const HelperResult third = runHelper({QStringLiteral("write"), m_path});
        QVERIFY2(third.exitCode == 1, qPrintable(third.output));
        QCOMPARE(readFile(m_path), image);
    }

    // Checks that the holder ended cleanly; the destructor run by the reset below then finds it
    // already stopped.
    QVERIFY(first->quit());
    first.reset();
    const HelperResult after = runHelper({QStringLiteral("write"), m_path});
    QVERIFY2(after.exitCode == 0, qPrintable(after.output));
    QCOMPARE(readFile(m_path), image);
}

#ifdef Q_OS_WIN
void TestPlatform::writeFailsWhileAnotherProgramHoldsTheFile_data()
{
    QTest::addColumn<QString>("sharing");
    // The most lenient opener: it would allow others to write and delete, and the write must fail
    // all the same.
    QTest::newRow("sharing reading, writing and deletion") << QStringLiteral("all");
    QTest::newRow("sharing reading") << QStringLiteral("read");
    QTest::newRow("sharing nothing") << QStringLiteral("none");
}

// A viewer, a backup or a virus scanner has the file open: the write fails,
// and the file keeps its length and content.
void TestPlatform::writeFailsWhileAnotherProgramHoldsTheFile()
{
    QFETCH(QString, sharing);
    // Longer than the image, so that cutting the file to the image's length would show in its
    // size.
    const QByteArray before = imageBytes() + QByteArray("left over past the image");
    writeFile(m_path, before);
    Holder holder({QStringLiteral("open"), m_path, sharing});
    QVERIFY(holder.waitUntilHeld());

    const HelperResult second = runHelper({QStringLiteral("write"), m_path});
    QVERIFY2(second.exitCode == 1, qPrintable(second.output));
    QVERIFY2(second.output.contains(m_path), qPrintable(second.output));
    // Only the size is looked at while the file is held, since the row that shares nothing keeps
    // others from reading it; the content is compared after the holder has quit.
    QCOMPARE(QFileInfo(m_path).size(), qint64(before.size()));

    QVERIFY(holder.quit());
    QCOMPARE(readFile(m_path), before);
    // Once the other program lets go, the write goes through.
    const HelperResult after = runHelper({QStringLiteral("write"), m_path});
    QVERIFY2(after.exitCode == 0, qPrintable(after.output));
    QCOMPARE(readFile(m_path), imageBytes());
}
#endif

// The rows set the rule: links are followed, and whatever they lead to counts unless it is a
// directory or absent. An empty file and a FIFO therefore exist.
void TestPlatform::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("empty file") << QStringLiteral("empty") << true;
    QTest::newRow("absent") << QStringLiteral("absent") << false;
    QTest::newRow("directory") << QStringLiteral("dir") << false;
#ifndef Q_OS_WIN
    QTest::newRow("link to file") << QStringLiteral("link-to-file") << true;
    QTest::newRow("dangling link") << QStringLiteral("link-to-absent") << false;
    QTest::newRow("link to directory") << QStringLiteral("link-to-dir") << false;
    QTest::newRow("link to FIFO") << QStringLiteral("link-to-fifo") << true;
#endif
    QTest::newRow("empty path") << QString() << false;
}

void TestPlatform::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    writeFile(QStringLiteral("file"), "poem");
    writeFile(QStringLiteral("empty"), QByteArray());
    QVERIFY(QDir().mkdir(QStringLiteral("dir")));
#ifndef Q_OS_WIN // QFile::link makes shortcut files there, not links
    // Opening a FIFO for reading waits until a writer appears, so a check that opened the file
    // would hang on this row.
    QVERIFY(::mkfifo("fifo", 0644) == 0);
    QVERIFY(QFile::link(QStringLiteral("file"), QStringLiteral("link-to-file")));
    QVERIFY(QFile::link(QStringLiteral("absent"), QStringLiteral("link-to-absent")));
    QVERIFY(QFile::link(QStringLiteral("dir"), QStringLiteral("link-to-dir")));
    QVERIFY(QFile::link(QStringLiteral("fifo"), QStringLiteral("link-to-fifo")));
#endif

    QCOMPARE(platform::fileExists(name), exists);
    // The same answer is expected for the absolute path; the empty name has none to form.
    if (!name.isEmpty())
        QCOMPARE(platform::fileExists(m_dir->filePath(name)), exists);
}

void TestPlatform::claimRemovesOnlyItsOwnFile_data()
{
    QTest::addColumn<QString>("change"); // what befalls the name while the claim is held
    // Consulted only in the renamed row, where the claim's file lives on at another path; the
    // other rows are judged by what is left under the name.
    QTest::addColumn<bool>("oursGoes");
    QTest::newRow("nothing") << QStringLiteral("none") << true;
    QTest::newRow("removed by the user") << QStringLiteral("removed") << false;
    QTest::newRow("removed, then made again by another") << QStringLiteral("remade") << false;
    QTest::newRow("replaced by the user's own file") << QStringLiteral("replaced") << false;
#ifndef Q_OS_WIN
    // Windows does not rename a folder in which a file is open.
    QTest::newRow("folder renamed, a new one of its name made")
        << QStringLiteral("renamed") << true;
#endif
}

// The removal at exit deletes the file this claim wrote, and only while the
// name still leads to it: whatever is there instead stays, byte for byte.
void TestPlatform::claimRemovesOnlyItsOwnFile()
{
    QFETCH(QString, change);
    QFETCH(bool, oursGoes);
    // A folder inside the working directory, so that one row can rename it without moving the
    // directory the process works in.
    QVERIFY(QDir().mkdir(QStringLiteral("work")));
    const QString path = m_dir->filePath(QStringLiteral("work/Zelmor.db"));
    std::unique_ptr<platform::FileClaim> claim = platform::writeExclusive(path,
                                                                          platform::loadImage());
    const QByteArray theirs("somebody else's file of our name\n");
    bool taken = true; // whether the name could be given to another file
    if (change == QLatin1String("removed") || change == QLatin1String("remade")) {
        QVERIFY(QFile::remove(path));
        if (change == QLatin1String("remade")) {
            QFile file(path);
            // NewOnly fails if the name is still in use, as on Windows when a deleted file stays
            // open; the test is then skipped.
            taken = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                    && file.write(theirs) == theirs.size();
        }
    } else if (change == QLatin1String("replaced")) {
        writeFile(QStringLiteral("mine.txt"), theirs);
        const QString mine = m_dir->filePath(QStringLiteral("mine.txt"));
#ifdef Q_OS_WIN
        taken = MoveFileExW(QDir::toNativeSeparators(mine).toStdWString().c_str(),
                            QDir::toNativeSeparators(path).toStdWString().c_str(),
                            MOVEFILE_REPLACE_EXISTING);
#else
        // Puts the other file under the name in one step; the claimed file loses its name but
        // stays open.
        taken = ::rename(QFile::encodeName(mine).constData(), QFile::encodeName(path).constData())
                == 0;
#endif
    } else if (change == QLatin1String("renamed")) {
        // The claimed file moves along to moved/Zelmor.db while the old path gets a stranger's
        // file. A removal that went by the path alone would delete the wrong one.
        QVERIFY(QDir().rename(QStringLiteral("work"), QStringLiteral("moved")));
        QVERIFY(QDir().mkdir(QStringLiteral("work")));
        writeFile(path, theirs);
    }
    if (!taken)
        QSKIP("this system keeps the name of a file open elsewhere until its last handle closes");

    // Discarded and then released before anything is checked, since Windows may keep a deleted
    // file's name until its last handle closes.
    claim->discard();
    claim.reset();
    if (change == QLatin1String("none") || change == QLatin1String("removed"))
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(readFile(path), theirs);
    if (change == QLatin1String("renamed"))
        QCOMPARE(QFileInfo::exists(QStringLiteral("moved/Zelmor.db")), !oursGoes);
    // Lists the whole folder, so that a stray file left beside the database is noticed too. System
    // adds entries such as broken links and FIFOs.
    QStringList left = QDir(QStringLiteral("work"))
                           .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(left, change == QLatin1String("none") || change == QLatin1String("removed")
                       ? QStringList()
                       : QStringList{QStringLiteral("Zelmor.db")});
}

void TestPlatform::sideFilesGoOnlyWhenAllMayGo_data()
{
    QTest::addColumn<QStringList>("files"); // side files there before the write
    QTest::addColumn<QString>("directory"); // a side name that is a directory
    const QStringList all{QStringLiteral("-journal"), QStringLiteral("-wal"),
                          QStringLiteral("-shm")};
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("all three left over") << all << QString();
    // The directory comes last in the list: deleting one by one without looking ahead would
    // already have removed -journal and -wal. The next row puts it first.
    QTest::newRow("one a directory") << all.mid(0, 2) << QStringLiteral("-shm");
    QTest::newRow("the first a directory") << all.mid(1) << QStringLiteral("-journal");
}

// Side files go once the file is claimed and before it is cut; one that may
// not go fails the write with every side file, and a left-over file of ours,
// as they were.
void TestPlatform::sideFilesGoOnlyWhenAllMayGo()
{
    QFETCH(QStringList, files);
    QFETCH(QString, directory);
    const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                               QStringLiteral("-shm")};
    const QByteArray leftOver("left over by an earlier run");
    writeFile(m_path, leftOver);
    // Each side file holds its own suffix as content, so the comparison at the end also notices
    // files that were swapped or rewritten.
    for (const QString &suffix : files)
        writeFile(m_path + suffix, suffix.toUtf8());
    if (!directory.isEmpty())
        QVERIFY(QDir().mkdir(m_path + directory));

    if (directory.isEmpty()) {
        const auto claim = platform::writeExclusive(m_path, platform::loadImage(), suffixes);
        QCOMPARE(readFile(m_path), imageBytes());
        // All three names are checked, whether or not the row had made a file there.
        for (const QString &suffix : suffixes)
            QVERIFY2(!QFileInfo::exists(m_path + suffix), qPrintable(suffix));
        return;
    }
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError,
                             platform::writeExclusive(m_path, platform::loadImage(), suffixes));
    // The old content is intact, so the failure came before the file was cut.
    QCOMPARE(readFile(m_path), leftOver);
    for (const QString &suffix : files)
        QCOMPARE(readFile(m_path + suffix), suffix.toUtf8());
    QVERIFY(QFileInfo(m_path + directory).isDir());
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
