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

void expect(bool ok, const char* text) {
    if (!ok) {
        std::fprintf(stderr, "resource_probe: %s\n", text);
        ++faults;
    }
}

} // namespace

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
    std::vector<char> info(::GetFileVersionInfoSizeW(path, &ignored));
    if (info.empty() ||
        !::GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data())) {
        expect(false, "no version record");
        return 1;
    }
    void* value = nullptr;
    UINT length = 0;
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
    expect(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) &&
               length == 4 && static_cast<const WORD*>(value)[0] == 0x0419 &&
               static_cast<const WORD*>(value)[1] == 1251,
           "the translation is not Russian, code page 1251");
    expect(::VerQueryValueW(info.data(), L"\\StringFileInfo\\041904E3\\FileVersion", &value,
                            &length) &&
               std::wstring(static_cast<const wchar_t*>(value)) == version,
           "the string table's FileVersion is not the one given");

    // Loaded as an image so that its icons load as they would from the running program.
    const HMODULE self = ::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!self) {
        expect(false, "the program does not load as a resource image");
        return 1;
    }
    for (int size : {16, 32, 48})
        expect(::LoadImageW(self, L"MAINICON", IMAGE_ICON, size, size, 0) != nullptr,
               "MAINICON does not load");

    const HRSRC manifest = ::FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL loaded = manifest ? ::LoadResource(self, manifest) : nullptr;
    const std::string xml = loaded ? std::string(static_cast<const char*>(::LockResource(loaded)),
                                                 ::SizeofResource(self, manifest))
                                   : std::string();
    expect(xml.find("Microsoft.Windows.Common-Controls") != std::string::npos,
           "the manifest does not ask for the common controls");

    ::FreeLibrary(self);
    if (faults == 0)
        std::puts("resource_probe: version record, MAINICON and manifest load");
    return faults ? 1 : 0;
}
