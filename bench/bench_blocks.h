// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_format.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

// Where a block lies in its file.
struct TBlockSpan {
    std::int64_t Offset = 0;
    std::size_t Length = 0;
};

// The largest series count the block's 16-bit record count allows beside the 30 base hulls.
// The most series a block can carry: its 16-bit record count then wraps to 29, which the
// reader takes as 65,535 series.
inline constexpr int MaximumSeriesCount = 65535;

// The block that this executable carries; throws when it carries none.
THullBlockContent shippedContent();

// A catalogue of the given size built from the shipped texts, most series applying to most base
// hulls; the same count gives the same content.
THullBlockContent generatedContent(int seriesCount);

// The file of a generated block, written on first use into a folder removed at exit.
std::filesystem::path generatedBlockFile(int seriesCount);

TBlockSpan blockSpanOf(const std::filesystem::path& path);

// The floor a block reader is held against: open, one seek, one read of the block, close.
// Returns the bytes read, the buffer being freshly allocated as any reader's would be.
std::size_t rawReadBlock(const std::filesystem::path& path, TBlockSpan span,
                         std::unique_ptr<char[]>& buffer);
