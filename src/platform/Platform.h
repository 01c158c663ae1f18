#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <stdexcept>

// The thin operating-system layer: PlatformPosix.cpp and PlatformWin32.cpp.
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
// (except for the root). Throws PlatformError when the system cannot tell it
// (the directory has been removed, say). The text keeps the system's name
// without loss (on POSIX through PathText.h, so bytes that are not UTF-8
// survive); it is for the operations below, not for showing.
QString currentDirectory();

// The path separator of this platform ("/" or "\\").
QString separator();

// Held from the write of the database file until the connection has let go
// of it; while held, another process's writeExclusive on the same file fails.
// Releasing it never touches the file's content.
//
// On POSIX the claim is an open descriptor of the file. Closing any
// descriptor of a file drops every fcntl record lock the process holds on
// it, SQLite's exclusive lock included, so release the claim only after the
// connection has disconnected: close the query, disconnect, remove the file,
// then release the claim (destroy it). Removing while still holding it keeps
// a copy started in between from having its fresh file deleted under it.
// Released later than that is harmless; earlier is not.
//
// On Windows the claim is a handle of its own that shares reading, writing
// and deletion (SQLite opens the file beside it) and holds an exclusive lock
// on one byte far past SQLite's lock bytes. There any other process that
// holds the file open, a copy of this program or not, makes writeExclusive
// fail before anything is cut.
class FileClaim
{
public:
    virtual ~FileClaim() = default;

    // Deletes the claimed file, while the name still leads to it: for a
    // write that failed after the claim, which leaves nothing behind, and for
    // the removal at a confirmed exit. What the name leads to by then, if it
    // is not this file (the user deleted ours and another copy made a new
    // one, the folder was renamed and a new one of that name holds the
    // user's own file), stays. On POSIX the name is looked up in the folder
    // the file was written in, wherever that folder is by now. A failed
    // deletion is not reported.
    virtual void discard() = 0;
};

// Claims the file exclusively (creating it when absent), only then cuts it to
// zero and writes the image in one call. Throws PlatformError when the file
// cannot be created, claimed or fully written. A name that is a symbolic
// link, or a file that is not a regular one, has other hard links or (on
// POSIX) is not the user's, is refused before anything is cut: it is
// somebody else's file. A file that this call made is the user's whatever
// owner the file system shows; one that was there is the user's when the
// user owns it or, on a file system that shows one owner for everything, by
// the rule PlatformPosix.cpp states. A claim on a file that has lost its
// name meanwhile (removed or replaced by another copy) fails as a claim that
// another copy holds.
//
// `companions` are suffixes of side files of the same path (a database's
// journal, say): once the file is claimed and before it is cut, each that is
// there is removed; one that is a directory or (on POSIX) not the user's by
// the same rule fails the write, and then none is removed.
//
// Whatever fails, a file that was there is cut only by a write that goes
// on to fill it, and one that fails once the cut began, like one that this
// call made, is deleted before the error is thrown (unless another copy has
// claimed it meanwhile: it is theirs then).
//
// Paths here and below are the system's own names: on POSIX a QString made
// by PathText.h (currentDirectory gives one), on Windows its UTF-16 as is.
std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image,
                                          const QStringList &companions = {});

// True when a file (not a directory) is at the path; a symbolic link counts
// when its target can be opened for reading. Never fails. For a link it opens
// and closes the target, so it is not to be asked about a file that a
// connection holds (see FileClaim).
bool fileExists(const QString &path);

// The system's own colour for hyperlinks (Windows: COLOR_HOTLIGHT, which the
// user's colour settings change); invalid where the system has none, and the
// toolkit's link colour stands in.
QColor hyperlinkColour();

// The system's menu-highlight colour (Windows: COLOR_MENUHILIGHT); invalid
// where the system has none, and the palette's highlight stands in.
QColor menuHighlightColour();

// True while the user's high-contrast scheme is on (Windows:
// SPI_GETHIGHCONTRAST); false where the system tells no such thing.
bool highContrastOn();

#ifdef _WIN32
// The system's own question box: Yes and No in the system's language, Yes
// the default, no icon, owned by the native window `owner` (none when 0),
// which takes no input while the box is open. True on Yes.
bool askYesNo(quintptr owner, const QString &caption, const QString &text);
#endif

// Hands a mail or web address to the desktop's handler; the result is ignored.
void openUrl(const QString &target);

} // namespace platform
