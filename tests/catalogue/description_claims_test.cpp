// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// A description may name a device or a slot count only where its series really changes it on
// at least one of the hulls it applies to: the player reads the description beside the hull the
// page shows, with slots already clamped and the base model's equipment already in place.
#include "catalogue/block_file.h"
#include "catalogue/block_reader.h"
#include "catalogue/cp1251.h"
#include "catalogue/hull_catalogue.h"
#include "tests/support/block_fixture.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using support::PrintTo;

enum class TFeature { Radar, Scanner, Droid, Tractor, Shield, Afterburn, Weapons, Artifacts };

// The words that name each feature: a trailing '*' takes any ending, a leading '*' any first
// half of a compound ("пятиорудийный"), otherwise the word must match whole ("поле" names the
// field generator, "полезный" does not).
struct TNaming {
    TFeature Feature;
    const char* Caption;
    std::vector<const char*> Words;
};

const std::array<TNaming, 8>& namings() {
    static const std::array<TNaming, 8> table{{
        {TFeature::Radar, "Радар", {"радар*", "локатор*"}},
        {TFeature::Scanner, "Сканер", {"сканер*"}},
        {TFeature::Droid, "Дроид", {"дроид*", "ремонтн*"}},
        {TFeature::Tractor, "Захват", {"захват*"}},
        {TFeature::Shield,
         "Генератор поля",
         {"генератор*", "щит*", "поле", "поля", "полю", "полем"}},
        {TFeature::Afterburn, "Форсаж", {"форсаж*"}},
        {TFeature::Weapons, "Оружие", {"оруди*", "*орудийн*", "оружи*", "пушк*", "ствол*"}},
        {TFeature::Artifacts, "Артефакты", {"артефакт*"}},
    }};
    return table;
}

bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// The description's words, lower case, Windows-1251.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isLetter(c)) {
            word += static_cast<char>(cp1251::toLower(c));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool names(const std::string& word, const char* utf8Pattern) {
    std::string pattern(utf8Pattern);
    const bool anyEnding = pattern.back() == '*';
    if (anyEnding)
        pattern.pop_back();
    const bool anyStart = pattern.front() == '*';
    if (anyStart)
        pattern.erase(0, 1);
    const std::string stem = *cp1251::fromUtf8(pattern);
    if (anyStart)
        return anyEnding ? word.find(stem) != std::string::npos : word.ends_with(stem);
    return anyEnding ? word.starts_with(stem) : word == stem;
}

// What the series changes on at least one hull it applies to, as the information page shows it.
std::set<TFeature> changedFeatures(const THullCatalogue& c, int series) {
    std::set<TFeature> changed;
    for (int r = 0; r < RaceCount; ++r) {
        for (int t = 0; t < ShipTypeCount; ++t) {
            TEffectiveHull hull{};
            if (!c.ComputeEffectiveHull(r, t, series, hull))
                continue;
            const auto& base = c.BaseHulls[r][t];
            for (int e = 0; e < EquipmentCount; ++e) {
                const auto kind = static_cast<TEquipment>(e);
                if ((equipmentValue(hull, kind) > 0) != (equipmentValue(base, kind) > 0))
                    changed.insert(static_cast<TFeature>(e));
            }
            if (hull.Weapons != base.Weapons)
                changed.insert(TFeature::Weapons);
            if (hull.Artifacts != base.Artifacts)
                changed.insert(TFeature::Artifacts);
        }
    }
    return changed;
}

// Each word of the description that names a feature the series leaves unchanged, with the
// feature's caption, in UTF-8.
std::vector<std::string> falseNamings(const THullCatalogue& c, int series) {
    const auto changed = changedFeatures(c, series);
    std::vector<std::string> found;
    for (const auto& word : wordsOf(c.SeriesDescriptions[static_cast<std::size_t>(series)])) {
        for (const auto& naming : namings()) {
            if (changed.contains(naming.Feature))
                continue;
            for (const char* pattern : naming.Words) {
                if (names(word, pattern)) {
                    found.push_back(cp1251::toUtf8(word) + " (" + naming.Caption + ")");
                    break;
                }
            }
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words)
        text += (text.empty() ? "" : ", ") + w;
    return text;
}

struct TClaimCase {
    const char* Name;
    int TypeMask; // 1: the first hull only, 3: both
    std::int8_t THullCharacteristics::*Field;
    int Value;
    const char* Description;
    std::vector<std::string> FalseNamings;
};

class Claims : public testing::TestWithParam<TClaimCase> {};

// Two hulls: the first with five guns, no artifact slot and no scanner, the second without radar.
TEST_P(Claims, AreReadAgainstTheHullsTheSeriesGives) {
    const auto& p = GetParam();
    THullCatalogue c;
    c.BaseHulls[0][0] = TBlockFixture::base(0, 0, 5, 0);
    c.BaseHulls[0][0].Scanner = -1;
    c.BaseHulls[0][1] = TBlockFixture::base(0, 1, 3, 1);
    c.BaseHulls[0][1].Radar = -1;
    auto series = TBlockFixture::series(1, p.TypeMask);
    series.*p.Field = static_cast<std::int8_t>(p.Value);
    c.SeriesHulls.push_back(series);
    c.SeriesNames.push_back("Серия");
    c.SeriesDescriptions.push_back(*cp1251::fromUtf8(p.Description));
    const auto found = falseNamings(c, 0);
    EXPECT_TRUE(found == p.FalseNamings) << "found: " << joined(found);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, Claims,
    testing::Values(
        TClaimCase{"DeviceTheBaseAlreadyHas",
                   1,
                   &THullCharacteristics::Scanner,
                   1,
                   "Со сканером и радаром.",
                   {"радаром (Радар)"}},
        TClaimCase{"DeviceOneHullGains", 3, &THullCharacteristics::Radar, 1, "С РАДАРОМ.", {}},
        TClaimCase{"DeviceRemoved",
                   1,
                   &THullCharacteristics::Shield,
                   -1,
                   "Без генератора поля, зато полезный трюм.",
                   {}},
        TClaimCase{"DeviceRemovalTheBaseAlreadyHas",
                   1,
                   &THullCharacteristics::Scanner,
                   -1,
                   "Сканер не ставится, поле есть.",
                   {"сканер (Сканер)", "поле (Генератор поля)"}},
        TClaimCase{"WeaponsClampedAtFive",
                   1,
                   &THullCharacteristics::Weapons,
                   2,
                   "Два лишних орудия.",
                   {"орудия (Оружие)"}},
        TClaimCase{
            "WeaponsOneHullGains", 3, &THullCharacteristics::Weapons, 2, "Больше пушек.", {}},
        TClaimCase{"WeaponsInACompound",
                   1,
                   &THullCharacteristics::Weapons,
                   2,
                   "Пятиорудийный корпус.",
                   {"пятиорудийный (Оружие)"}},
        TClaimCase{"ArtifactsClampedAtZero",
                   1,
                   &THullCharacteristics::Artifacts,
                   -1,
                   "Без слота артефактов.",
                   {"артефактов (Артефакты)"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ShippedDescriptions, NameOnlyWhatTheirSeriesChanges) {
    THullCatalogue c;
    ASSERT_EQ(loadHullBlock(ownExecutablePath(), c), TLoadResult::Loaded);
    ASSERT_EQ(c.seriesCount(), 89);
    for (int s = 0; s < c.seriesCount(); ++s) {
        const auto found = falseNamings(c, s);
        EXPECT_TRUE(found.empty())
            << cp1251::toUtf8(c.SeriesNames[static_cast<std::size_t>(s)])
            << " names what none of its hulls gains or loses: " << joined(found);
    }
}

} // namespace
