// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <string>
#include <string_view>

// The catalogue keeps its texts as Windows-1251 bytes; the window shows them as text.
QString fromCatalogueText(std::string_view bytes);
// Text that Windows-1251 cannot hold gives an empty string, which names no series.
std::string toCatalogueText(const QString& text);
