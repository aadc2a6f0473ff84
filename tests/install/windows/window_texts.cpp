// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Prints the texts that scripts/windows.sh expects to read in the program's windows and boxes,
// one NAME=TEXT line each in UTF-8, from their homes in the program's sources: the script keeps
// no copy of its own. The reader's texts are those of the errors themselves, with the numbers
// of the Windows build.
#include "ui/window_texts.h"
#include "catalogue/block_file.h"
#include "ui/about_page.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string utf8(std::u16string_view text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), size, nullptr, nullptr);
    return out;
}

void print(const char* name, const std::string& text) {
    std::printf("%s=%s\n", name, text.c_str());
}

} // namespace

int main() {
    print("caption", utf8(windowtexts::WindowCaption));
    print("title", utf8(windowtexts::ApplicationTitle));
    print("damaged_caption", utf8(windowtexts::DamagedCaption));
    print("damaged_text", utf8(windowtexts::DamagedText));
    print("damaged_button", utf8(windowtexts::DamagedButton));
    print("no_hits_caption", utf8(windowtexts::NoHitsCaption));
    print("no_hits_text", utf8(windowtexts::NoHitsText));
    // A trailer that reads beyond the file's end, and one that sets a position before its start.
    print("short_read", TReadError::readBeyondEnd().what());
    print("negative_seek", TReadError::fromSystemError(ERROR_NEGATIVE_SEEK).what());
    // The About page's links as the shell receives them.
    print("site_link", GameSiteAddress);
    print("mail_link", AuthorMailLink);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
