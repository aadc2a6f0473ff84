// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/hull_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the reader, the builder and the tests all know of the block's bytes.

// The block opens with this text, then the 16-bit record count, then the records: the base
// records always first, race-major.
inline constexpr std::string_view HullBlockMagic = "Quarzelinthoven Hull Description File";
inline constexpr std::size_t RecordCountOffset = HullBlockMagic.size();
inline constexpr std::size_t FirstRecordOffset = RecordCountOffset + 2;
inline constexpr int BaseRecordCount = RaceCount * ShipTypeCount;

// After the block, 32 bits give its length, these four bytes included.
inline constexpr std::size_t TrailerSize = 4;

// Every number of the block is little-endian, whatever the machine.
constexpr std::uint16_t loadLe16(const unsigned char* b) {
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
constexpr std::uint32_t loadLe32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
inline std::uint16_t loadLe16(const char* b) {
    return loadLe16(reinterpret_cast<const unsigned char*>(b));
}
inline std::uint32_t loadLe32(const char* b) {
    return loadLe32(reinterpret_cast<const unsigned char*>(b));
}
inline void appendLe16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}
inline void appendLe32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}
