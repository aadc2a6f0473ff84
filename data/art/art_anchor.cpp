// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// CMake wants one source of the library's own; the pictures live in the rcc objects.
namespace hullrefArt {
extern const int anchor = 0;
}
