// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/hull_catalogue.h"

#include <cstring>
#include <string>

// A catalogue of one base hull (race 0, ship type 0; the others all zero) and one series.
inline THullCatalogue oneSeriesCatalogue(const THullCharacteristics& base,
                                         const THullCharacteristics& series) {
    THullCatalogue c;
    c.BaseHulls[0][0] = base;
    c.SeriesHulls = {series};
    c.SeriesNames = {"A"};
    c.SeriesDescriptions = {"a."};
    return c;
}

// Byte for byte, padding and all: the reader copies records so.
inline bool sameHull(const THullCharacteristics& a, const THullCharacteristics& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What first differs between two catalogues, or nothing when they hold the same.
inline std::string catalogueDifference(const THullCatalogue& actual,
                                       const THullCatalogue& expected) {
    for (int race = 0; race < RaceCount; ++race)
        for (int type = 0; type < ShipTypeCount; ++type)
            if (!sameHull(actual.BaseHulls[race][type], expected.BaseHulls[race][type]))
                return "base hull [" + std::to_string(race) + "][" + std::to_string(type) +
                       "] differs";
    if (actual.SeriesHulls.size() != expected.SeriesHulls.size())
        return std::to_string(actual.SeriesHulls.size()) + " series records, " +
               std::to_string(expected.SeriesHulls.size()) + " expected";
    for (std::size_t i = 0; i < actual.SeriesHulls.size(); ++i)
        if (!sameHull(actual.SeriesHulls[i], expected.SeriesHulls[i]))
            return "series record " + std::to_string(i) + " differs";
    if (actual.SeriesNames != expected.SeriesNames)
        return std::to_string(actual.SeriesNames.size()) + " names, " +
               std::to_string(expected.SeriesNames.size()) + " expected";
    if (actual.SeriesDescriptions != expected.SeriesDescriptions)
        return std::to_string(actual.SeriesDescriptions.size()) + " descriptions, " +
               std::to_string(expected.SeriesDescriptions.size()) + " expected";
    return {};
}
