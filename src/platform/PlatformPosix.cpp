// POSIX implementation of the platform layer.

#include "PathText.h"
#include "Platform.h"
#include "UniqueFd.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

#include <cerrno>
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

// The descriptor is the claim: the flock belongs to its open file, so it
// lasts exactly as long as the descriptor and no other descriptor of the
// file can take it away. It keeps the folder too, to find the file again.
class FlockClaim final : public FileClaim
{
public:
    FlockClaim(Entry entry, UniqueFd fd) : m_entry(std::move(entry)), m_fd(std::move(fd)) {}

    void discard() override
    {
        // Only while the name still leads to our file: what another process
        // has put in its place since is not ours to delete.
        struct stat mine;
        struct stat named;
        if (::fstat(m_fd.get(), &mine) == 0
            && ::fstatat(m_entry.dir(), m_entry.leaf.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(mine, named))
            ::unlinkat(m_entry.dir(), m_entry.leaf.constData(), 0);
    }

    int fd() const { return m_fd.get(); }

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

std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image)
{
    Entry entry;
    if (!openEntry(path, entry))
        fail(QStringLiteral("Cannot open"), path, errno);

    // No O_TRUNC: a file that another copy holds must not be cut before we
    // know that we may have it. O_NOFOLLOW: a symbolic link of that name,
    // dangling or not, leads to somebody else's file; it is refused, and
    // nothing is created at its target.
    UniqueFd fd(::openat(entry.dir(), entry.leaf.constData(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd) {
        if (errno == ELOOP)
            refuse(path, "it is a symbolic link");
        fail(QStringLiteral("Cannot open"), path, errno);
    }

    // What is open must be a file that only we can mean: a hard link, or a
    // file of another user (planted in a shared folder), is somebody else's
    // data under our name, and cutting it would destroy that.
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0)
        fail(QStringLiteral("Cannot examine"), path, errno);
    if (!S_ISREG(opened.st_mode))
        refuse(path, "it is not a regular file");
    if (opened.st_nlink != 1)
        refuse(path, "the file has other names (hard links)");
    if (opened.st_uid != ::geteuid())
        refuse(path, "the file belongs to another user");

    // flock rather than fcntl record locks: record locks of a process vanish
    // when any of its descriptors of the file is closed (SQLite's included)
    // and never conflict within one process. An open-file-description lock
    // would conflict with SQLite's own record locks in this very process.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        fail(QStringLiteral("Cannot claim"), path, errno);
    auto claim = std::make_unique<FlockClaim>(std::move(entry), std::move(fd));
    const int file = claim->fd();

    // From here on the file is ours: a write that fails takes it away again
    // rather than leave a partial copy (on a full disk, one that keeps the
    // disk full).
    auto discardOnError = [&](auto &&report) {
        const int err = errno;
        claim->discard();
        errno = err;
        report();
    };
    if (::ftruncate(file, 0) != 0)
        discardOnError([&] { fail(QStringLiteral("Cannot truncate"), path, errno); });

    ssize_t written;
    do
        written = ::write(file, image.data, image.size);
    while (written < 0 && errno == EINTR);
    if (written < 0)
        discardOnError([&] { fail(QStringLiteral("Cannot write"), path, errno); });
    if (static_cast<std::size_t>(written) != image.size) {
        discardOnError([&] {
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

void removeFile(const QString &path)
{
    Entry entry;
    if (openEntry(path, entry) && existsAt(entry))
        ::unlinkat(entry.dir(), entry.leaf.constData(), 0); // a failure is not reported
}

void removeEntry(const QString &path)
{
    Entry entry;
    if (!openEntry(path, entry)) {
        if (errno != ENOENT)
            fail(QStringLiteral("Cannot remove"), path, errno);
        return;
    }
    if (::unlinkat(entry.dir(), entry.leaf.constData(), 0) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot remove"), path, errno);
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
