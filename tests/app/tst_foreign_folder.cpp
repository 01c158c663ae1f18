// The working folder is not ours: whatever it holds (links to the user's own
// files, files and side files of other users, names that are not UTF-8,
// paths longer than SQLite takes, a full disk, a file system that shows one
// owner for everything) and whatever befalls it while the program runs, the
// program either runs normally in exactly that folder or fails step 3 with
// its text, and nothing but its own Zelmor.db (and the user's own left-overs
// beside it) is ever created, cut or removed.

#include "ShellTestSupport.h"

#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <functional>

#include <cstring>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString WriteFailed = QStringLiteral("Hiba történt - 2 !");

// One entry of a folder tree as the system has it: its kind and, for a file
// its bytes, for a link its target.
struct Node
{
    mode_t kind = 0;
    uid_t owner = 0;
    QByteArray content;
    bool operator==(const Node &other) const
    {
        return kind == other.kind && owner == other.owner && content == other.content;
    }
};
using Tree = QMap<QByteArray, Node>;

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    return bytes;
}

// Calls visit(name) for each entry of the open folder `dir` but "." and "..".
template <typename Visit> void forEachEntry(int dir, Visit &&visit)
{
    const int own = ::dup(dir);
    DIR *listing = ::fdopendir(own);
    if (!listing) {
        ::close(own);
        return;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            visit(name);
    }
    ::closedir(listing);
}

// Walks by descriptors, name by name, so neither bytes that are not UTF-8
// nor paths past PATH_MAX get in the way.
void walk(int dir, const QByteArray &prefix, Tree &tree)
{
    forEachEntry(dir, [&](const QByteArray &name) {
        struct stat info;
        if (::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        Node node{info.st_mode & S_IFMT, info.st_uid, {}};
        const QByteArray path = prefix + name;
        if (S_ISLNK(info.st_mode)) {
            QByteArray target(4096, '\0');
            const ssize_t length = ::readlinkat(dir, name.constData(), target.data(),
                                                target.size());
            node.content = target.left(length < 0 ? 0 : length);
        } else if (S_ISREG(info.st_mode)) {
            const int fd = ::openat(dir, name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                node.content = readAll(fd);
                ::close(fd);
            }
        } else if (S_ISDIR(info.st_mode)) {
            const int sub = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0) {
                walk(sub, path + '/', tree);
                ::close(sub);
            }
        }
        tree.insert(path, node);
    });
}

Tree snapshot(const QByteArray &root)
{
    Tree tree;
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        walk(fd, QByteArray(), tree);
        ::close(fd);
    }
    return tree;
}

QString describe(const Tree &before, const Tree &after)
{
    QStringList changes;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            changes << QStringLiteral("removed ")
                           + QString::fromLatin1(it.key().toPercentEncoding("/"));
        else if (!(after.value(it.key()) == it.value()))
            changes << QStringLiteral("changed ")
                           + QString::fromLatin1(it.key().toPercentEncoding("/"));
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            changes << QStringLiteral("created ")
                           + QString::fromLatin1(it.key().toPercentEncoding("/"));
    }
    return changes.join(QStringLiteral(", "));
}

void writeAt(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
}

// Goes down from `root` by folders of `step` bytes' names until the working
// directory's path is `length` bytes long (the last name takes the rest);
// mkdir and chdir one name at a time, so the length may pass PATH_MAX.
bool deepFolder(const QByteArray &root, int length, int step = 200)
{
    if (::chdir(root.constData()) != 0)
        return false;
    qsizetype reached = root.size();
    while (reached < length) {
        const qsizetype left = length - reached - 1; // the separator
        const QByteArray name(left > step + 1 ? step : left, 'd');
        if (::mkdir(name.constData(), 0755) != 0 || ::chdir(name.constData()) != 0)
            return false;
        reached += 1 + name.size();
    }
    return true;
}

// Empties a folder by descriptors: QDir would decode the names (and so
// remove "a\uFFFD" for "a\xff") and cannot reach past PATH_MAX.
void removeContents(int dir)
{
    forEachEntry(dir, [&](const QByteArray &name) {
        struct stat info;
        if (::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(info.st_mode)) {
            const int sub = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0) {
                removeContents(sub);
                ::close(sub);
            }
            ::unlinkat(dir, name.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dir, name.constData(), 0);
        }
    });
}

// What a row mounted (a small tmpfs, a FUSE file system), taken down after
// the row, the last first.
QByteArrayList mounted;

void unmountAll()
{
    while (!mounted.isEmpty()) {
        const QByteArray point = mounted.takeLast();
        if (::umount2(point.constData(), MNT_DETACH) != 0)
            QProcess::execute(QStringLiteral("fusermount"),
                              {QStringLiteral("-u"), QFile::decodeName(point)});
    }
}

// Arranges the rows's folder below `root` and leaves the process in the
// working directory the program is to start in. Returns false when this
// machine cannot arrange it (the reason in `why`).
using Arrange = std::function<bool(const QByteArray &root, QString &why)>;

bool intoFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0755) == 0 && ::chdir(path.constData()) == 0;
}

bool asRoot(QString &why)
{
    if (::geteuid() == 0)
        return true;
    why = QStringLiteral("needs root to plant an entry as another user");
    return false;
}

constexpr uid_t Nobody = 65534;

// `root`/shared, with the given mode, holding `name` as another user's file.
bool sharedWithForeign(const QByteArray &root, mode_t mode, const QByteArray &name, QString &why)
{
    if (!asRoot(why))
        return false;
    const QByteArray shared = root + "/shared";
    if (::mkdir(shared.constData(), 0755) != 0 || ::chmod(shared.constData(), mode) != 0)
        return false;
    writeAt(shared + '/' + name, "another user's " + name + '\n');
    return ::chown((shared + '/' + name).constData(), Nobody, Nobody) == 0
           && ::chdir(shared.constData()) == 0;
}

// `root`/share: `root`/disk through bindfs, which shows owners as `options`
// say.
bool bindfsShare(const QByteArray &root, const QStringList &options, QString &why)
{
    const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
    if (bindfs.isEmpty()) {
        why = QStringLiteral("bindfs is not installed (scripts/install-deps test)");
        return false;
    }
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
        why = QStringLiteral("FUSE cannot be used here: /dev/fuse: ")
              + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    ::close(fuse);
    const QByteArray disk = root + "/disk";
    const QByteArray share = root + "/share";
    struct stat made;
    if (::stat(disk.constData(), &made) != 0 && ::mkdir(disk.constData(), 0777) != 0)
        return false;
    if (::chmod(disk.constData(), 0777) != 0 || ::mkdir(share.constData(), 0755) != 0)
        return false;
    QProcess mount;
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start(bindfs, QStringList(options)
                            << QFile::decodeName(disk) << QFile::decodeName(share));
    if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit
        || mount.exitCode() != 0) {
        why = QStringLiteral("bindfs cannot mount here: ")
              + QString::fromLocal8Bit(mount.readAll()).trimmed();
        return false;
    }
    mounted << share;
    return ::chdir(share.constData()) == 0;
}

// A file system that shows every entry as nobody's, whoever made it (as FAT
// or NTFS mounted with umask=000, NFS with all_squash, CIFS without uid= do).
bool oneOwnerShare(const QByteArray &root, QString &why)
{
    if (!bindfsShare(root,
                     {QStringLiteral("--force-user=%1").arg(Nobody),
                      QStringLiteral("--force-group=%1").arg(Nobody)},
                     why))
        return false;
    struct stat shown;
    if (::stat(".", &shown) != 0 || shown.st_uid != Nobody) {
        why = QStringLiteral("the share does not show nobody as its owner");
        return false;
    }
    return true;
}

// A copy of the platform's write in a process of its own (platform_helper),
// driven line by line.
class Helper
{
public:
    explicit Helper(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(PLATFORM_HELPER), arguments);
    }
    ~Helper() { finish(); }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    // The next line it prints; empty when it prints none in time.
    QString answer()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QString();
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    QString ask(const QByteArray &line)
    {
        m_process.write(line + '\n');
        return answer();
    }

    // Its exit code once its input is closed (-1: killed or hung), and
    // what it printed meanwhile.
    int finish(QString *output = nullptr)
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(30000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
        if (output)
            *output = QString::fromLocal8Bit(m_process.readAll()).trimmed();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

// Runs the program in the working directory that `arrange` left, to a
// confirmed exit or to the failure box `failure`, and compares the whole
// tree below `root` before and after: owners, kinds and bytes. `gone` are
// the entries a normal run removes (the user's own left-overs); with
// `sizeLimit` the start runs under that file-size limit (ulimit -f).
void startAndExit(const Arrange &arrange, const QString &failure, const QByteArrayList &gone = {},
                  rlim_t sizeLimit = RLIM_INFINITY);

} // namespace

Q_DECLARE_METATYPE(Arrange)

class ForeignFolderTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void whateverTheFolderHolds_data();
    void whateverTheFolderHolds();
    void oneOwnerFileSystem_data();
    void oneOwnerFileSystem();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void whileTheProgramRuns_data();
    void whileTheProgramRuns();
    void lateClaimOnARemovedFile_data();
    void lateClaimOnARemovedFile();
};

void ForeignFolderTest::whateverTheFolderHolds_data()
{
    QTest::addColumn<Arrange>("arrange");
    QTest::addColumn<QString>("failure"); // empty: a normal run and a confirmed exit

    QTest::newRow("Zelmor.db a symbolic link to the user's file")
        << Arrange([](const QByteArray &root, QString &) {
               writeAt(root + "/notes.txt", "the user's notes\n");
               return ::symlink("notes.txt", (root + "/Zelmor.db").constData()) == 0
                      && ::chdir(root.constData()) == 0;
           })
        << WriteFailed;
    QTest::newRow("Zelmor.db a hard link to the user's file") << Arrange([](const QByteArray &root,
                                                                            QString &) {
        writeAt(root + "/thesis.txt", "chapter one\n");
        return ::link((root + "/thesis.txt").constData(), (root + "/Zelmor.db").constData()) == 0
               && ::chdir(root.constData()) == 0;
    }) << WriteFailed;
    QTest::newRow("a dangling link to a file yet to be made")
        << Arrange([](const QByteArray &root, QString &) {
               return ::mkdir((root + "/elsewhere").constData(), 0755) == 0
                      && ::symlink("elsewhere/new.db", (root + "/Zelmor.db").constData()) == 0
                      && ::chdir(root.constData()) == 0;
           })
        << WriteFailed;
    // The kernel's protected_symlinks would stop some of these; the program
    // must not rely on it being on.
    QTest::newRow("a link planted by another user in a shared sticky folder") << Arrange(
        [](const QByteArray &root, QString &why) {
            if (!asRoot(why))
                return false;
            writeAt(root + "/victim.txt", "the victim's own file\n");
            const QByteArray shared = root + "/shared";
            return ::mkdir(shared.constData(), 0755) == 0 && ::chmod(shared.constData(), 01777) == 0
                   && ::symlink("../victim.txt", (shared + "/Zelmor.db").constData()) == 0
                   && ::lchown((shared + "/Zelmor.db").constData(), Nobody, Nobody) == 0
                   && ::chdir(shared.constData()) == 0;
        }) << WriteFailed;
    QTest::newRow("a file of another user in a shared sticky folder") << Arrange(
        [](const QByteArray &root, QString &why) {
            if (!asRoot(why))
                return false;
            const QByteArray shared = root + "/shared";
            if (::mkdir(shared.constData(), 0755) != 0 || ::chmod(shared.constData(), 01777) != 0)
                return false;
            writeAt(shared + "/Zelmor.db", "another user's data\n");
            return ::chown((shared + "/Zelmor.db").constData(), Nobody, Nobody) == 0
                   && ::chdir(shared.constData()) == 0;
        }) << WriteFailed;

    // A sticky folder keeps users' entries apart by their owners, even where
    // the folder is the planter's own and shows the planted file's owner.
    QTest::newRow("a file planted in the planter's own sticky folder")
        << Arrange([](const QByteArray &root, QString &why) {
               if (!sharedWithForeign(root, 01777, "Zelmor.db", why))
                   return false;
               return ::chown((root + "/shared").constData(), Nobody, Nobody) == 0;
           })
        << WriteFailed;
    // Another user's side file is theirs: it stays, and so does everything
    // else, the user's own left-over Zelmor.db beside it uncut.
    for (const char *side : {"Zelmor.db-journal", "Zelmor.db-wal", "Zelmor.db-shm"}) {
        QTest::addRow("another user's %s in a group-shared folder", side)
            << Arrange([side](const QByteArray &root, QString &why) {
                   return sharedWithForeign(root, 02775, side, why);
               })
            << WriteFailed;
    }
    QTest::newRow("another user's journal in a shared sticky folder")
        << Arrange([](const QByteArray &root, QString &why) {
               return sharedWithForeign(root, 01777, "Zelmor.db-journal", why);
           })
        << WriteFailed;
    QTest::newRow("another user's WAL beside the user's own left-over")
        << Arrange([](const QByteArray &root, QString &why) {
               if (!sharedWithForeign(root, 02775, "Zelmor.db-wal", why))
                   return false;
               writeAt("Zelmor.db", "left over by an earlier run\n");
               return true;
           })
        << WriteFailed;

    // Files the user makes show another owner than the user, and than the
    // folder's (as NFS shows root's under root_squash): what this start
    // made is ours all the same.
    QTest::newRow("a file system that shows the user's new files as nobody's")
        << Arrange([](const QByteArray &root, QString &why) {
               if (!asRoot(why))
                   return false;
               const QByteArray disk = root + "/disk";
               return ::mkdir(disk.constData(), 0777) == 0
                      && ::chown(disk.constData(), 1234, 1234) == 0
                      && bindfsShare(
                          root, {QStringLiteral("--map=%1/%2").arg(::geteuid()).arg(Nobody)}, why);
           })
        << QString();

    // "a\xff" and its lossy decoding "a\uFFFD" side by side; the latter holds
    // a file of the user's that happens to have our name.
    QTest::newRow("a folder name that is not UTF-8, beside its lossy twin")
        << Arrange([](const QByteArray &root, QString &) {
               const QByteArray twin = root + "/a\xef\xbf\xbd";
               if (::mkdir(twin.constData(), 0755) != 0)
                   return false;
               writeAt(twin + "/Zelmor.db", "not ours\n");
               return intoFolder(root + "/a\xff");
           })
        << QString();
    QTest::newRow("a working directory longer than SQLite's 512 bytes")
        << Arrange([](const QByteArray &root, QString &) { return deepFolder(root, 700); })
        << QString();
    // PATH_MAX counts the terminating NUL: 4,095 bytes is the longest path
    // the system takes in one call.
    QTest::newRow("a working directory at the system's limit")
        << Arrange([](const QByteArray &root, QString &) { return deepFolder(root, 4095); })
        << QString();
    QTest::newRow("a working directory past the system's limit")
        << Arrange([](const QByteArray &root, QString &) { return deepFolder(root, 4300); })
        << WriteFailed;

    // The image does not fit: the write fails part-way, and the partial copy
    // would keep the disk full.
    QTest::newRow("a full disk") << Arrange([](const QByteArray &root, QString &why) {
        const QByteArray disk = root + "/disk";
        if (::mkdir(disk.constData(), 0755) != 0)
            return false;
        if (::mount("zelmor-test", disk.constData(), "tmpfs", 0, "size=1m") != 0) {
            why = QStringLiteral("cannot mount a small tmpfs here: ")
                  + QString::fromLocal8Bit(strerror(errno));
            return false;
        }
        mounted << disk;
        return ::chdir(disk.constData()) == 0;
    }) << WriteFailed;
}

void ForeignFolderTest::whateverTheFolderHolds()
{
    QFETCH(Arrange, arrange);
    QFETCH(QString, failure);
    startAndExit(arrange, failure);
}

void ForeignFolderTest::oneOwnerFileSystem_data()
{
    QTest::addColumn<QByteArrayList>("leftOvers"); // the user's, there before the start
    QTest::newRow("nothing there") << QByteArrayList();
    QTest::newRow("a left-over Zelmor.db and its journal")
        << QByteArrayList{"Zelmor.db", "Zelmor.db-journal"};
    QTest::newRow("a left-over WAL and shared memory")
        << QByteArrayList{"Zelmor.db-wal", "Zelmor.db-shm"};
}

// Every entry shows one owner that is not the user: the file this start
// makes is the user's all the same, and so are the user's own left-overs,
// which the start replaces and removes.
void ForeignFolderTest::oneOwnerFileSystem()
{
    QFETCH(QByteArrayList, leftOvers);
    QByteArrayList gone;
    for (const QByteArray &name : leftOvers)
        gone << "disk/" + name << "share/" + name;
    startAndExit(
        [&](const QByteArray &root, QString &why) {
            if (!oneOwnerShare(root, why))
                return false;
            for (const QByteArray &name : leftOvers)
                writeAt(name, "left over by an earlier run\n");
            return true;
        },
        QString(), gone);
}

void ForeignFolderTest::fileSizeLimit_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::newRow("no byte") << qint64(0);
    QTest::newRow("one byte short of the image") << qint64(embeddedCollection().size() - 1);
}

// The limit fails the write like a full disk, with the box, rather than
// killing the program, and the partial file goes.
void ForeignFolderTest::fileSizeLimit()
{
    QFETCH(qint64, limit);
    startAndExit([](const QByteArray &root, QString &) { return ::chdir(root.constData()) == 0; },
                 WriteFailed, {}, rlim_t(limit));
}

namespace {

// What befalls the working folder of a running copy, in `root`/work; may
// leave a helper running, which stays until the row is done.
using Change = std::function<bool(const QByteArray &root, std::unique_ptr<Helper> &helper)>;

} // namespace

Q_DECLARE_METATYPE(Change)

void ForeignFolderTest::whileTheProgramRuns_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArrayList>("gone"); // what the exit removes after the change
    QTest::newRow("the folder renamed, a new one of its name holding the user's Zelmor.db")
        << Change([](const QByteArray &root, std::unique_ptr<Helper> &) {
               if (::rename((root + "/work").constData(), (root + "/moved").constData()) != 0
                   || ::mkdir((root + "/work").constData(), 0755) != 0)
                   return false;
               writeAt(root + "/work/Zelmor.db", "the user's own file\n");
               return true;
           })
        << QByteArrayList{"moved/Zelmor.db"};
    QTest::newRow("the file removed and made again by a second copy")
        << Change([](const QByteArray &root, std::unique_ptr<Helper> &helper) {
               const QByteArray path = root + "/work/Zelmor.db";
               if (::unlink(path.constData()) != 0)
                   return false;
               helper = std::make_unique<Helper>(
                   QStringList{QStringLiteral("hold"), QFile::decodeName(path)});
               return helper->answer() == QLatin1String("held");
           })
        << QByteArrayList();
    QTest::newRow("the name given to the user's own file") << Change([](const QByteArray &root,
                                                                        std::unique_ptr<Helper> &) {
        writeAt(root + "/mine.txt", "the user's own file\n");
        return ::rename((root + "/mine.txt").constData(), (root + "/work/Zelmor.db").constData())
               == 0;
    }) << QByteArrayList();
}

// The confirmed exit removes the file this copy wrote, wherever its folder
// went, and nothing that the name has come to lead to since.
void ForeignFolderTest::whileTheProgramRuns()
{
    QFETCH(Change, change);
    QFETCH(QByteArrayList, gone);
    WorkFolder dir;
    const QByteArray root = QFile::encodeName(dir.path());
    std::unique_ptr<Helper> helper;
    const auto tidy = qScopeGuard([&] {
        helper.reset();
        if (::chdir(root.constData()) != 0)
            return;
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeContents(fd);
        ::close(fd);
    });
    QVERIFY(intoFolder(root + "/work"));

    BoxRecorder boxes;
    {
        TForm1 form1{boxes};
        form1.show();
        QVERIFY2(form1.startedUp(), qPrintable(boxes.failures.join(QLatin1Char(';'))));
        QVERIFY(change(root, helper));
        Tree expected = snapshot(root);
        for (const QByteArray &name : gone)
            QVERIFY2(expected.remove(name) == 1, name.constData());
        QVERIFY(form1.close());
        const Tree after = snapshot(root);
        QVERIFY2(after == expected, qPrintable(describe(expected, after)));
    }
    QVERIFY(boxes.failures.isEmpty());
    QVERIFY(boxes.reports.isEmpty());
    if (helper)
        QCOMPARE(helper->finish(), 0);
}

void ForeignFolderTest::lateClaimOnARemovedFile_data()
{
    QTest::addColumn<bool>("thirdCopy");
    QTest::newRow("a third copy has written a new file") << true;
    QTest::newRow("nothing there since") << false;
}

// A copy opens the file, then stalls before its claim; meanwhile the copy
// that held it exits (removing it) and, in one row, a third copy starts. The
// late claim succeeds on a file that no name leads to any more: the late
// copy gives up as a second copy does and leaves the folder as it is.
void ForeignFolderTest::lateClaimOnARemovedFile()
{
    QFETCH(bool, thirdCopy);
    WorkFolder dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QString path = dir.path() + QStringLiteral("/Zelmor.db");

    auto first = std::make_unique<Helper>(QStringList{QStringLiteral("hold"), path});
    QCOMPARE(first->answer(), QStringLiteral("held"));
    Helper late({QStringLiteral("--pause-before-claim"), QStringLiteral("write"), path});
    QCOMPARE(late.answer(), QStringLiteral("opened"));
    QCOMPARE(first->ask("remove"), QStringLiteral("removed"));
    QCOMPARE(first->finish(), 0);
    std::unique_ptr<Helper> third;
    if (thirdCopy) {
        third = std::make_unique<Helper>(QStringList{QStringLiteral("hold"), path});
        QCOMPARE(third->answer(), QStringLiteral("held"));
    }
    const Tree before = snapshot(root);
    QCOMPARE(before.contains("Zelmor.db"), thirdCopy);

    QString output;
    QCOMPARE(late.finish(&output), 1); // "go", then its input ends
    QVERIFY2(output.contains(QLatin1String("Cannot claim")), qPrintable(output));
    const Tree after = snapshot(root);
    QVERIFY2(after == before, qPrintable(describe(before, after)));
    if (third)
        QCOMPARE(third->finish(), 0);
}

namespace {

void startAndExit(const Arrange &arrange, const QString &failure, const QByteArrayList &gone,
                  rlim_t sizeLimit)
{
    WorkFolder dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto tidy = qScopeGuard([&] {
        if (::chdir(root.constData()) != 0)
            return;
        unmountAll();
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeContents(fd);
        ::close(fd);
    });
    QString why;
    if (!arrange(root, why)) {
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QFAIL(qPrintable(QStringLiteral("cannot arrange the folder: ")
                         + QString::fromLocal8Bit(strerror(errno))));
    }
    Tree expected = snapshot(root);
    for (const QByteArray &name : gone)
        QVERIFY2(expected.remove(name) == 1, name.constData());

    BoxRecorder boxes;
    {
        TForm1 form1{boxes};
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        {
            rlimit capped = saved;
            capped.rlim_cur = sizeLimit;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &capped) == 0);
            const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_FSIZE, &saved); });
            form1.show();
        }
        if (failure.isEmpty()) {
            QVERIFY2(boxes.failures.isEmpty(), qPrintable(boxes.failures.join(QLatin1Char(';'))));
            QVERIFY(form1.startedUp());
            form1.makeHiddenParts();
            QCOMPARE(form1.Label12->text(), QStringLiteral("406"));
            // In the working directory itself, whatever its name or length.
            const int fd = ::open("Zelmor.db", O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            const QByteArray written = readAll(fd);
            ::close(fd);
            QVERIFY(written == embeddedCollection());
            QVERIFY(form1.close());
        } else {
            QCOMPARE(boxes.failures, QStringList{failure});
            QVERIFY(!form1.startedUp());
        }
    }
    QVERIFY(boxes.reports.isEmpty());
    // Nothing outside our file was created, cut or removed, and our file
    // went with the exit or was never made.
    const Tree after = snapshot(root);
    QVERIFY2(after == expected, qPrintable(describe(expected, after)));
}

} // namespace

ZELMOR_SHELL_TEST_MAIN(ForeignFolderTest)
#include "tst_foreign_folder.moc"
