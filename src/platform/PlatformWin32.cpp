// Win32 implementation of the platform layer.

#include "Platform.h"

#include <algorithm>
#include <string>
#include <utility>

#include <windows.h>
#include <shellapi.h>

namespace platform {
namespace {

QString systemMessage(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    const QString text = length != 0 ? QString::fromWCharArray(buffer, int(length)).trimmed()
                                     : QStringLiteral("System error %1").arg(code);
    LocalFree(buffer);
    return text;
}

// The error carries the system's own text for the last error.
[[noreturn]] void fail(const QString &what, DWORD code)
{
    throw PlatformError(QStringLiteral("%1: %2").arg(what, systemMessage(code)).toStdString());
}

class FileHandle
{
public:
    explicit FileHandle(HANDLE handle) noexcept : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    FileHandle &operator=(FileHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = other.release();
        }
        return *this;
    }

    HANDLE get() const noexcept { return m_handle; }
    HANDLE release() noexcept { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    void reset() noexcept
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(release());
    }
    explicit operator bool() const noexcept { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// The claim is a handle of our own, kept open for the whole run, with an
// exclusive lock on one byte far past anything SQLite locks (its lock bytes
// sit at 1 GiB) and past any real content, so it never gets in the way of
// SQLite's own reads, writes or locks. The handle shares reading, writing
// and deletion: SQLite opens the file beside it, and the file can be removed
// while the claim is still held. A copy started later cannot even open the
// file alone (writeExclusive, step 1); one started at the same moment opens
// it too but cannot take the lock, and gives up before it cuts anything.
constexpr DWORDLONG kClaimOffset = 0x4000000000000000ull;

// FILE_FLAG_OPEN_REPARSE_POINT: a symbolic link (or junction) of that name is
// opened itself, not followed to somebody else's file, and checkOwnFile then
// refuses it; a dangling one creates nothing at its target.
FileHandle openFile(const std::wstring &name, DWORD access, DWORD sharing, DWORD disposition)
{
    return FileHandle(CreateFileW(name.c_str(), access, sharing, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool sameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second)
           && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
           && first.nFileIndexHigh == second.nFileIndexHigh
           && first.nFileIndexLow == second.nFileIndexLow;
}

// Deletes what the name leads to only while that is the file `mine` holds:
// what another process has put in its place since is not ours. The file is
// deleted through the handle that was compared, so nothing can be swapped in
// between.
void removeWhileOurs(const std::wstring &name, HANDLE mine)
{
    const FileHandle named = openFile(name, DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      OPEN_EXISTING);
    if (!named || !sameFile(mine, named.get()))
        return;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(named.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

class LockClaim final : public FileClaim
{
public:
    LockClaim(HANDLE handle, std::wstring name) noexcept : m_file(handle), m_name(std::move(name))
    {}
    ~LockClaim() override
    {
        OVERLAPPED where{};
        where.Offset = DWORD(kClaimOffset & 0xFFFFFFFFu);
        where.OffsetHigh = DWORD(kClaimOffset >> 32);
        UnlockFileEx(m_file.get(), 0, 1, 0, &where);
    }

    // The claim's handle shares deletion, so the file goes once the last
    // handle closes; nobody else can have opened it while we hold it
    // without sharing (step 3).
    void discard() override { removeWhileOurs(m_name, m_file.get()); }

    HANDLE handle() const noexcept { return m_file.get(); }

private:
    FileHandle m_file;
    std::wstring m_name;
};

} // namespace

ImageView loadImage()
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC info = FindResourceW(module, L"RESOURCE_1", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (info == nullptr) {
        const DWORD error = GetLastError();
        fail(QStringLiteral("The executable carries no poem database image"), error);
    }
    const HGLOBAL loaded = LoadResource(module, info);
    const DWORD size = SizeofResource(module, info);
    const void *data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0)
        throw PlatformError("The executable carries no poem database image");
    return ImageView{static_cast<const unsigned char *>(data), size};
}

QString currentDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
        if (length == 0) {
            const DWORD error = GetLastError();
            fail(QStringLiteral("Cannot read the working directory"), error);
        }
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(length));
        buffer.resize(length); // length counts the terminating NUL here
    }
}

QString separator()
{
    return QStringLiteral("\\");
}

namespace {

[[noreturn]] void refuse(const QString &path, const char *why)
{
    throw PlatformError(
        QStringLiteral("Cannot write %1: %2").arg(path, QLatin1String(why)).toStdString());
}

// What is open must be a file that only we can mean: a link, or a file with
// other hard links, is somebody else's data under our name.
void checkOwnFile(HANDLE file, const QString &path)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) {
        const DWORD error = GetLastError();
        fail(QStringLiteral("Cannot examine %1").arg(path), error);
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        refuse(path, "it is a symbolic link");
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        refuse(path, "it is a directory");
    if (info.nNumberOfLinks != 1)
        refuse(path, "the file has other names (hard links)");
}

} // namespace

std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image,
                                          const QStringList &companions)
{
    const std::wstring name = path.toStdWString();

    // 1. Alone: an open that shares nothing fails while any other process
    // holds the file open, however much it shares (another program, another
    // copy's claim or its SQLite handle). It creates the file when absent and
    // cuts nothing; whether it created it decides what a failure leaves.
    bool created = false;
    {
        const FileHandle sole = openFile(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
        if (!sole) {
            const DWORD error = GetLastError();
            fail(QStringLiteral("Cannot open %1").arg(path), error);
        }
        created = GetLastError() != ERROR_ALREADY_EXISTS;
        checkOwnFile(sole.get(), path);
    }

    // 2. The claim, between copies started at the same moment: whoever takes
    // the lock first goes on, the other gives up here, before it cuts. The
    // handle asks for writing only, so that step 3 can shut readers out
    // while it stays open.
    FileHandle file = openFile(
        name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (!file) {
        const DWORD error = GetLastError();
        fail(QStringLiteral("Cannot open %1").arg(path), error);
    }
    OVERLAPPED where{};
    where.Offset = DWORD(kClaimOffset & 0xFFFFFFFFu);
    where.OffsetHigh = DWORD(kClaimOffset >> 32);
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &where)) {
        const DWORD error = GetLastError();
        fail(QStringLiteral("Cannot claim %1").arg(path), error);
    }
    auto claim = std::make_unique<LockClaim>(file.release(), name);

    // 3. The write, on a handle that shares writing (the claim's) and nothing
    // else: it fails when a reader has opened the file since step 1, and
    // keeps readers out until the image is whole. Until the cut, a file that
    // was there stays as it was and one this call made goes; from the cut on
    // a failure takes the file away again rather than leave a partial copy
    // (on a full disk, one that keeps the disk full). The writer shares no
    // deletion, so it goes first.
    FileHandle writer(INVALID_HANDLE_VALUE);
    bool cut = false;
    const auto giveUp = [&](auto &&report) {
        writer.reset();
        if (created || cut)
            claim->discard();
        report();
    };
    writer = openFile(name, GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_EXISTING);
    if (!writer) {
        const DWORD error = GetLastError();
        giveUp([&] { fail(QStringLiteral("Cannot open %1").arg(path), error); });
    }
    // Again on the handle that cuts: the name may have been swapped since,
    // and must still lead to the claimed file, or another copy's file (made
    // after ours was removed) would be cut under our claim.
    try {
        checkOwnFile(writer.get(), path);
    } catch (...) {
        giveUp([] {});
        throw;
    }
    if (!sameFile(writer.get(), claim->handle())) {
        giveUp([&] {
            throw PlatformError(
                QStringLiteral("Cannot claim %1: the file was removed or replaced meanwhile")
                    .arg(path)
                    .toStdString());
        });
    }

    // Side files, once the file is ours and before it is cut.
    for (const QString &suffix : companions) {
        const std::wstring side = (path + suffix).toStdWString();
        const DWORD attributes = GetFileAttributesW(side.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            giveUp([&] { refuse(path + suffix, "it is a directory"); });
    }
    for (const QString &suffix : companions) {
        if (!DeleteFileW((path + suffix).toStdWString().c_str())) {
            const DWORD code = GetLastError();
            if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
                giveUp([&] { fail(QStringLiteral("Cannot remove %1").arg(path + suffix), code); });
        }
    }

    cut = true;
    if (!SetEndOfFile(writer.get())) {
        const DWORD error = GetLastError();
        giveUp([&] { fail(QStringLiteral("Cannot cut %1").arg(path), error); });
    }

    // WriteFile takes at most 4 GiB - 1 in one call.
    const unsigned char *next = image.data;
    std::size_t left = image.size;
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<std::size_t>(left, 0xFFFF0000u));
        DWORD written = 0;
        if (!WriteFile(writer.get(), next, chunk, &written, nullptr)) {
            const DWORD error = GetLastError();
            giveUp([&] { fail(QStringLiteral("Cannot write %1").arg(path), error); });
        }
        if (written != chunk) {
            giveUp([&] {
                throw PlatformError(QStringLiteral("Cannot write %1: %2 of %3 bytes written")
                                        .arg(path)
                                        .arg(qulonglong(image.size - left + written))
                                        .arg(qulonglong(image.size))
                                        .toStdString());
            });
        }
        next += written;
        left -= written;
    }
    return claim;
}

bool fileExists(const QString &path)
{
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;

    // A link: its target must open for reading. A target that another
    // process holds without sharing is there all the same.
    const FileHandle target(CreateFileW(name.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(target) || GetLastError() == ERROR_SHARING_VIOLATION;
}

QColor hyperlinkColour()
{
    const COLORREF colour = GetSysColor(COLOR_HOTLIGHT);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QColor menuHighlightColour()
{
    const COLORREF colour = GetSysColor(COLOR_MENUHILIGHT);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

bool highContrastOn()
{
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)
           && (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

bool askYesNo(quintptr owner, const QString &caption, const QString &text)
{
    const std::wstring title = caption.toStdWString();
    const std::wstring body = text.toStdWString();
    // Without an owner every window of this thread waits for the answer.
    const UINT modality = owner != 0 ? MB_APPLMODAL : MB_TASKMODAL;
    for (;;) {
        // A box without Cancel greys its close button and ignores Escape on
        // Windows; Wine's answers both with IDCANCEL, which is no answer, so
        // the question stands.
        const int answer = MessageBoxW(reinterpret_cast<HWND>(owner), body.c_str(), title.c_str(),
                                       MB_YESNO | MB_DEFBUTTON1 | modality);
        if (answer != IDCANCEL)
            return answer == IDYES;
    }
}

void openUrl(const QString &target)
{
    // The result is ignored.
    ShellExecuteW(nullptr, L"open", target.toStdWString().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace platform
