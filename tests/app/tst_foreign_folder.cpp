// The working folder is not ours: whatever it holds (links to the user's own
// files, files of other users, names that are not UTF-8, paths longer than
// SQLite takes, a full disk), the program either runs normally in exactly
// that folder or fails step 3 with its text, and nothing but its own
// Zelmor.db is ever created, cut or removed.

#include "ShellTestSupport.h"

#include <QMap>
#include <QScopeGuard>

#include <functional>

#include <cstring>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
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

// A tmpfs that a row mounted, taken down after the row.
QByteArray mountedTmpfs;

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
        mountedTmpfs = disk;
        return ::chdir(disk.constData()) == 0;
    }) << WriteFailed;
}

void ForeignFolderTest::whateverTheFolderHolds()
{
    QFETCH(Arrange, arrange);
    QFETCH(QString, failure);

    WorkFolder dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto tidy = qScopeGuard([&] {
        if (::chdir(root.constData()) != 0)
            return;
        if (!mountedTmpfs.isEmpty())
            ::umount(std::exchange(mountedTmpfs, QByteArray()).constData());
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
    const Tree before = snapshot(root);

    BoxRecorder boxes;
    {
        TForm1 form1{boxes};
        form1.show();
        if (failure.isEmpty()) {
            QVERIFY2(boxes.failures.isEmpty(), qPrintable(boxes.failures.join(QLatin1Char(';'))));
            QVERIFY(form1.startedUp());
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
    QVERIFY2(after == before, qPrintable(describe(before, after)));
}

ZELMOR_SHELL_TEST_MAIN(ForeignFolderTest)
#include "tst_foreign_folder.moc"
