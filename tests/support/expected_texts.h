// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// The reader's error texts as users read them, once for every test that expects them; the
// window adds its full stop.
inline constexpr std::string_view ShortReadText = "Read beyond end of file";
inline constexpr std::string_view FileNotFoundText = "File not found";
// A seek before the file's start, in the system's own number.
#ifdef _WIN32
inline constexpr std::string_view BadSeekText = "I/O error 131"; // ERROR_NEGATIVE_SEEK
#else
inline constexpr std::string_view BadSeekText = "I/O error 22"; // EINVAL
#endif
