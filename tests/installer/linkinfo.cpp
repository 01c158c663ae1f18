// Reads a shortcut (.lnk) back through the shell's own IShellLink, as the
// Start menu does, and prints what starting it would use, one field a line
// in UTF-8:
//
//   target=<path>
//   arguments=<text>
//   workdir=<path>
//   icon=<path>,<index>
//
//   zelmor_linkinfo <file.lnk>      exit code 1 when it cannot be read

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

void print(const char *key, const std::wstring &value)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, nullptr, 0, nullptr,
                                         nullptr);
    std::string utf8(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    std::printf("%s=%s\n", key, utf8.c_str());
}

int fail(const char *what, HRESULT result)
{
    std::printf("zelmor_linkinfo: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(result));
    return 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::printf("usage: zelmor_linkinfo <file.lnk>\n");
        return 1;
    }
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result))
        return fail("CoInitializeEx", result);
    IShellLinkW *link = nullptr;
    result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void **>(&link));
    if (FAILED(result))
        return fail("CoCreateInstance(ShellLink)", result);
    IPersistFile *file = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (FAILED(result))
        return fail("QueryInterface(IPersistFile)", result);
    result = file->Load(argv[1], STGM_READ);
    if (FAILED(result))
        return fail("Load", result);

    // The fields as stored, environment variables not expanded.
    wchar_t text[MAX_PATH * 2] = {};
    int index = 0;
    if (FAILED(result = link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)))
        return fail("GetPath", result);
    print("target", text);
    text[0] = 0;
    if (FAILED(result = link->GetArguments(text, MAX_PATH * 2)))
        return fail("GetArguments", result);
    print("arguments", text);
    text[0] = 0;
    if (FAILED(result = link->GetWorkingDirectory(text, MAX_PATH)))
        return fail("GetWorkingDirectory", result);
    print("workdir", text);
    text[0] = 0;
    if (FAILED(result = link->GetIconLocation(text, MAX_PATH, &index)))
        return fail("GetIconLocation", result);
    print("icon", std::wstring(text) + L"," + std::to_wstring(index));

    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}
