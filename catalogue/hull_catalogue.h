// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/hull_records.h"
#include "catalogue/string_list.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The hull catalogue: a base hull for each race and ship type, and the series, index i being
// the same series in all three series lists. The program keeps one instance; tests build their own.
struct THullCatalogue {
    std::array<std::array<THullCharacteristics, ShipTypeCount>, RaceCount> BaseHulls{};
    std::vector<THullCharacteristics> SeriesHulls;
    TStringList SeriesNames; // Windows-1251 bytes, as the block holds them
    TStringList SeriesDescriptions;

    int seriesCount() const { return static_cast<int>(SeriesHulls.size()); }

    // Appends, in series order, the name of every series that applies to the base hull.
    // The list is not cleared first.
    void FillSeriesList(int race, int shipType, TStringList& list) const;

    // False when the series index is out of range or the series does not apply; the output is
    // then left as it was. The race and the ship type must be in range.
    bool ComputeEffectiveHull(int race, int shipType, int series, TEffectiveHull& out) const;

    // Index of the first series name equal to the text regardless of letter case, or -1.
    int indexOfSeriesName(std::string_view name) const;

    // Back to the state before a load: all zero, no series.
    void clear();
};

bool seriesApplies(const THullCharacteristics& base, const THullCharacteristics& series);

// The series' equipment value wins unless it is 0.
std::int8_t PickOverride(std::int8_t baseValue, std::int8_t seriesValue);
