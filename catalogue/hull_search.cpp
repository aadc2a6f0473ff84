#include "catalogue/hull_search.h"

bool meetsCriteria(const TEffectiveHull& hull, const TSearchCriteria& criteria) {
    if (int{hull.Weapons} < criteria.MinWeapons || int{hull.Artifacts} < criteria.MinArtifacts)
        return false;
    for (int e = 0; e < EquipmentCount; ++e) {
        const auto kind = static_cast<TEquipment>(e);
        if (criteria.RequiredEquipment.contains(kind) && int{equipmentValue(hull, kind)} < 0)
            return false;
    }
    return true;
}

std::vector<TFoundHull> SearchHulls(const THullCatalogue& catalogue,
                                    const TSearchCriteria& criteria) {
    std::vector<TFoundHull> hits;
    // Room for every pairing up front: growing by copying costs more than the hits themselves at
    // large counts, and untouched room costs no memory.
    hits.reserve(mostHits(catalogue, criteria));
    ForEachHit(catalogue, criteria, [&](const TSearchHit& hit, const TEffectiveHull& hull) {
        hits.push_back({hit, hull});
    });
    return hits;
}
