// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Reads the resources of a program back through the Windows API, as Explorer and the loader do.
// Usage: resource_probe PROGRAM VERSION (four numbers, such as 1.0.0.0). Prints each fault and
// exits 1 if there was any.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int faults = 0;

// Counts a failed check and carries on, so that one run can report several faults. Where later
// steps depend on a result, wmain returns by itself.
void expect(bool ok, const char* text) {
    if (!ok) {
        std::fprintf(stderr, "resource_probe: %s\n", text);
        ++faults;
    }
}

} // namespace

// Exits 2 when the arguments are unusable, before the program is opened, and 1 when a check
// failed.
int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: resource_probe PROGRAM VERSION\n", stderr);
        return 2;
    }
    const wchar_t* path = argv[1];
    const std::wstring version = argv[2];
    unsigned parts[4] = {};
    if (std::swscanf(version.c_str(), L"%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) !=
        4) {
        std::fputs("resource_probe: the version is not four numbers\n", stderr);
        return 2;
    }

    DWORD ignored = 0;
    // The size is 0 when the file has no version resource or cannot be read. The vector is then
    // empty and the test below stops before asking for the data.
    std::vector<char> info(::GetFileVersionInfoSizeW(path, &ignored));
    if (info.empty() ||
        !::GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data())) {
        expect(false, "no version record");
        return 1;
    }
    void* value = nullptr;
    UINT length = 0;
    // The pointer returned in value leads into info, so info has to outlive its use. The length is
    // tested before the structure is read.
    if (::VerQueryValueW(info.data(), L"\\", &value, &length) &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        expect(fixed->dwFileVersionMS == (parts[0] << 16 | parts[1]) &&
                   fixed->dwFileVersionLS == (parts[2] << 16 | parts[3]),
               "the file version is not the one given");
        expect(fixed->dwProductVersionMS == fixed->dwFileVersionMS &&
                   fixed->dwProductVersionLS == fixed->dwFileVersionLS,
               "the product version differs from the file version");
        expect(fixed->dwFileOS == VOS__WINDOWS32 && fixed->dwFileType == VFT_APP,
               "not an application for 32/64-bit Windows");
    } else {
        expect(false, "no fixed file information");
    }
    // One language and code page pair takes 4 bytes, so a longer list of translations fails here
    // too. The length is tested before the two words are read.
    expect(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) &&
               length == 4 && static_cast<const WORD*>(value)[0] == 0x0419 &&
               static_cast<const WORD*>(value)[1] == 1251,
           "the translation is not Russian, code page 1251");
    expect(::VerQueryValueW(info.data(), L"\\StringFileInfo\\041904E3\\FileVersion", &value,
                            &length) &&
               std::wstring(static_cast<const wchar_t*>(value)) == version,
           "the string table's FileVersion is not the one given");

    // The oldest Windows the header names: 10.0, for the system and for the subsystem.
    const HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<char> head(4096);
    DWORD got = 0;
    const bool read = file != INVALID_HANDLE_VALUE &&
                      ::ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(head.data());
    // The order matters: the DOS header must have been read before e_lfanew is used, and e_lfanew
    // must be positive before its cast to unsigned. With e_lfanew at 128, the 264 bytes of the NT
    // headers end at 392, which must lie within the bytes read.
    if (read && got >= sizeof(IMAGE_DOS_HEADER) && dos->e_magic == IMAGE_DOS_SIGNATURE &&
        dos->e_lfanew > 0 &&
        static_cast<DWORD>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64) <= got) {
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(head.data() + dos->e_lfanew);
        const IMAGE_OPTIONAL_HEADER64& optional = nt->OptionalHeader;
        expect(optional.MajorOperatingSystemVersion == 10 &&
                   optional.MinorOperatingSystemVersion == 0,
               "the header's operating system version is not 10.0");
        expect(optional.MajorSubsystemVersion == 10 && optional.MinorSubsystemVersion == 0,
               "the header's subsystem version is not 10.0");
        expect(optional.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI, "not a program with windows");
    } else {
        expect(false, "no PE header");
    }

    // Loaded as an image so that its icons load as they would from the running program.
    const HMODULE self = ::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // The icon and manifest checks need this handle, so the run ends here with the faults already
    // printed.
    if (!self) {
        expect(false, "the program does not load as a resource image");
        return 1;
    }
    for (int size : {16, 32, 48})
        expect(::LoadImageW(self, L"MAINICON", IMAGE_ICON, size, size, 0) != nullptr,
               "MAINICON does not load");

    const HRSRC manifest = ::FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL loaded = manifest ? ::LoadResource(self, manifest) : nullptr;
    // A resource carries no terminating null, so its length comes from SizeofResource. Without a
    // manifest the string is empty and the three searches below each count a fault.
    const std::string xml = loaded ? std::string(static_cast<const char*>(::LockResource(loaded)),
                                                 ::SizeofResource(self, manifest))
                                   : std::string();
    expect(xml.find("Microsoft.Windows.Common-Controls") != std::string::npos,
           "the manifest does not ask for the common controls");
    // The search is for exact text: another spelling of the same XML, such as a space before the
    // slash, counts as a fault.
    expect(xml.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>") !=
               std::string::npos,
           "the manifest does not name Windows 10 and 11");
    // The leading bracket makes PerMonitorV2 the first thing in the element and the closing tag
    // makes it the last, so a list such as "PerMonitorV2, PerMonitor" fails.
    expect(xml.find(">PerMonitorV2</dpiAwareness>") != std::string::npos,
           "the manifest does not declare per-monitor DPI awareness, version 2, as Qt sets it");

    ::FreeLibrary(self);
    if (faults == 0)
        std::puts("resource_probe: version record, MAINICON, manifest and Windows 10 header");
    // The count is reduced to 1, so that two faults are not mistaken for the usage error's exit
    // code 2.
    return faults ? 1 : 0;
}
