#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>

// The thin operating-system layer. POSIX implementation in PlatformPosix.cpp;
// a Win32 one would sit beside it (FindResourceW, CreateFileW without sharing,
// GetFileAttributesW, DeleteFileW, ShellExecuteW).
namespace platform {

class PlatformError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The embedded poem database, read where it lies in the executable.
struct ImageView
{
    const unsigned char *data = nullptr;
    std::size_t size = 0;
};

// Throws PlatformError when the executable carries no image.
ImageView loadImage();

// The process's working directory, absolute, without a trailing separator
// (except for the root).
QString currentDirectory();

// The path separator of this platform ("/" or "\\").
QString separator();

// Held from the write of the database file until the connection has let go
// of it; while held, another process's writeExclusive on the same file fails.
// Releasing it never touches the file's content.
class FileClaim
{
public:
    virtual ~FileClaim() = default;
};

// Claims the file exclusively (creating it when absent), only then cuts it to
// zero and writes the image in one call. Throws PlatformError when the file
// cannot be created, claimed or fully written; bytes already written stay.
std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image);

// True when a file (not a directory) is at the path; a symbolic link counts
// when its target can be opened for reading. Never fails.
bool fileExists(const QString &path);

// Deletes the file if fileExists says it is there; a failed deletion is
// ignored.
void removeFile(const QString &path);

// Hands a mail or web address to the desktop's handler; the result is ignored.
// Tests may replace the opener.
using UrlOpener = std::function<void(const QString &target)>;
void openUrl(const QString &target);
UrlOpener setUrlOpener(UrlOpener opener); // returns the previous one

} // namespace platform
