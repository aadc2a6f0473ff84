// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/cp1251.h"
#include "catalogue/hull_catalogue.h"
#include "catalogue/hull_search.h"
#include "tests/support/block_fixture.h"
#include "tests/support/catalogue_checks.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

using support::PrintTo;

// The one equipment value goes into all six equipment fields, so a test that needs them to differ
// must change a field afterwards. Numbers must fit a signed byte, -128 to 127, as the casts would
// otherwise change them.
THullCharacteristics hull(int raceMask, int typeMask, int weapons, int artifacts, int equipment) {
    THullCharacteristics h = TBlockFixture::series(raceMask, typeMask, 3);
    h.Weapons = static_cast<std::int8_t>(weapons);
    h.Artifacts = static_cast<std::int8_t>(artifacts);
    h.Radar = h.Scanner = h.Droid = h.Tractor = h.Shield = h.Afterburn =
        static_cast<std::int8_t>(equipment);
    return h;
}

struct TSlotCase {
    const char* Name;
    // In each group of three the last number is the expected result, after the base and series
    // inputs.
    int BaseWeapons, SeriesWeapons, Weapons;
    int BaseArtifacts, SeriesArtifacts, Artifacts;
};

class Slots : public testing::TestWithParam<TSlotCase> {};

// All masks are 1, so the series applies and only the slot arithmetic is under test.
TEST_P(Slots, AreSummedWithoutWrapAndClamped) {
    const auto& p = GetParam();
    const auto c = oneSeriesCatalogue(hull(1, 1, p.BaseWeapons, p.BaseArtifacts, 1),
                                      hull(1, 1, p.SeriesWeapons, p.SeriesArtifacts, 0));
    TEffectiveHull out{};
    ASSERT_TRUE(c.ComputeEffectiveHull(0, 0, 0, out));
    EXPECT_EQ(out.Weapons, p.Weapons);
    EXPECT_EQ(out.Artifacts, p.Artifacts);
}

// Weapons end between 1 and 5, artifacts between 0 and 4. The NoWrap rows need a sum wider than a
// byte: 100 + 100 is 200, which as a signed byte would be -56 and clamp to 1 weapon instead of 5,
// while -200 would wrap to 56 and give 5 instead of 1.
INSTANTIATE_TEST_SUITE_P(Rules, Slots,
                         testing::Values(TSlotCase{"Plain", 3, 1, 4, 2, -1, 1},
                                         TSlotCase{"WeaponsZeroBecomesOne", 2, -2, 1, 0, 0, 0},
                                         TSlotCase{"WeaponsSevenBecomesFive", 5, 2, 5, 1, 0, 1},
                                         TSlotCase{"ArtifactsBelowZero", 4, 0, 4, 1, -3, 0},
                                         TSlotCase{"ArtifactsEightBecomesFour", 3, 4, 5, 4, 4, 4},
                                         TSlotCase{"NoWrapHigh", 100, 100, 5, 100, 100, 4},
                                         TSlotCase{"NoWrapLow", -100, -100, 1, -100, -100, 0}),
                         support::CaseName);

// A series value of 0 keeps the base value and any other value replaces it, even -1 over 1.
// Capacity, price, time and rarity are expected exactly as the series gives them, with nothing
// added from the base hull.
TEST(Rules, EquipmentOverrideAndSeriesFigures) {
    struct {
        int Base, Series, Effective;
    } cases[] = {{1, -1, -1}, {-1, 0, -1}, {-1, 1, 1}, {0, 0, 0}, {1, 0, 1}};
    for (const auto& k : cases) {
        auto series = hull(1, 1, 0, 0, k.Series);
        series.Capacity = 140;
        series.Price = 300;
        series.Time = 40;
        series.Rarity = 50;
        const auto c = oneSeriesCatalogue(hull(1, 1, 3, 1, k.Base), series);
        TEffectiveHull out{};
        ASSERT_TRUE(c.ComputeEffectiveHull(0, 0, 0, out));
        // Walking the kinds by number relies on TEquipment running from 0 without gaps.
        for (int e = 0; e < EquipmentCount; ++e)
            EXPECT_EQ(equipmentValue(out, static_cast<TEquipment>(e)), k.Effective)
                << "base " << k.Base << " series " << k.Series;
        // The same table is put to PickOverride directly, which tells a fault in the rule from one
        // in how the fields are passed to it.
        EXPECT_EQ(
            PickOverride(static_cast<std::int8_t>(k.Base), static_cast<std::int8_t>(k.Series)),
            k.Effective);
        EXPECT_EQ(out.RaceMask, 1);
        EXPECT_EQ(out.TypeMask, 1);
        EXPECT_EQ(out.Capacity, 140);
        EXPECT_EQ(out.Price, 300);
        EXPECT_EQ(out.Time, 40);
        EXPECT_EQ(out.Rarity, 50);
    }
}

// Each kind of equipment is its own field, from the series to the effective hull and to the
// search's requirement: a series that gives one kind over a base hull that has none of them.
struct TEquipmentCase {
    const char* Name;
    // Pointers to members let one test body reach a different field in each case.
    std::int8_t THullCharacteristics::*Series;
    std::int8_t TEffectiveHull::*Effective;
    TEquipment Kind;
};

// Serves both as the parameter list and as the inner loops' list, so each kind is also checked
// against the other five.
const TEquipmentCase EquipmentCases[] = {
    {"Radar", &THullCharacteristics::Radar, &TEffectiveHull::Radar, TEquipment::Radar},
    {"Scanner", &THullCharacteristics::Scanner, &TEffectiveHull::Scanner, TEquipment::Scanner},
    {"Droid", &THullCharacteristics::Droid, &TEffectiveHull::Droid, TEquipment::Droid},
    {"Tractor", &THullCharacteristics::Tractor, &TEffectiveHull::Tractor, TEquipment::Tractor},
    {"Shield", &THullCharacteristics::Shield, &TEffectiveHull::Shield, TEquipment::Shield},
    {"Afterburn", &THullCharacteristics::Afterburn, &TEffectiveHull::Afterburn,
     TEquipment::Afterburn}};

class Equipment : public testing::TestWithParam<TEquipmentCase> {};

TEST_P(Equipment, EachKindIsItsOwnField) {
    const TEquipmentCase& p = GetParam();
    auto series = hull(1, 1, 0, 0, 0);
    // The other five stay 0 in the series and so keep the base hull's -1; a field copied from the
    // wrong neighbour would show as a 1 out of place.
    series.*p.Series = 1;
    const auto c = oneSeriesCatalogue(hull(1, 1, 3, 1, -1), series);
    TEffectiveHull out{};
    ASSERT_TRUE(c.ComputeEffectiveHull(0, 0, 0, out));
    for (const TEquipmentCase& other : EquipmentCases)
        EXPECT_EQ(out.*other.Effective, other.Kind == p.Kind ? 1 : -1) << other.Name;

    for (const TEquipmentCase& other : EquipmentCases) {
        TSearchCriteria criteria;
        criteria.Races = {0};
        criteria.ShipTypes = {0};
        criteria.RequiredEquipment.insert(other.Kind);
        // Race 0 and ship type 0 leave one possible hull, so the count is 1 when the required kind
        // is the one given and 0 when its value is -1.
        EXPECT_EQ(SearchHulls(c, criteria).size(), other.Kind == p.Kind ? 1u : 0u)
            << "requiring " << other.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, Equipment, testing::ValuesIn(EquipmentCases), support::CaseName);

TEST(Rules, NotApplicableOrOutOfRangeLeavesOutputUntouched) {
    // Series 0 shares the ship type but no race; series 1 the race but no ship type.
    THullCatalogue c = oneSeriesCatalogue(hull(1, 1, 3, 1, 1), hull(2, 1, 0, 0, 0));
    c.SeriesHulls.push_back(hull(1, 2, 0, 0, 0));
    c.SeriesNames.push_back("Вторая");
    c.SeriesDescriptions.push_back("Описание.");

    // A byte pattern that no field of these records gives, so that any field written shows.
    TEffectiveHull before;
    std::memset(&before, 0x5A, sizeof before);
    // Indexes 0 and 1 exist but fail on one mask each; -1, 2 and 1000 lie outside the two series.
    for (int series : {-1, 0, 1, 2, 1000}) {
        TEffectiveHull out = before;
        EXPECT_FALSE(c.ComputeEffectiveHull(0, 0, series, out)) << series;
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << "series " << series;
    }
    TStringList list;
    c.FillSeriesList(0, 0, list);
    EXPECT_TRUE(list.empty());
}

TEST(Rules, FillSeriesListAppendsInSeriesOrderWithoutClearing) {
    THullCatalogue c;
    c.BaseHulls[2][3] = hull(4, 8, 3, 1, 1);
    const int masks[][2] = {{4, 8}, {1, 8}, {31, 63}, {4, 1}, {6, 12}};
    for (int i = 0; i < int(std::size(masks)); ++i) {
        c.SeriesHulls.push_back(hull(masks[i][0], masks[i][1], 0, 0, 0));
        c.SeriesNames.push_back("N" + std::to_string(i));
        c.SeriesDescriptions.push_back("D");
    }
    TStringList list{"kept"};
    c.FillSeriesList(2, 3, list);
    c.FillSeriesList(2, 3, list);
    EXPECT_EQ(list, (TStringList{"kept", "N0", "N2", "N4", "N0", "N2", "N4"}));
    for (int i = 0; i < int(std::size(masks)); ++i) {
        TEffectiveHull out{};
        const bool listed = i % 2 == 0;
        EXPECT_EQ(c.ComputeEffectiveHull(2, 3, i, out), listed) << i;
    }
}

TEST(Rules, EmptyCatalogueAppliesNothing) {
    const THullCatalogue c;
    TStringList list;
    TEffectiveHull out{};
    for (int r = 0; r < RaceCount; ++r) {
        for (int t = 0; t < ShipTypeCount; ++t) {
            c.FillSeriesList(r, t, list);
            EXPECT_FALSE(c.ComputeEffectiveHull(r, t, 0, out));
        }
    }
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(c.indexOfSeriesName(""), -1);
}

// Names are stored in CP1251, where Ё and ё lie outside the run of the other Russian letters, so
// "ёЖ" finding "Ёж" tests their case folding. Index 3 repeats index 1 but for case, and the lookup
// must give 1. A partial name, е written for ё, and an empty text all give -1.
TEST(Rules, LookUpByNameIgnoresCaseAndTakesTheFirst) {
    THullCatalogue c;
    for (const char* name : {"Идеал", "Чёрная вдова", "Mixed Latin", "чёрная вдова", "Ёж"}) {
        c.SeriesNames.push_back(*cp1251::fromUtf8(name));
        c.SeriesHulls.push_back({});
        c.SeriesDescriptions.push_back("");
    }
    const struct {
        const char* Text;
        int Index;
    } cases[] = {{"ЧЁРНАЯ ВДОВА", 1}, {"чёрная вдова", 1}, {"идеал", 0},         {"MIXED latin", 2},
                 {"ёЖ", 4},           {"Чёрная", -1},      {"Черная вдова", -1}, {"", -1}};
    for (const auto& k : cases)
        EXPECT_EQ(c.indexOfSeriesName(*cp1251::fromUtf8(k.Text)), k.Index) << k.Text;
}

} // namespace
