// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/cp1251.h"

#include <array>
#include <cstdint>

namespace cp1251 {
namespace {

// Bytes 0x80 to 0xBF; 0xC0 to 0xFF are А to я in order.
constexpr std::array<char16_t, 64> Bytes80ToBF = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

std::optional<unsigned char> encodeChar(char32_t u) {
    if (u < 0x80)
        return static_cast<unsigned char>(u);
    if (u >= 0x0410 && u <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (u - 0x0410));
    // The index found is the byte's distance from 0x80: U+2116 stands at index 57 and gives 0xB9.
    for (std::size_t i = 0; i < Bytes80ToBF.size(); ++i) {
        if (Bytes80ToBF[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Starts as the identity, so a byte with no small letter maps to itself. The pairs have to be
// listed because their distance varies: 0x80 to 0x90 is 16, 0x81 to 0x83 only 2.
constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int i = 'A'; i <= 'Z'; ++i)
        t[i] = static_cast<unsigned char>(i + 32);
    for (int i = 0xC0; i <= 0xDF; ++i)
        t[i] = static_cast<unsigned char>(i + 32);
    // Cyrillic capitals outside the contiguous range and their small letters.
    constexpr unsigned char pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                          {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                                          {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
                                          {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& p : pairs)
        t[p[0]] = p[1];
    return t;
}
constexpr auto LowerTable = makeLowerTable();

// Three bytes are enough because toUnicode yields nothing above U+FFFF. U+0416 takes the middle
// branch and becomes D0 96.
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The character at `at`, which moves past it; nothing for a sequence that is not well-formed
// UTF-8: a stray or truncated one, an overlong form (C0 80 for NUL), a surrogate or a value
// beyond U+10FFFF.
std::optional<char32_t> decodeOne(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80)
        return lead;
    int follow = 0;
    char32_t u = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        follow = 1;
        u = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        follow = 2;
        u = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        follow = 3;
        u = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The bounds test must come before the read. A byte that does not continue the sequence is
    // left unconsumed.
    for (int k = 0; k < follow; ++k) {
        if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80)
            return std::nullopt;
        u = (u << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    }
    // `least` is the smallest value that needs a sequence this long: E0 80 80 decodes to 0, below
    // 0x800, and is refused.
    if (u < least || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
        return std::nullopt;
    return u;
}

} // namespace

std::string toUtf8(std::string_view bytes) {
    std::string out;
    // Room for ASCII and Cyrillic letters; a character such as U+2014 takes three bytes, and the
    // string grows if need be.
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8, TUtf8Failure* failure) {
    std::string out;
    // Each character becomes one byte, so the output is never longer than the input.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // decodeOne moves i even when it fails, so the offset to report is kept here. For U+0416
        // followed by U+2603 the failure is at offset 2, with Malformed false.
        const std::size_t start = i;
        const std::optional<char32_t> u = decodeOne(utf8, i);
        const auto byte = u ? encodeChar(*u) : std::nullopt;
        if (!byte) {
            if (failure)
                *failure = {start, !u};
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

char16_t toUnicode(unsigned char c) {
    if (c < 0x80)
        return c;
    if (c >= 0xC0)
        return static_cast<char16_t>(0x0410 + (c - 0xC0));
    return Bytes80ToBF[c - 0x80];
}

unsigned char toLower(unsigned char c) {
    return LowerTable[c];
}

std::string foldCase(std::string_view text) {
    std::string out(text);
    // Indexed through unsigned char, since a plain char can be negative from 0x80 up and would
    // fall outside the table.
    for (char& c : out)
        c = static_cast<char>(LowerTable[static_cast<unsigned char>(c)]);
    return out;
}

// One byte is one character here, so texts of different length cannot be equal.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerTable[static_cast<unsigned char>(a[i])] !=
            LowerTable[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

} // namespace cp1251
