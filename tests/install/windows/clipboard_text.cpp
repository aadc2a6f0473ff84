// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Prints the text on the Windows clipboard as UTF-8, so that a script can read what a program
// copied there (a message box copies its caption, text and buttons on Ctrl+C). Exits 1 when
// the clipboard holds no text.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    if (!::OpenClipboard(nullptr))
        return 1;
    std::string text;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data))) {
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            if (size > 1) {
                text.resize(static_cast<std::size_t>(size));
                ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
                text.resize(static_cast<std::size_t>(size - 1));
            }
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    if (text.empty())
        return 1;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
