// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// What the search page's minimum fields must make of a text, written apart from the window's
// conversion, in the plainest way, for the tests that check that conversion.

#include <cstdint>
#include <optional>
#include <string_view>

namespace model {

// Leading spaces, one sign, decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X",
// nothing after them, and a signed value within 32 bits.
std::optional<std::int32_t> toInt32(std::u16string_view text);

// What a field keeps once left: its fallback when the text is no number, then clamped to its range.
std::int32_t validatedMinimum(std::u16string_view text, std::int32_t fallback, std::int32_t low,
                              std::int32_t high);

} // namespace model
