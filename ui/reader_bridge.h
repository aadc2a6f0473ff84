// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// Which bridge the desktop's screen readers ask. AT-SPI readers (Linux) name a field by the label
// it is labelled by, and speak a closed list's new item by the list's name; UI Automation readers
// (Windows) read a control's own name, and a list's item as its value.
#ifdef _WIN32
inline constexpr bool ReadersAskAtSpi = false;
#else
inline constexpr bool ReadersAskAtSpi = true;
#endif
