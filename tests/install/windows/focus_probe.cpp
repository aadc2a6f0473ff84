// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Where the keyboard goes, read through the Windows API: the foreground window and the window
// that holds the keyboard focus in its thread. X11's input focus cannot tell, since Wine keeps
// it on the window it last mapped while Windows moves the activation among its own windows.
//
//   focus_probe CAPTION    waits up to five seconds for the foreground window to be a shown
//                          window of that caption, with the keyboard focus in it; prints what
//                          it saw and exits 1 where it never came
//
// Texts are printed as UTF-8.
#include "tests/install/windows/window_text.h"

#include <cstdio>
#include <string>

namespace {

// A window as a user would tell it: its caption and its size on the screen.
std::string described(HWND window) {
    if (!window)
        return "none";
    RECT frame{};
    ::GetWindowRect(window, &frame);
    char size[64];
    std::snprintf(size, sizeof size, "%ldx%ld%s", frame.right - frame.left,
                  frame.bottom - frame.top, ::IsWindowVisible(window) ? "" : ", hidden");
    return "\"" + utf8(titleOf(window)) + "\" (" + size + ")";
}

struct TKeyboard {
    HWND Foreground = nullptr;
    HWND Active = nullptr; // of the foreground thread
    HWND Focus = nullptr;
};

TKeyboard keyboard() {
    TKeyboard seen;
    seen.Foreground = ::GetForegroundWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (seen.Foreground &&
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(seen.Foreground, nullptr), &info)) {
        seen.Active = info.hwndActive;
        seen.Focus = info.hwndFocus;
    }
    return seen;
}

// The keyboard is in the window: it is the foreground one, shown and of some size, and the
// focus is in it (a native child of it holds the focus where there is one).
bool inWindow(const TKeyboard& seen, const std::wstring& caption) {
    RECT frame{};
    const HWND window = seen.Foreground;
    if (!window || titleOf(window) != caption || !::IsWindowVisible(window) ||
        !::GetWindowRect(window, &frame) || frame.right <= frame.left || frame.bottom <= frame.top)
        return false;
    return seen.Active == window && seen.Focus &&
           (seen.Focus == window || ::IsChild(window, seen.Focus));
}

int expect(const std::wstring& caption) {
    TKeyboard seen;
    bool ok = false;
    for (int i = 0; i < 100 && !ok; ++i) {
        if (i)
            ::Sleep(50);
        seen = keyboard();
        ok = inWindow(seen, caption);
    }
    std::printf("focus_probe: %sthe foreground window %s, active %s, focus %s\n",
                ok ? "" : "NOT IN THE WINDOW: ", described(seen.Foreground).c_str(),
                described(seen.Active).c_str(), described(seen.Focus).c_str());
    return ok ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2)
        return expect(argv[1]);
    std::fputs("usage: focus_probe CAPTION\n", stderr);
    return 2;
}
