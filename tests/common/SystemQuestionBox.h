#pragma once
// The system's own question box (Windows), as the exit question shows it:
// found on this thread and read and answered as a user would, from inside
// its message loop (a Qt timer fires there too). Under Wine the tests that
// use it need a display; without one the system shows no box at all.

#include <QString>
#include <QStringList>

#include <windows.h>

namespace systembox {

namespace detail {

inline BOOL CALLBACK collectDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

inline QString textOf(HWND window)
{
    wchar_t buffer[512] = {};
    const int length = GetWindowTextW(window, buffer, 512);
    return QString::fromWCharArray(buffer, length);
}

inline QString classOf(HWND window)
{
    wchar_t buffer[64] = {};
    const int length = GetClassNameW(window, buffer, 64);
    return QString::fromWCharArray(buffer, length);
}

} // namespace detail

// The visible dialog box of the given thread (this one by default), or null.
inline HWND find(DWORD thread = GetCurrentThreadId())
{
    HWND found = nullptr;
    EnumThreadWindows(thread, detail::collectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

inline QString caption(HWND box)
{
    return detail::textOf(box);
}

// What the box's visible children show, by kind: the texts of the static
// controls and of the buttons, and whether one shows an icon.
struct Contents
{
    QStringList statics;
    QStringList buttons;
    bool icon = false;
};

inline Contents contents(HWND box)
{
    Contents seen;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const QString kind = detail::classOf(child).toLower();
        if (kind == QLatin1String("static")) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                // Wine keeps an empty icon control in a box without an icon.
                if (SendMessageW(child, STM_GETICON, 0, 0) != 0)
                    seen.icon = true;
            } else if (!detail::textOf(child).isEmpty())
                seen.statics << detail::textOf(child);
        } else if (kind == QLatin1String("button")) {
            seen.buttons << detail::textOf(child);
        }
    }
    return seen;
}

// The control that has the keyboard focus on the box's thread.
inline HWND focus(HWND box)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
    return info.hwndFocus;
}

// A key pressed and released, as the keyboard delivers it to the focus.
inline void press(HWND box, UINT key)
{
    HWND target = focus(box);
    if (!target)
        target = box;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

// The title bar's close button (and Alt+F4 and the system menu's Close).
inline void closeButton(HWND box)
{
    PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
}

inline void click(HWND box, int id)
{
    PostMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
}

} // namespace systembox
