// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/number_text.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace numtext {

std::optional<std::int32_t> toInt32(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') ||
                  text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Rejects empty text, a lone sign and a prefix without digits, such as "$" or "0x".
    if (i == n)
        return std::nullopt;
    // The magnitude may reach 2^31 for a negative number.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + negative;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        // Checking after each digit keeps the 64-bit value from overflowing, however long the
        // text. "-2147483648" passes, "2147483648" does not.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// The fallback is clamped too, and low must not exceed high. With limits 0 and 5, "9" gives 5.
std::int32_t validateMinimum(const QString& text, std::int32_t fallback, std::int32_t low,
                             std::int32_t high) {
    return std::clamp(toInt32(text).value_or(fallback), low, high);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The caller's rounding mode is restored.
double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode; make sure it is to-nearest-even.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

// Fifteen significant digits hide binary residue, so 3 * 0.1 reads 0.3.
QString formatGeneral(double value, const QLocale& locale) {
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace numtext
