// POSIX implementation of the platform layer.

#include "PathText.h"
#include "Platform.h"
#include "UniqueFd.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Defined by the generated EmbeddedImage.S: the collection's bytes and their
// count, worked out by the assembler. The count is read instead of
// subtracting the two addresses, which the compiler would be free to treat
// as pointers into different objects.
extern "C" {
extern const unsigned char zelmor_image_begin[];
extern const std::uint64_t zelmor_image_size;
}

namespace platform {
namespace {

// The error carries the system's own text for errno.
[[noreturn]] void fail(const QString &what, int err)
{
    const std::string reason = std::generic_category().message(err);
    throw PlatformError(
        QStringLiteral("%1: %2").arg(what, QString::fromStdString(reason)).toStdString());
}

[[noreturn]] void fail(const QString &what, const QString &path, int err)
{
    fail(what + QLatin1Char(' ') + path, err);
}

[[noreturn]] void refuse(const QString &path, const char *why)
{
    throw PlatformError(
        QStringLiteral("Cannot write %1: %2").arg(path, QLatin1String(why)).toStdString());
}

// A path taken apart into its folder, held open, and its last component.
// Every operation goes through the folder's descriptor (openat, fstatat,
// unlinkat): the name the kernel is given is then never longer than the
// folder's own path, which the system reported and so can take, whereas
// folder, separator and file name together may pass PATH_MAX. The bytes are
// the path's own (PathText.h), never a lossy decoding.
struct Entry
{
    UniqueFd folder; // none: the working directory
    QByteArray leaf;

    int dir() const { return folder ? folder.get() : AT_FDCWD; }
};

// False with errno set when the folder cannot be opened.
bool openEntry(const QString &path, Entry &entry)
{
    const QByteArray bytes = pathtext::toBytes(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    entry.leaf = bytes.mid(slash + 1);
    if (slash < 0)
        return true;
    const QByteArray folder = slash == 0 ? QByteArray("/") : bytes.left(slash);
#ifdef O_PATH
    constexpr int lookupOnly = O_PATH; // needs no read permission on the folder
#else
    constexpr int lookupOnly = O_RDONLY;
#endif
    entry.folder.reset(::open(folder.constData(), lookupOnly | O_DIRECTORY | O_CLOEXEC));
    return static_cast<bool>(entry.folder);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the entry only while its name still leads to the open file `fd`:
// what another process has put in its place since (another copy's file, the
// user's own), or what the name leads to after the folder was renamed and
// made again, is not ours to delete. Looked up through the folder's
// descriptor, which follows the folder wherever it is renamed to.
void removeWhileOurs(const Entry &entry, int fd)
{
    struct stat mine;
    struct stat named;
    if (::fstat(fd, &mine) == 0
        && ::fstatat(entry.dir(), entry.leaf.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(mine, named))
        ::unlinkat(entry.dir(), entry.leaf.constData(), 0);
}

// Whether an entry of the folder that this start did not make is the user's.
// Where the file system shows owners, it is when the user owns it. Some show
// one owner for everything (FAT or NTFS mounted with umask=000, NFS with
// all_squash, CIFS without uid=, bindfs --force-user), and there the user's
// own left-over shows that owner too: such an entry counts as the user's when
// it shows the same owner as its folder, that owner is not the user, and the
// user may write both. Never in a sticky folder: there the system keeps each
// user's entries apart by their owners, so ownership means something, and a
// file that another user planted in a shared sticky folder (the folder being
// theirs or not) stays theirs.
bool usersOwn(int dir, const struct stat &found, bool writable)
{
    if (found.st_uid == ::geteuid())
        return true;
    struct stat folder;
    if (::fstatat(dir, ".", &folder, 0) != 0)
        return false;
    return (folder.st_mode & S_ISVTX) == 0 && folder.st_uid == found.st_uid && writable
           && ::faccessat(dir, ".", W_OK, AT_EACCESS) == 0;
}

// A side file of the database (its journal, WAL or shared memory) in the
// folder `dir`: absent, or the user's own by the rule above and not a
// directory; anything else fails the write before anything is removed or cut.
void checkCompanion(int dir, const QByteArray &leaf, const QString &path)
{
    struct stat found;
    if (::fstatat(dir, leaf.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        fail(QStringLiteral("Cannot examine"), path, errno);
    }
    if (S_ISDIR(found.st_mode))
        refuse(path, "it is a directory");
    // A link has no permissions of its own; removing it needs the folder's.
    const bool writable = S_ISLNK(found.st_mode)
                          || ::faccessat(dir, leaf.constData(), W_OK, AT_EACCESS) == 0;
    if (!usersOwn(dir, found, writable))
        refuse(path, "it belongs to another user");
}

// Ignores a signal while it lives, then restores what was there.
class SignalIgnored
{
public:
    explicit SignalIgnored(int signal) : m_signal(signal)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = ::sigaction(m_signal, &ignore, &m_previous) == 0;
    }
    ~SignalIgnored()
    {
        if (m_saved)
            ::sigaction(m_signal, &m_previous, nullptr);
    }
    SignalIgnored(const SignalIgnored &) = delete;
    SignalIgnored &operator=(const SignalIgnored &) = delete;

private:
    int m_signal;
    struct sigaction m_previous = {};
    bool m_saved = false;
};

// The descriptor is the claim: the flock belongs to its open file, so it
// lasts exactly as long as the descriptor and no other descriptor of the
// file can take it away. It keeps the folder too, to find the file again.
class FlockClaim final : public FileClaim
{
public:
    FlockClaim(Entry entry, UniqueFd fd) : m_entry(std::move(entry)), m_fd(std::move(fd)) {}

    void discard() override { removeWhileOurs(m_entry, m_fd.get()); }

    int fd() const { return m_fd.get(); }
    const Entry &entry() const { return m_entry; }

private:
    Entry m_entry;
    UniqueFd m_fd;
};

bool existsAt(const Entry &entry)
{
    const char *leaf = entry.leaf.constData();
    struct stat found;
    if (::fstatat(entry.dir(), leaf, &found, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(found.st_mode))
        return false;
    if (!S_ISLNK(found.st_mode))
        return true;

    struct stat target;
    if (::fstatat(entry.dir(), leaf, &target, 0) != 0 || S_ISDIR(target.st_mode))
        return false;
    // O_NONBLOCK so that a link to a FIFO answers instead of waiting for a
    // writer. Opening (and closing) the target is harmless here because this
    // is never asked while a connection holds the file.
    const UniqueFd fd(::openat(entry.dir(), leaf, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return static_cast<bool>(fd);
}

} // namespace

ImageView loadImage()
{
    if (zelmor_image_size == 0)
        throw PlatformError("The executable carries no poem database image");
    return ImageView{zelmor_image_begin, static_cast<std::size_t>(zelmor_image_size)};
}

QString currentDirectory()
{
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            fail(QStringLiteral("Cannot read the working directory"), errno);
        buffer.resize(buffer.size() * 2);
    }
    QByteArray dir(buffer.data());
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return pathtext::fromBytes(dir);
}

QString separator()
{
    return QStringLiteral("/");
}

std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image,
                                          const QStringList &companions)
{
    Entry entry;
    if (!openEntry(path, entry))
        fail(QStringLiteral("Cannot open"), path, errno);
    const char *leaf = entry.leaf.constData();

    // No O_TRUNC: a file that another copy holds must not be cut before we
    // know that we may have it. O_NOFOLLOW: a symbolic link of that name,
    // dangling or not, leads to somebody else's file; it is refused, and
    // nothing is created at its target. An existing file is opened first and
    // only an absent one made, with O_EXCL, so that we know whether this
    // start made it: a file we made is ours whatever owner the file system
    // shows, and goes again when the start does not go on with it.
    constexpr int access = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    UniqueFd fd;
    bool created = false;
    for (int attempt = 0; attempt < 8 && !fd; ++attempt) {
        fd.reset(::openat(entry.dir(), leaf, access));
        if (fd || errno != ENOENT)
            break;
        fd.reset(::openat(entry.dir(), leaf, access | O_CREAT | O_EXCL, 0644));
        created = static_cast<bool>(fd);
        if (!fd && errno != EEXIST) // EEXIST: made by another in between
            break;
    }
    if (!fd) {
        if (errno == ELOOP)
            refuse(path, "it is a symbolic link");
        fail(QStringLiteral("Cannot open"), path, errno);
    }

    // flock rather than fcntl record locks: record locks of a process vanish
    // when any of its descriptors of the file is closed (SQLite's included)
    // and never conflict within one process. An open-file-description lock
    // would conflict with SQLite's own record locks in this very process.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // Held: another copy has claimed the file, ours or not, and it is
        // theirs now. Any other failure leaves nobody holding what we made.
        if (created && err != EWOULDBLOCK)
            removeWhileOurs(entry, fd.get());
        fail(QStringLiteral("Cannot claim"), path, err);
    }
    auto claim = std::make_unique<FlockClaim>(std::move(entry), std::move(fd));
    const int file = claim->fd();
    const int dir = claim->entry().dir();

    // Until the cut, a file that was there stays as it was; one this start
    // made goes. From the cut on the file is ours either way: a write that
    // fails takes it away again rather than leave a partial copy (on a full
    // disk, one that keeps the disk full).
    bool cut = false;
    auto giveUp = [&](auto &&report) {
        const int err = errno;
        if (created || cut)
            claim->discard();
        errno = err;
        report();
    };

    // What is claimed must be a file that only we can mean: a hard link, or
    // a file of another user (planted in a shared folder), is somebody
    // else's data under our name, and cutting it would destroy that. It must
    // also still be the file of that name: a copy that opened the file just
    // before its holder removed it at exit, and claims it only after a third
    // copy has written a new one there, holds a file that nobody can open by
    // name any more (SQLite would open the third copy's), and gives up as a
    // second copy does.
    struct stat opened;
    struct stat named;
    if (::fstat(file, &opened) != 0)
        giveUp([&] { fail(QStringLiteral("Cannot examine"), path, errno); });
    if (!S_ISREG(opened.st_mode))
        giveUp([&] { refuse(path, "it is not a regular file"); });
    if (opened.st_nlink == 0
        || ::fstatat(dir, claim->entry().leaf.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(opened, named)) {
        giveUp([&] {
            throw PlatformError(
                QStringLiteral("Cannot claim %1: the file was removed or replaced meanwhile")
                    .arg(path)
                    .toStdString());
        });
    }
    if (opened.st_nlink != 1)
        giveUp([&] { refuse(path, "the file has other names (hard links)"); });
    // Opened for writing, so the user may write it.
    if (!created && !usersOwn(dir, opened, true))
        giveUp([&] { refuse(path, "the file belongs to another user"); });

    // Side files by the same rule, all looked at before any goes: a refusal
    // leaves every one of them, and the file, as they were.
    std::vector<std::pair<QByteArray, QString>> sides;
    for (const QString &suffix : companions)
        sides.emplace_back(claim->entry().leaf + pathtext::toBytes(suffix), path + suffix);
    try {
        for (const auto &[sideLeaf, sidePath] : sides)
            checkCompanion(dir, sideLeaf, sidePath);
    } catch (...) {
        if (created)
            claim->discard();
        throw;
    }
    for (const auto &[sideLeaf, sidePath] : sides) {
        const auto &side = sidePath; // C++17 lambdas cannot capture a structured binding
        if (::unlinkat(dir, sideLeaf.constData(), 0) != 0 && errno != ENOENT)
            giveUp([&] { fail(QStringLiteral("Cannot remove"), side, errno); });
    }

    cut = true;
    if (::ftruncate(file, 0) != 0)
        giveUp([&] { fail(QStringLiteral("Cannot truncate"), path, errno); });

    // A file-size limit (ulimit -f) would kill the process at the write with
    // SIGXFSZ; ignored, the limit fails the write (EFBIG, or a short count)
    // like a full disk.
    ssize_t written;
    {
        const SignalIgnored noSizeSignal(SIGXFSZ);
        do
            written = ::write(file, image.data, image.size);
        while (written < 0 && errno == EINTR);
    }
    if (written < 0)
        giveUp([&] { fail(QStringLiteral("Cannot write"), path, errno); });
    if (static_cast<std::size_t>(written) != image.size) {
        giveUp([&] {
            throw PlatformError(QStringLiteral("Cannot write %1: %2 of %3 bytes written")
                                    .arg(path)
                                    .arg(written)
                                    .arg(image.size)
                                    .toStdString());
        });
    }
    return claim;
}

bool fileExists(const QString &path)
{
    Entry entry;
    return openEntry(path, entry) && existsAt(entry);
}

QColor hyperlinkColour()
{
    return QColor(); // no system colour of its own: the palette's link colour
}

QColor menuHighlightColour()
{
    return QColor(); // the palette's highlight
}

bool highContrastOn()
{
    return false; // the desktop's own settings tell it (DesktopContrast)
}

void openUrl(const QString &target)
{
    QDesktopServices::openUrl(QUrl(target)); // the result is ignored
}

} // namespace platform
