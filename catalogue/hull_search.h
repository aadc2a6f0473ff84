// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/hull_catalogue.h"

#include <cstdint>
#include <vector>

struct TEquipmentSet {
    std::uint8_t Bits = 0;

    void insert(TEquipment e) { Bits |= static_cast<std::uint8_t>(1u << static_cast<int>(e)); }
    bool contains(TEquipment e) const { return (Bits >> static_cast<int>(e)) & 1u; }
};

struct TSearchCriteria {
    std::vector<int> Races;     // in the order their hits are to come
    std::vector<int> ShipTypes; // likewise within one race
    std::int32_t MinWeapons = 0;
    std::int32_t MinArtifacts = 0;
    TEquipmentSet RequiredEquipment; // each must not be negative in a hit
};

struct TSearchHit {
    std::uint8_t RaceIndex;
    std::uint8_t TypeIndex;
    std::uint16_t SeriesIndex;
};

struct TFoundHull {
    TSearchHit Hit;
    TEffectiveHull Hull;
};

// Every hull that meets the criteria, ordered by race, ship type and series as given.
std::vector<TFoundHull> SearchHulls(const THullCatalogue& catalogue,
                                    const TSearchCriteria& criteria);
