// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tests/support/minimum_model.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace model {

std::optional<std::int32_t> toInt32(std::u16string_view s) {
    while (!s.empty() && s.front() == u' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    int base = 10;
    for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (s.starts_with(prefix)) {
            base = 16;
            s.remove_prefix(prefix.size());
            break;
        }
    }
    // Only ASCII digits count, whatever else Unicode calls a digit.
    std::string digits;
    for (const char16_t c : s) {
        const bool decimal = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
        digits += static_cast<char>(c);
    }
    if (digits.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" has magnitude 2147483648 and passes,
    // while the same digits without the sign don't.
    const std::uint64_t limit =
        std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t validatedMinimum(std::u16string_view text, std::int32_t fallback, std::int32_t low,
                              std::int32_t high) {
    // The fallback is clamped too, so one outside low to high is never returned. std::clamp needs
    // low to be no greater than high.
    return std::clamp(toInt32(text).value_or(fallback), low, high);
}

} // namespace model
