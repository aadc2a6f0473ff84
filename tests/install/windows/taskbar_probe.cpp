// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// What the Windows shell makes of a program's windows, read through the Windows API: under Wine
// no taskbar shows it, and Wine's X11 driver neither maps a window of no size nor lists an owned
// one, so X properties cannot tell.
//
//   taskbar_probe buttons PROGRAM      each taskbar button of PROGRAM's windows, one a line: the
//                                      shell's rule, a visible top-level window that is unowned and
//                                      no tool window, or one with WS_EX_APPWINDOW
//   taskbar_probe minimize CAPTION     minimises the window of that caption by its title bar's
//                                      button and restores it by the taskbar button, as a user
//                                      does; says what it saw and exits 1 where that went wrong
//
// Texts are printed as UTF-8.
#include "tests/install/windows/window_text.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The file name of the program a window belongs to.
std::wstring programOf(HWND window) {
    DWORD id = 0;
    ::GetWindowThreadProcessId(window, &id);
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    DWORD size = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size))
        size = 0;
    ::CloseHandle(process);
    path.resize(size);
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool hasButton(HWND window) {
    if (!::IsWindowVisible(window))
        return false;
    const auto exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_APPWINDOW)
        return true;
    return !::GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> windows;
    ::EnumWindows(
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int buttons(const std::wstring& program) {
    for (HWND window : topLevelWindows()) {
        if (hasButton(window) && _wcsicmp(programOf(window).c_str(), program.c_str()) == 0)
            std::printf("%s\n", utf8(titleOf(window)).c_str());
    }
    return 0;
}

// Waits up to five seconds for a state.
template <typename State> bool waitFor(State state) {
    for (int i = 0; i < 100; ++i) {
        if (state())
            return true;
        ::Sleep(50);
    }
    return false;
}

int minimize(const std::wstring& caption) {
    HWND main = nullptr;
    for (HWND window : topLevelWindows()) {
        if (::IsWindowVisible(window) && titleOf(window) == caption)
            main = window;
    }
    if (!main) {
        std::puts("taskbar_probe: no visible window of that caption");
        return 1;
    }
    // The button belongs to the owner where there is one.
    const HWND owner = ::GetWindow(main, GW_OWNER);
    const HWND button = owner ? owner : main;
    int faults = 0;
    const auto expect = [&](bool ok, const char* text) {
        std::printf("taskbar_probe: %s%s (the window %s, the button %s)\n", ok ? "" : "NOT: ", text,
                    ::IsWindowVisible(main) ? "shown" : "hidden",
                    ::IsIconic(button) ? "minimised" : "not minimised");
        faults += ok ? 0 : 1;
    };
    ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    expect(waitFor([&] { return !::IsWindowVisible(main) && ::IsIconic(button); }),
           "the title bar's minimise button hides the window and minimises the taskbar button");
    ::PostMessageW(button, WM_SYSCOMMAND, SC_RESTORE, 0);
    expect(waitFor([&] { return ::IsWindowVisible(main) && !::IsIconic(button); }),
           "the taskbar button restores the window");
    const bool active = waitFor([&] { return ::GetForegroundWindow() == main; });
    std::printf("taskbar_probe: the active window: \"%s\"\n",
                utf8(titleOf(::GetForegroundWindow())).c_str());
    expect(active, "the window is the active one again");
    return faults ? 1 : 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"buttons") == 0)
        return buttons(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"minimize") == 0)
        return minimize(argv[2]);
    std::fputs("usage: taskbar_probe buttons PROGRAM | minimize CAPTION\n", stderr);
    return 2;
}
