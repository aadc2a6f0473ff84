// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/taskbar_owner.h"

#include <windows.h>

namespace {

const wchar_t* const ClassName = L"TApplication.hullref";

HICON programIcon(int metric) {
    // The program's own icon resource; a program without one gets the system's.
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                           ::GetSystemMetrics(metric), ::GetSystemMetrics(metric),
                                           LR_SHARED));
}

// The owned window that was active last; the application has one hidden window.
HWND lastActiveOwned = nullptr;

// The window the user last worked in, the main window or the box it shows, where there is one.
HWND lastActive(HWND owner) {
    HWND last = lastActiveOwned;
    if (!last || !::IsWindow(last) || ::GetWindow(last, GW_OWNER) != owner)
        last = ::GetLastActivePopup(owner);
    return last != owner && ::IsWindowVisible(last) && ::IsWindowEnabled(last) ? last : nullptr;
}

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // Activation that comes here (the taskbar button, Alt+Tab) goes on to that window.
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (const HWND last = lastActive(window)) {
                ::SetForegroundWindow(last);
                return 0;
            }
        }
        break;
    case WM_SIZE:
        // The program's windows go with the button as it is minimised and restored. Windows
        // hides the pop-ups of a minimised owner by itself; this does it wherever it does not.
        if (wParam == SIZE_MINIMIZED)
            ::ShowOwnedPopups(window, FALSE);
        else if (wParam == SIZE_RESTORED && ::ShowOwnedPopups(window, TRUE)) {
            if (const HWND last = lastActive(window))
                ::SetForegroundWindow(last);
        }
        break;
    case WM_CLOSE:
        // The button's Close closes that window, a box before the window it stands over; the
        // program ends as its window closes.
        if (const HWND last = lastActive(window))
            ::PostMessageW(last, WM_CLOSE, 0, 0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A window the shell would give a button of its own.
bool standsAlone(HWND window) {
    const auto style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const auto exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    return !(style & WS_CHILD) && !(exStyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW)) &&
           !::GetWindow(window, GW_OWNER);
}

} // namespace

TTaskbarOwner::TTaskbarOwner(const QString& title) : m_title(title) {}

TTaskbarOwner::~TTaskbarOwner() {
    if (m_window)
        ::DestroyWindow(static_cast<HWND>(m_window));
}

void* TTaskbarOwner::window() {
    if (m_window)
        return m_window;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ownerProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ClassName;
    windowClass.hIcon = programIcon(SM_CXICON);
    windowClass.hIconSm = programIcon(SM_CXSMICON);
    ::RegisterClassExW(&windowClass);
    // Visible, as the shell's rule asks, but of no size: it is never seen itself.
    const HWND window = ::CreateWindowExW(
        0, ClassName, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
        ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
        nullptr, instance, nullptr);
    if (window)
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
    m_window = window;
    return m_window;
}

bool TTaskbarOwner::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    switch (msg->message) {
    case WM_SHOWWINDOW:
        // Taken as it is shown, every time: Qt gives a window the owner it knows of, none, just
        // before it shows it.
        if (msg->wParam && msg->lParam == 0 && !m_title.isEmpty() && standsAlone(msg->hwnd)) {
            if (const auto owner = static_cast<HWND>(window())) {
                ::SetWindowTextW(owner, reinterpret_cast<const wchar_t*>(m_title.utf16()));
                ::SetWindowLongPtrW(msg->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
            }
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(msg->wParam) != WA_INACTIVE && m_window &&
            ::GetWindow(msg->hwnd, GW_OWNER) == m_window)
            lastActiveOwned = msg->hwnd;
        break;
    case WM_DESTROY:
        if (msg->hwnd == lastActiveOwned)
            lastActiveOwned = nullptr;
        break;
    case WM_SYSCOMMAND:
        // Minimising a window it owns minimises the program, as the button shows it; alone, an
        // owned window would shrink to a stub at the desktop's edge.
        if ((msg->wParam & 0xFFF0) == SC_MINIMIZE && m_window &&
            ::GetWindow(msg->hwnd, GW_OWNER) == m_window) {
            ::ShowWindow(static_cast<HWND>(m_window), SW_MINIMIZE);
            if (result) // none for a posted message
                *result = 0;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
