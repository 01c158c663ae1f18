// POSIX implementation of the platform layer.

#include "Platform.h"
#include "UniqueFd.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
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

// The descriptor is the claim: the flock belongs to its open file, so it
// lasts exactly as long as the descriptor and no other descriptor of the
// file can take it away.
class FlockClaim final : public FileClaim
{
public:
    explicit FlockClaim(UniqueFd fd) : m_fd(std::move(fd)) {}

private:
    UniqueFd m_fd;
};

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
    QString dir = QFile::decodeName(buffer.data());
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString separator()
{
    return QStringLiteral("/");
}

std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image)
{
    const QByteArray name = QFile::encodeName(path);

    // No O_TRUNC: a file that another copy holds must not be cut before we
    // know that we may have it.
    UniqueFd fd(::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd)
        fail(QStringLiteral("Cannot open"), path, errno);

    // flock rather than fcntl record locks: record locks of a process vanish
    // when any of its descriptors of the file is closed (SQLite's included)
    // and never conflict within one process. An open-file-description lock
    // would conflict with SQLite's own record locks in this very process.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        fail(QStringLiteral("Cannot claim"), path, errno);

    if (::ftruncate(fd.get(), 0) != 0)
        fail(QStringLiteral("Cannot truncate"), path, errno);

    ssize_t written;
    do
        written = ::write(fd.get(), image.data, image.size);
    while (written < 0 && errno == EINTR);
    if (written < 0)
        fail(QStringLiteral("Cannot write"), path, errno);
    if (static_cast<std::size_t>(written) != image.size) {
        throw PlatformError(QStringLiteral("Cannot write %1: %2 of %3 bytes written")
                                .arg(path)
                                .arg(written)
                                .arg(image.size)
                                .toStdString());
    }
    return std::make_unique<FlockClaim>(std::move(fd));
}

bool fileExists(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(name.constData(), &entry) != 0 || S_ISDIR(entry.st_mode))
        return false;
    if (!S_ISLNK(entry.st_mode))
        return true;

    struct stat target;
    if (::stat(name.constData(), &target) != 0 || S_ISDIR(target.st_mode))
        return false;
    // O_NONBLOCK so that a link to a FIFO answers instead of waiting for a
    // writer. Opening (and closing) the target is harmless here because this
    // is never asked while a connection holds the file.
    const UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return static_cast<bool>(fd);
}

void removeFile(const QString &path)
{
    if (fileExists(path))
        ::unlink(QFile::encodeName(path).constData()); // a failure is not reported
}

void removeEntry(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot remove"), path, errno);
}

QColor hyperlinkColour()
{
    return QColor(); // no system colour of its own: the palette's link colour
}

void openUrl(const QString &target)
{
    QDesktopServices::openUrl(QUrl(target)); // the result is ignored
}

} // namespace platform
