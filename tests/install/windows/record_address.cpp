// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Stands in for the browser and the mail program: the shell starts it with an address, and it
// appends the address, exactly as its command line holds it, as a UTF-8 line to addresses.txt
// beside itself. Registered as `"record_address.exe" %1`, so the shell quotes nothing for it.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int main() {
    const wchar_t* line = ::GetCommandLineW();
    // Past the program's own name, which the command line holds in quotes, and one space.
    if (*line == L'"') {
        const wchar_t* end = std::wcschr(line + 1, L'"');
        line = end ? end + 1 : line + std::wcslen(line);
    } else {
        while (*line && *line != L' ')
            ++line;
    }
    if (*line == L' ')
        ++line;

    const int size = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string address(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, line, -1, address.data(), size, nullptr, nullptr);

    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return 1;
    std::wstring file(path, length);
    file.replace(file.find_last_of(L'\\') + 1, std::wstring::npos, L"addresses.txt");
    FILE* out = ::_wfopen(file.c_str(), L"ab");
    if (!out)
        return 1;
    address += '\n';
    const bool written = std::fwrite(address.data(), 1, address.size(), out) == address.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
