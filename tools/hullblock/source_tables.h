// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_format.h"
#include "catalogue/hull_catalogue.h"
#include "tools/hullblock/source_error.h"

#include <filesystem>
#include <string>
#include <string_view>

// The catalogue's human-readable source: two UTF-8 tab-separated tables with a header line,
// one of the base hulls and one of the series.

// Parse the two tables; a TSourceError names the file, the line and what is wrong. A catalogue
// that leaves a base hull without a series is refused too (bareHullsProblem).
THullBlockContent parseSourceTables(std::string_view baseText, std::string_view seriesText,
                                    const std::string& baseName, const std::string& seriesName);

// The first record of a loaded catalogue that the tables would refuse (a field outside what it
// may hold, a name taken twice, a control character in a text), named by its place; empty
// when there is none.
std::string catalogueProblem(const THullCatalogue& catalogue);

// The base hulls to which no series applies, named, and what that does to the window; empty
// when every base hull has one.
std::string bareHullsProblem(const THullBlockContent& content);

// The tables in the one form parseSourceTables reads back to the same content.
std::string formatBaseTable(const THullBlockContent& content);
std::string formatSeriesTable(const THullBlockContent& content);
