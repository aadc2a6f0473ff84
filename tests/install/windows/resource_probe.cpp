// Reads the resources compiled into its own file back through the Windows API, as Explorer
// and the loader do. Prints each fault and exits 1 if there was any.
#include <windows.h>

#include <cstdio>
#include <cstring>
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

int main() {
    wchar_t path[MAX_PATH];
    expect(::GetModuleFileNameW(nullptr, path, MAX_PATH) > 0, "no own path");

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
        expect(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0,
               "the file version is not 1.0.0.0");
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
               std::wstring(static_cast<const wchar_t*>(value)) == L"1.0.0.0",
           "the string table's FileVersion is not 1.0.0.0");

    const HINSTANCE self = ::GetModuleHandleW(nullptr);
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

    if (faults == 0)
        std::puts("resource_probe: version record, MAINICON and manifest load");
    return faults ? 1 : 0;
}
