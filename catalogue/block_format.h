// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_layout.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The whole content of a block, the texts the reader skips included: what the block builder
// writes and reads back.
struct TBaseHullEntry {
    std::string RaceText; // Windows-1251
    std::string TypeText;
    THullCharacteristics Hull{};
};

struct TSeriesEntry {
    std::string Name; // Windows-1251
    std::string Description;
    THullCharacteristics Hull{};
};

struct THullBlockContent {
    std::array<TBaseHullEntry, RaceCount * ShipTypeCount> BaseHulls;
    std::vector<TSeriesEntry> Series;
};

class TBlockFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The block with its magic, records and trailer; throws TBlockFormatError when a text or the
// series count does not fit its 16-bit field or the block its 32-bit trailer.
std::string encodeHullBlock(const THullBlockContent& content);

// The inverse of encodeHullBlock for a block that ends the given bytes; throws
// TBlockFormatError when the bytes hold no well-formed block.
THullBlockContent decodeHullBlock(std::string_view fileBytes);

// Where the block ending these bytes starts, or npos when they end in none: what attaching a
// new block replaces.
std::size_t findHullBlock(std::string_view fileBytes);
