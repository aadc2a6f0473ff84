// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Windows-1251 text, the encoding of every text in the block and in the window.
namespace cp1251 {

// Decodes to UTF-8. Every byte decodes (the one unassigned byte, 0x98, to U+0098) so that
// encoding the result gives the same bytes back.
std::string toUtf8(std::string_view bytes);

// Where encoding stopped: the byte offset in the input of the first sequence that is not
// well-formed UTF-8 (Malformed) or of the first character that Windows-1251 cannot hold.
struct TUtf8Failure {
    std::size_t Offset = 0;
    bool Malformed = false;
};

// Encodes well-formed UTF-8 text (no overlong forms, surrogates or values beyond U+10FFFF); on
// failure returns nothing and, when asked, says where and why.
std::optional<std::string> fromUtf8(std::string_view utf8, TUtf8Failure* failure = nullptr);

// The character one byte stands for; every one lies in the Basic Multilingual Plane.
char16_t toUnicode(unsigned char byte);

unsigned char toLower(unsigned char c);

// Equal when compared without regard to letter case, Latin and Cyrillic alike.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Each byte through toLower: two texts are equal ignoring case exactly when these are equal.
std::string foldCase(std::string_view text);

} // namespace cp1251
