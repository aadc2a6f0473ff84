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

bool meetsCriteria(const TEffectiveHull& hull, const TSearchCriteria& criteria);

// The most hits the criteria can give: every pairing of their races, ship types and series.
inline std::size_t mostHits(const THullCatalogue& catalogue, const TSearchCriteria& criteria) {
    return criteria.Races.size() * criteria.ShipTypes.size() *
           static_cast<std::size_t>(catalogue.seriesCount());
}

// Calls onHit(hit, hull) for every hull that meets the criteria, ordered by race, ship type
// and series as given: the search without a list of its own, for callers that keep less.
template <typename OnHit>
void ForEachHit(const THullCatalogue& catalogue, const TSearchCriteria& criteria, OnHit&& onHit) {
    const int seriesCount = catalogue.seriesCount();
    for (const int race : criteria.Races) {
        for (const int type : criteria.ShipTypes) {
            for (int series = 0; series < seriesCount; ++series) {
                TEffectiveHull hull;
                if (!catalogue.ComputeEffectiveHull(race, type, series, hull) ||
                    !meetsCriteria(hull, criteria))
                    continue;
                onHit(TSearchHit{static_cast<std::uint8_t>(race), static_cast<std::uint8_t>(type),
                                 static_cast<std::uint16_t>(series)},
                      hull);
            }
        }
    }
}

// Every hull that meets the criteria, ordered by race, ship type and series as given.
std::vector<TFoundHull> SearchHulls(const THullCatalogue& catalogue,
                                    const TSearchCriteria& criteria);
