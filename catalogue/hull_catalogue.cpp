// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/hull_catalogue.h"

#include "catalogue/cp1251.h"

#include <algorithm>

bool seriesApplies(const THullCharacteristics& base, const THullCharacteristics& series) {
    return (base.RaceMask & series.RaceMask) != 0 && (base.TypeMask & series.TypeMask) != 0;
}

std::int8_t PickOverride(std::int8_t baseValue, std::int8_t seriesValue) {
    return seriesValue != 0 ? seriesValue : baseValue;
}

// Series that do not apply are skipped, so a position in the list is not a series index: if only
// series 0 and 2 apply, series 2 lands at position 1.
void THullCatalogue::FillSeriesList(int race, int shipType, TStringList& list) const {
    const THullCharacteristics& base = BaseHulls[race][shipType];
    for (std::size_t i = 0; i < SeriesHulls.size(); ++i) {
        if (seriesApplies(base, SeriesHulls[i]))
            list.push_back(SeriesNames.at(i));
    }
}

bool THullCatalogue::ComputeEffectiveHull(int race, int shipType, int series,
                                          TEffectiveHull& out) const {
    if (series < 0 || series >= seriesCount())
        return false;
    const THullCharacteristics& b = BaseHulls[race][shipType];
    const THullCharacteristics& s = SeriesHulls[static_cast<std::size_t>(series)];
    if (!seriesApplies(b, s))
        return false;

    // Summed in int so that two large bytes clamp instead of wrapping.
    const int weapons = std::min(std::max(int{b.Weapons} + int{s.Weapons}, 1), 5);
    // The series value may be negative: 2 and -3 give 0. Weapons differ in having a floor of 1.
    const int artifacts = std::min(std::max(int{b.Artifacts} + int{s.Artifacts}, 0), 4);

    out.RaceMask = b.RaceMask;
    out.TypeMask = b.TypeMask;
    out.Weapons = static_cast<std::int8_t>(weapons);
    out.Artifacts = static_cast<std::int8_t>(artifacts);
    out.Radar = PickOverride(b.Radar, s.Radar);
    out.Scanner = PickOverride(b.Scanner, s.Scanner);
    out.Droid = PickOverride(b.Droid, s.Droid);
    out.Tractor = PickOverride(b.Tractor, s.Tractor);
    out.Shield = PickOverride(b.Shield, s.Shield);
    out.Afterburn = PickOverride(b.Afterburn, s.Afterburn);
    // From here on the series value is taken even when it is 0.
    out.Capacity = s.Capacity;
    out.Price = s.Price;
    out.Time = s.Time;
    out.Rarity = s.Rarity;
    return true;
}

int THullCatalogue::indexOfSeriesName(std::string_view name) const {
    for (std::size_t i = 0; i < SeriesNames.size(); ++i) {
        if (cp1251::equalsIgnoreCase(SeriesNames[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

// The block reader appends its texts, so names left from an earlier load would shift against the
// hulls.
void THullCatalogue::clear() {
    BaseHulls = {};
    SeriesHulls.clear();
    SeriesNames.clear();
    SeriesDescriptions.clear();
}
