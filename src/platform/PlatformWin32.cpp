// Win32 implementation of the platform layer.

#include "DefaultUrlOpener.h"
#include "Platform.h"

#include <string>

#include <windows.h>
#include <shellapi.h>

namespace platform {
namespace {

QString systemMessage(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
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

    HANDLE get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Windows refuses a second opener without sharing by itself: once written,
// the file is closed and the connection's own open handle is what keeps a
// second copy's write from succeeding. So the claim holds nothing.
class HandleFreeClaim final : public FileClaim
{
};

} // namespace

ImageView loadImage()
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC info = FindResourceW(module, L"RESOURCE_1", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (info == nullptr)
        fail(QStringLiteral("The executable carries no poem database image"), GetLastError());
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
        if (length == 0)
            fail(QStringLiteral("Cannot read the working directory"), GetLastError());
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(length));
        buffer.resize(length); // length counts the terminating NUL here
    }
}

QString separator()
{
    return QStringLiteral("\\");
}

std::unique_ptr<FileClaim> writeExclusive(const QString &path, ImageView image)
{
    const std::wstring name = path.toStdWString();
    const FileHandle file(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        fail(QStringLiteral("Cannot open %1").arg(path), GetLastError());

    DWORD written = 0;
    if (!WriteFile(file.get(), image.data, DWORD(image.size), &written, nullptr))
        fail(QStringLiteral("Cannot write %1").arg(path), GetLastError());
    if (written != image.size) {
        throw PlatformError(QStringLiteral("Cannot write %1: %2 of %3 bytes written")
                                .arg(path)
                                .arg(written)
                                .arg(image.size)
                                .toStdString());
    }
    return std::make_unique<HandleFreeClaim>();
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

void removeFile(const QString &path)
{
    if (fileExists(path))
        DeleteFileW(path.toStdWString().c_str()); // a failure is not reported
}

void removeEntry(const QString &path)
{
    if (!DeleteFileW(path.toStdWString().c_str())) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            fail(QStringLiteral("Cannot remove %1").arg(path), code);
    }
}

void defaultUrlOpener(const QString &target)
{
    // The result is ignored.
    ShellExecuteW(nullptr, L"open", target.toStdWString().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace platform
