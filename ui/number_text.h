// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// Text to numbers and numbers to text: what a minimum field accepts and what the information
// page shows.
namespace numtext {

// Text to a signed 32-bit integer: optional leading spaces, one sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may follow the digits.
std::optional<std::int32_t> toInt32(const QString& text);

// What a minimum field stores when left: the text's value, or the fallback when it does not
// convert, then brought into low to high.
std::int32_t validateMinimum(const QString& text, std::int32_t fallback, std::int32_t low,
                             std::int32_t high);

// Rounded to the nearest integer, a half to the even one.
double roundHalfEven(double value);

// General number format with at most 15 significant digits, trailing zeros dropped and the
// locale's decimal separator; no separator for a whole number.
QString formatGeneral(double value, const QLocale& locale = QLocale());

} // namespace numtext
