// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <ostream>
#include <string>
#include <string_view>

// The rows of a case table name themselves: a failure prints a row by its Name, and the row's
// test is called by it. A test file brings the printer in with `using support::PrintTo;` in the
// namespace of its case types, where GoogleTest looks for it.
namespace support {

template <typename Case>
requires requires(const Case& c) {
    std::string_view(c.Name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << std::string_view(c.Name);
}

// For INSTANTIATE_TEST_SUITE_P: the test of a row is named by the row.
inline constexpr auto CaseName = [](const auto& info) { return std::string(info.param.Name); };

} // namespace support
