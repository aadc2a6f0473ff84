// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/hull_search.h"

namespace {

bool meetsCriteria(const TEffectiveHull& hull, const TSearchCriteria& criteria) {
    if (int{hull.Weapons} < criteria.MinWeapons || int{hull.Artifacts} < criteria.MinArtifacts)
        return false;
    for (int e = 0; e < EquipmentCount; ++e) {
        const auto kind = static_cast<TEquipment>(e);
        // Zero passes, so a required kind fails only at -1 or below.
        if (criteria.RequiredEquipment.contains(kind) && int{equipmentValue(hull, kind)} < 0)
            return false;
    }
    return true;
}

} // namespace

std::vector<TFoundHull> SearchHulls(const THullCatalogue& catalogue,
                                    const TSearchCriteria& criteria) {
    std::vector<TFoundHull> hits;
    const int seriesCount = catalogue.seriesCount();
    // Room for every pairing up front: growing by copying costs more than the hits themselves at
    // large counts, and untouched room costs no memory.
    hits.reserve(criteria.Races.size() * criteria.ShipTypes.size() *
                 static_cast<std::size_t>(seriesCount));
    for (const int race : criteria.Races) {
        for (const int type : criteria.ShipTypes) {
            for (int series = 0; series < seriesCount; ++series) {
                // Left uninitialised; the short circuit below keeps it unread when the catalogue
                // returns false.
                TEffectiveHull hull;
                if (!catalogue.ComputeEffectiveHull(race, type, series, hull) ||
                    !meetsCriteria(hull, criteria))
                    continue;
                hits.push_back(
                    {TSearchHit{static_cast<std::uint8_t>(race), static_cast<std::uint8_t>(type),
                                static_cast<std::uint16_t>(series)},
                     hull});
            }
        }
    }
    return hits;
}
