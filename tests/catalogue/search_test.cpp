// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/hull_search.h"
#include "tests/support/block_fixture.h"
#include "tests/support/catalogue_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(Search, ZeroEquipmentMeetsARequirementAndNegativeFails) {
    THullCharacteristics base = TBlockFixture::base(0, 0);
    base.Radar = 0;
    base.Scanner = -1;
    const THullCatalogue c = oneSeriesCatalogue(base, TBlockFixture::series(1, 1));

    TSearchCriteria criteria;
    criteria.Races = {0};
    criteria.ShipTypes = {0};
    criteria.RequiredEquipment.insert(TEquipment::Radar);
    EXPECT_EQ(SearchHulls(c, criteria).size(), 1u);
    // Requirements add up: Radar at 0 kept the hull, and adding Scanner at -1 removes it.
    criteria.RequiredEquipment.insert(TEquipment::Scanner);
    EXPECT_TRUE(SearchHulls(c, criteria).empty());
}

TEST(Search, MinimumsCompareSigned) {
    const THullCatalogue c =
        oneSeriesCatalogue(TBlockFixture::base(0, 0, 3, 0), TBlockFixture::series(1, 1));
    TSearchCriteria criteria;
    criteria.Races = {0};
    criteria.ShipTypes = {0};
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int; read as
    // unsigned it would exceed the hull's 3 weapons.
    const struct {
        int MinWeapons, MinArtifacts;
        bool Hit;
    } cases[] = {{-2147483647 - 1, -5, true},
                 {3, 0, true},
                 {4, 0, false},
                 {3, 1, false},
                 {2147483647, 0, false}};
    for (const auto& k : cases) {
        criteria.MinWeapons = k.MinWeapons;
        criteria.MinArtifacts = k.MinArtifacts;
        EXPECT_EQ(SearchHulls(c, criteria).size(), k.Hit ? 1u : 0u) << k.MinWeapons;
    }
}

} // namespace
