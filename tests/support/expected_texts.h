// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_file.h"

#include <string_view>

// The reader's error texts as users read them, from their home in the reader; the window adds
// its full stop.
inline constexpr std::string_view ShortReadText = readtexts::ShortRead;
inline constexpr std::string_view FileNotFoundText = readtexts::FileNotFound;
// A seek before the file's start, in the system's own number.
#ifdef _WIN32
inline constexpr std::string_view BadSeekText = "I/O error 131"; // ERROR_NEGATIVE_SEEK
#else
inline constexpr std::string_view BadSeekText = "I/O error 22"; // EINVAL
#endif
