// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// A description may name a device or a slot count only where its series really changes it on
// at least one of the hulls it applies to: the player reads the description beside the hull the
// page shows, with slots already clamped and the base model's equipment already in place. Each
// shipped description is also read phrase by phrase: every word that claims something (a device,
// slots, hold, price, time, rarity, a number) lies in a phrase whose facts hold on every hull.
#include "catalogue/block_file.h"
#include "catalogue/block_reader.h"
#include "catalogue/cp1251.h"
#include "catalogue/hull_catalogue.h"
#include "tests/support/block_fixture.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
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

// What a phrase of a description states, about the hulls of some races and ship types: a
// device's place (1 fits, -1 cannot be fitted), a slot count or its change against the base
// model, the series' hold, price, time or rarity within bounds, or that no other series of the
// same hull goes beyond it.
enum class TFact {
    Radar,
    Scanner,
    Droid,
    Tractor,
    Shield,
    Afterburn,
    Weapons,
    Artifacts,
    WeaponsGained,
    ArtifactsGained,
    Capacity,
    Price,
    Time,
    Rarity,
    DearestOfItsHulls,
    CheapestOfItsHulls,
    LatestOfItsHulls,
    RarestOfItsHulls,
};

struct TClaim {
    TFact Fact;
    int Min = 0;
    int Max = 0;
    int Races = AllRacesMask;
    int Types = AllShipTypesMask;
};

TClaim fits(TFact device) {
    return {device, 1, 1};
}
TClaim noPlace(TFact device) {
    return {device, -1, -1};
}
TClaim between(TFact fact, int min, int max) {
    return {fact, min, max};
}
TClaim exactly(TFact fact, int value) {
    return {fact, value, value};
}
TClaim only(TClaim claim, int races, int types) {
    claim.Races = races;
    claim.Types = types;
    return claim;
}
std::vector<TClaim> anyEquipment() {
    std::vector<TClaim> all;
    for (const auto f : {TFact::Radar, TFact::Scanner, TFact::Droid, TFact::Tractor, TFact::Shield,
                         TFact::Afterburn})
        all.push_back(fits(f));
    return all;
}

// A phrase, as it stands in the description (letter case aside), and what it states.
struct TPhrase {
    const char* Text;
    std::vector<TClaim> Claims;
};

// The words that claim something checkable, beside those that name a feature (equipment, hold,
// price, time, rarity, numbers and comparisons): a trailing '*' takes any ending, as in namings().
const std::vector<const char*>& claimWords() {
    static const std::vector<const char*> words = [] {
        const std::vector<std::vector<const char*>> groups{
            {"оборудовани*"},
            {"трюм*", "тесн*", "простор*", "вместительн*"},
            {"цена", "цены", "цене", "цену", "ценой", "полцены", "дешев*", "дешёв*", "дорог*",
             "дороже", "недорог*", "даром", "грош*", "бесцен*", "наценк*"},
            {"поздн*", "ранн*", "новейш*"},
            {"редк*", "редок", "реже", "штучн*", "часто", "чаще"},
            {"один",    "одна",    "одно",     "одним",     "одного", "одной", "одну",   "два",
             "две",     "двух",    "двумя",    "три",       "трёх",   "тремя", "четыр*", "пять",
             "пяти",    "пятью",   "пятое",    "пятую",     "пятый",  "пятая", "вдвое",  "втрое",
             "полтора", "полторы", "половин*", "вполовину", "треть",  "трети", "двойн*", "тройн*"},
            {"больше", "меньше", "выше", "ниже", "слабее", "сильнее", "лишн*", "сверх", "ещё",
             "самый", "самая", "самое", "самые", "самых"},
        };
        std::vector<const char*> w;
        for (const auto& group : groups)
            w.insert(w.end(), group.begin(), group.end());
        for (const auto& naming : namings())
            w.insert(w.end(), naming.Words.begin(), naming.Words.end());
        return w;
    }();
    return words;
}

struct TWordAt {
    std::string Text; // lower case, Windows-1251
    std::size_t Begin, End;
};

std::vector<TWordAt> wordsAt(std::string_view lower) {
    std::vector<TWordAt> words;
    std::size_t i = 0;
    while (i < lower.size()) {
        if (!isLetter(static_cast<unsigned char>(lower[i]))) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < lower.size() && isLetter(static_cast<unsigned char>(lower[i])))
            ++i;
        words.push_back({std::string(lower.substr(begin, i - begin)), begin, i});
    }
    return words;
}

std::string lowered(std::string_view cp1251Text) {
    std::string text(cp1251Text);
    for (char& ch : text)
        ch = static_cast<char>(cp1251::toLower(static_cast<unsigned char>(ch)));
    return text;
}

std::optional<TFeature> featureOf(TFact fact) {
    switch (fact) {
    case TFact::WeaponsGained:
        return TFeature::Weapons;
    case TFact::ArtifactsGained:
        return TFeature::Artifacts;
    default:
        break;
    }
    if (fact <= TFact::Artifacts)
        return static_cast<TFeature>(fact);
    return std::nullopt;
}

// The value a fact is about on one hull; extremes compare the series with the others of the hull.
int factValue(TFact fact, const TEffectiveHull& hull, const THullCharacteristics& base) {
    if (fact <= TFact::Afterburn) {
        const int v = equipmentValue(hull, static_cast<TEquipment>(fact));
        return (v > 0) - (v < 0);
    }
    switch (fact) {
    case TFact::Weapons:
        return hull.Weapons;
    case TFact::Artifacts:
        return hull.Artifacts;
    case TFact::WeaponsGained:
        return hull.Weapons - base.Weapons;
    case TFact::ArtifactsGained:
        return hull.Artifacts - base.Artifacts;
    case TFact::Capacity:
        return hull.Capacity;
    case TFact::Price:
    case TFact::DearestOfItsHulls:
    case TFact::CheapestOfItsHulls:
        return hull.Price;
    case TFact::Time:
    case TFact::LatestOfItsHulls:
        return hull.Time;
    default:
        break;
    }
    return hull.Rarity;
}

bool isExtreme(TFact fact) {
    return fact >= TFact::DearestOfItsHulls;
}

// Whether no other series of the hull goes beyond this one's value, in the fact's direction.
bool holdsExtreme(const THullCatalogue& c, int race, int type, int series, TFact fact) {
    TEffectiveHull own{};
    c.ComputeEffectiveHull(race, type, series, own);
    const auto& base = c.BaseHulls[race][type];
    const int sign = fact == TFact::CheapestOfItsHulls ? -1 : 1;
    for (int other = 0; other < c.seriesCount(); ++other) {
        TEffectiveHull hull{};
        if (c.ComputeEffectiveHull(race, type, other, hull) &&
            sign * factValue(fact, hull, base) > sign * factValue(fact, own, base))
            return false;
    }
    return true;
}

// Everything wrong with a description read against its phrases: a phrase not in it, a phrase
// stating nothing or about no hull, a fact false on a hull, a claiming word outside every phrase,
// a feature the series changes that no phrase states. In UTF-8.
std::vector<std::string> claimFaults(const THullCatalogue& c, int series,
                                     const std::vector<TPhrase>& phrases) {
    std::vector<std::string> faults;
    const std::string text = lowered(c.SeriesDescriptions[static_cast<std::size_t>(series)]);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::set<TFeature> stated;
    for (const auto& phrase : phrases) {
        const std::string quoted = std::string("«") + phrase.Text + "»";
        const std::string wanted = lowered(*cp1251::fromUtf8(phrase.Text));
        bool found = false;
        for (auto at = text.find(wanted); !wanted.empty() && at != std::string::npos;
             at = text.find(wanted, at + 1)) {
            const std::size_t end = at + wanted.size();
            if ((at > 0 && isLetter(static_cast<unsigned char>(text[at - 1]))) ||
                (end < text.size() && isLetter(static_cast<unsigned char>(text[end]))))
                continue;
            spans.emplace_back(at, end);
            found = true;
        }
        if (!found)
            faults.push_back(quoted + " is not in the text");
        if (phrase.Claims.empty())
            faults.push_back(quoted + " states nothing");
        for (const auto& claim : phrase.Claims) {
            if (const auto feature = featureOf(claim.Fact))
                stated.insert(*feature);
            int hulls = 0;
            for (int r = 0; r < RaceCount; ++r) {
                for (int t = 0; t < ShipTypeCount; ++t) {
                    TEffectiveHull hull{};
                    if (!(claim.Races >> r & 1) || !(claim.Types >> t & 1) ||
                        !c.ComputeEffectiveHull(r, t, series, hull))
                        continue;
                    ++hulls;
                    const int v = factValue(claim.Fact, hull, c.BaseHulls[r][t]);
                    const bool holds = isExtreme(claim.Fact)
                                           ? holdsExtreme(c, r, t, series, claim.Fact)
                                           : v >= claim.Min && v <= claim.Max;
                    if (!holds)
                        faults.push_back(quoted + " is false on race " + std::to_string(r) +
                                         ", type " + std::to_string(t) + " (" + std::to_string(v) +
                                         ")");
                }
            }
            if (hulls == 0)
                faults.push_back(quoted + " is about no hull of the series");
        }
    }
    for (const auto& word : wordsAt(text)) {
        const bool claims = std::any_of(claimWords().begin(), claimWords().end(),
                                        [&](const char* p) { return names(word.Text, p); });
        const bool read = std::any_of(spans.begin(), spans.end(), [&](const auto& s) {
            return s.first <= word.Begin && word.End <= s.second;
        });
        if (claims && !read)
            faults.push_back("«" + cp1251::toUtf8(word.Text) + "» claims what no phrase checks");
    }
    for (const auto feature : changedFeatures(c, series)) {
        if (!stated.contains(feature))
            faults.push_back(std::string("the change of ") +
                             namings()[static_cast<std::size_t>(feature)].Caption + " goes unsaid");
    }
    return faults;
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

struct TReadingCase {
    const char* Name;
    int Weapons;
    int Scanner;
    int Price;
    const char* Description;
    std::vector<TPhrase> Phrases;
    std::vector<std::string> Faults;
};

class Reading : public testing::TestWithParam<TReadingCase> {};

// The two hulls of Claims, one series for both, and a second series, dearer, for the second only.
TEST_P(Reading, FindsEveryClaimThatDoesNotHold) {
    const auto& p = GetParam();
    THullCatalogue c;
    c.BaseHulls[0][0] = TBlockFixture::base(0, 0, 5, 0);
    c.BaseHulls[0][0].Scanner = -1;
    c.BaseHulls[0][1] = TBlockFixture::base(0, 1, 3, 1);
    c.BaseHulls[0][1].Radar = -1;
    auto series = TBlockFixture::series(1, 3);
    series.Weapons = static_cast<std::int8_t>(p.Weapons);
    series.Scanner = static_cast<std::int8_t>(p.Scanner);
    series.Price = static_cast<std::uint16_t>(p.Price);
    auto dearer = TBlockFixture::series(1, 2);
    dearer.Price = 200;
    c.SeriesHulls = {series, dearer};
    c.SeriesNames = {"Серия", "Другая"};
    c.SeriesDescriptions = {*cp1251::fromUtf8(p.Description), "Дороже."};
    const auto found = claimFaults(c, 0, p.Phrases);
    EXPECT_TRUE(found == p.Faults) << "found: " << joined(found);
}

const TClaim fiveGuns{TFact::Weapons, 5, 5};

INSTANTIATE_TEST_SUITE_P(
    Fixture, Reading,
    testing::Values(
        TReadingCase{"EveryClaimHolds",
                     2,
                     0,
                     50,
                     "Пять орудий за полцены.",
                     {{"пять орудий", {fiveGuns}}, {"за полцены", {{TFact::Price, 50, 50}}}},
                     {}},
        TReadingCase{"FactFalseOnOneHull",
                     1,
                     0,
                     110,
                     "Пять орудий.",
                     {{"пять орудий", {fiveGuns}}},
                     {"«пять орудий» is false on race 0, type 1 (4)"}},
        TReadingCase{"DevicePlaceFalseOnOneHull",
                     0,
                     0,
                     110,
                     "Сканер ставится.",
                     {{"сканер ставится", {{TFact::Scanner, 1, 1}}}},
                     {"«сканер ставится» is false on race 0, type 0 (-1)"}},
        TReadingCase{
            "ClaimingWordsLeftUnread",
            2,
            0,
            110,
            "Пять орудий, трюм тесный.",
            {{"пять орудий", {fiveGuns}}},
            {"«трюм» claims what no phrase checks", "«тесный» claims what no phrase checks"}},
        TReadingCase{"PhraseOnlyInsideLongerWords",
                     2,
                     0,
                     110,
                     "Пять орудийных башен.",
                     {{"пять орудий", {fiveGuns}}},
                     {"«пять орудий» is not in the text", "«пять» claims what no phrase checks",
                      "«орудийных» claims what no phrase checks"}},
        TReadingCase{
            "ChangeUnsaid", 2, 0, 110, "Без переделок.", {}, {"the change of Оружие goes unsaid"}},
        TReadingCase{"PhraseStatingNothing",
                     2,
                     0,
                     110,
                     "Пять орудий.",
                     {{"пять орудий", {}}},
                     {"«пять орудий» states nothing", "the change of Оружие goes unsaid"}},
        TReadingCase{"ClaimAboutNoHull",
                     2,
                     0,
                     110,
                     "Пять орудий.",
                     {{"пять орудий", {fiveGuns, {TFact::Weapons, 5, 5, 2, AllShipTypesMask}}}},
                     {"«пять орудий» is about no hull of the series"}},
        TReadingCase{"DearestBeatenOnOneHull",
                     0,
                     0,
                     110,
                     "Самый дорогой.",
                     {{"самый дорогой", {{TFact::DearestOfItsHulls}}}},
                     {"«самый дорогой» is false on race 0, type 1 (110)"}},
        TReadingCase{"DearestOnEveryHull",
                     0,
                     0,
                     300,
                     "Самый дорогой.",
                     {{"самый дорогой", {{TFact::DearestOfItsHulls}}}},
                     {}}),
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

// The phrases of every shipped description, in series order, with what each states.
struct TSeriesPhrases {
    const char* Series;
    std::vector<TPhrase> Phrases;
};

const std::vector<TSeriesPhrases>& shippedPhrases() {
    using F = TFact;
    const TClaim tight = between(F::Capacity, 1, 99);
    const TClaim roomy = between(F::Capacity, 101, 200);
    const TClaim cheap = between(F::Price, 1, 99);
    const TClaim dear = between(F::Price, 101, 400);
    const TClaim late = between(F::Time, 50, 100);
    const TClaim rare = between(F::Rarity, 20, 100);
    const TClaim halfPrice = exactly(F::Price, 50);
    const TClaim fiveGuns = exactly(F::Weapons, 5);
    const TClaim fourOrFiveGuns = between(F::Weapons, 4, 5);
    const TClaim fourArtifacts = exactly(F::Artifacts, 4);
    const TClaim gunMore = exactly(F::WeaponsGained, 1);
    const TClaim gunLess = exactly(F::WeaponsGained, -1);
    static const std::vector<TSeriesPhrases> table{
        {"Трантболл", {}},
        {"Херши", {}},
        {"Стандарт", {}},
        {"Калай", {{"место для захвата", {fits(F::Tractor)}}}},
        {"Омоко", {{"крепления для захвата", {fits(F::Tractor)}}}},
        {"Тадай", {{"место для захвата", {fits(F::Tractor)}}}},
        {"Кацап", {{"с местом под захват", {fits(F::Tractor)}}}},
        {"Трек", {{"креплениями под захват", {fits(F::Tractor)}}}},
        {"Лантака",
         {{"на пятую часть дороже", {exactly(F::Price, 120)}},
          {"место для захвата есть", {fits(F::Tractor)}}}},
        {"Олапу",
         {{"захват ставится", {fits(F::Tractor)}}, {"вдвое реже", {exactly(F::Rarity, 2)}}}},
        {"Визор", {{"ставится сканер", {fits(F::Scanner)}}}},
        {"Мутабор",
         {{"трюм тесноват", {tight}},
          {"два лишних слота артефактов", {exactly(F::ArtifactsGained, 2)}},
          {"форсаж", {fits(F::Afterburn)}}}},
        {"Тяжёлый гавон",
         {{"орудий два", {exactly(F::Weapons, 2)}},
          {"артефактов четыре", {fourArtifacts}},
          {"форсаж", {fits(F::Afterburn)}},
          {"место под сканер и генератор поля", {fits(F::Scanner), fits(F::Shield)}}}},
        {"Эльдорадо",
         {{"штучная", {rare}},
          {"втрое дороже", {exactly(F::Price, 300)}},
          {"встанет любое оборудование", anyEquipment()},
          {"артефактов на один больше", {exactly(F::ArtifactsGained, 1)}}}},
        {"Святой Брамин", {{"за полцены", {halfPrice}}, {"сняв одно орудие", {gunLess}}}},
        {"Экстрим-лайт",
         {{"орудием меньше", {gunLess}},
          {"генератор поля не ставится", {noPlace(F::Shield)}},
          {"есть форсаж", {fits(F::Afterburn)}}}},
        {"Экстрим-фул",
         {{"одно орудие", {exactly(F::Weapons, 1)}},
          {"форсаж", {fits(F::Afterburn)}},
          {"дроид и генератор поля не ставятся", {noPlace(F::Droid), noPlace(F::Shield)}}}},
        {"Бизнес-класс",
         {{"есть место и сканеру, и генератору поля", {fits(F::Scanner), fits(F::Shield)}}}},
        {"Орландо",
         {{"отказались от захвата", {noPlace(F::Tractor)}}, {"ещё одного орудия", {gunMore}}}},
        {"Благодать",
         {{"дроид не ставится", {noPlace(F::Droid)}}, {"на форсаже", {fits(F::Afterburn)}}}},
        {"Омаха", {{"одним орудием меньше", {gunLess}}, {"есть форсаж", {fits(F::Afterburn)}}}},
        {"Индиго",
         {{"орудием больше", {gunMore}}, {"место под генератор поля", {fits(F::Shield)}}}},
        {"Мириада",
         {{"лишнее орудие", {gunMore}},
          {"четыре артефакта", {fourArtifacts}},
          {"форсаж", {fits(F::Afterburn)}},
          {"место под генератор поля", {fits(F::Shield)}}}},
        {"Эконом",
         {{"самые дешёвые", {{F::CheapestOfItsHulls}}},
          {"ни сканера, ни дроида не поставить", {noPlace(F::Scanner), noPlace(F::Droid)}},
          {"форсажа нет", {noPlace(F::Afterburn)}}}},
        {"Экспериметр",
         {{"почти даром", {between(F::Price, 1, 20)}},
          {"с трюмом вдвое меньше обычного", {exactly(F::Capacity, 50)}},
          {"форсаж есть", {fits(F::Afterburn)}},
          {"радар, сканер и генератор поля не ставятся",
           {noPlace(F::Radar), noPlace(F::Scanner), noPlace(F::Shield)}}}},
        {"Большой челнок",
         {{"почти на треть больше обычного", {between(F::Capacity, 125, 133)}},
          {"захват не ставится", {noPlace(F::Tractor)}}}},
        {"Багамот",
         {{"трюм в полтора с лишним раза больше типового", {between(F::Capacity, 151, 175)}},
          {"цена двойная", {exactly(F::Price, 200)}}}},
        {"Мирта",
         {{"с одним орудием", {exactly(F::Weapons, 1)}},
          {"генератор поля не ставится", {noPlace(F::Shield)}},
          {"цена меньше половины", {between(F::Price, 1, 49)}}}},
        {"Тортило",
         {{"поздние", {late}},
          {"трюм почти вдвое больше обычного", {between(F::Capacity, 175, 199)}},
          {"ставится генератор поля", {fits(F::Shield)}},
          {"цена выше двойной", {between(F::Price, 201, 299)}}}},
        {"Глобал-союз",
         {{"вдвое увеличила трюм", {exactly(F::Capacity, 200)}},
          {"место генератору поля", {fits(F::Shield)}}}},
        {"Аррива",
         {{"променяли орудие", {gunLess}},
          {"просторный трюм", {roomy}},
          {"место для захвата", {fits(F::Tractor)}}}},
        {"Захадум",
         {{"реже которой нет", {{F::RarestOfItsHulls}}},
          {"ставится любое оборудование", anyEquipment()},
          {"орудий четыре-пять", {fourOrFiveGuns}},
          {"артефакт лишь у пирата",
           {only(exactly(F::Artifacts, 1), AllRacesMask, 4),
            only(exactly(F::Artifacts, 0), AllRacesMask, AllShipTypesMask & ~4)}}}},
        {"Толстяк Крю",
         {{"форсаж есть", {fits(F::Afterburn)}}, {"дроиду места нет", {noPlace(F::Droid)}}}},
        {"Феникс Крю", {{"пять орудий", {fiveGuns}}, {"четыре слота артефактов", {fourArtifacts}}}},
        {"Курьер",
         {{"орудием меньше", {gunLess}},
          {"артефактов от трёх", {between(F::Artifacts, 3, 4)}},
          {"форсаж", {fits(F::Afterburn)}},
          {"место под генератор поля", {fits(F::Shield)}},
          {"дроид и захват не ставятся", {noPlace(F::Droid), noPlace(F::Tractor)}}}},
        {"Легион смерти", {{"пять орудий", {fiveGuns}}}},
        {"Ночной ястреб",
         {{"на форсаже", {fits(F::Afterburn)}}, {"генератор поля ставится", {fits(F::Shield)}}}},
        {"Чёрная вдова", {{"пять орудий", {fiveGuns}}, {"с форсажем", {fits(F::Afterburn)}}}},
        {"Убишак", {{"дроид не ставится", {noPlace(F::Droid)}}}},
        {"Карающий луч",
         {{"дешёвый", {cheap}}, {"без единого слота артефактов", {exactly(F::Artifacts, 0)}}}},
        {"Жалящая стрела",
         {{"за полцены", {halfPrice}},
          {"с форсажем", {fits(F::Afterburn)}},
          {"двумя лишними слотами артефактов", {exactly(F::ArtifactsGained, 2)}}}},
        {"Возмездие неба", {{"с форсажем", {fits(F::Afterburn)}}}},
        {"Неопатруль",
         {{"вместо орудия слот артефактов", {gunLess, exactly(F::ArtifactsGained, 1)}},
          {"место для захвата", {fits(F::Tractor)}}}},
        {"Слепая ярость",
         {{"радар и сканер не ставятся", {noPlace(F::Radar), noPlace(F::Scanner)}},
          {"за полцены четыре-пять орудий", {halfPrice, fourOrFiveGuns}}}},
        {"Чегантина",
         {{"поздняя и дорогая", {late, dear}},
          {"пять орудий", {fiveGuns}},
          {"два слота артефактов", {exactly(F::Artifacts, 2)}},
          {"трюм вдвое больше обычного", {exactly(F::Capacity, 200)}},
          {"ставится ремонтный дроид", {fits(F::Droid)}}}},
        {"Микробус",
         {{"дешёвая и редкая", {between(F::Price, 1, 50), rare}},
          {"без места для дроида и генератора поля", {noPlace(F::Droid), noPlace(F::Shield)}},
          {"без форсажа", {noPlace(F::Afterburn)}}}},
        {"Техноскала",
         {{"самая поздняя", {{F::LatestOfItsHulls}}},
          {"ещё два слота артефактов", {exactly(F::ArtifactsGained, 2)}},
          {"место под захват", {fits(F::Tractor)}}}},
        {"Бравада",
         {{"дешёвый", {between(F::Price, 1, 50)}},
          {"тесным трюмом", {tight}},
          {"сканер не ставится", {noPlace(F::Scanner)}},
          {"форсажа нет", {noPlace(F::Afterburn)}}}},
        {"Жандарм",
         {{"на форсаже", {fits(F::Afterburn)}},
          {"генератор поля им ставить некуда", {noPlace(F::Shield)}}}},
        {"Антивелмурин",
         {{"пять орудий, у гаальцев четыре",
           {only(fiveGuns, AllRacesMask & ~16, AllShipTypesMask),
            only(exactly(F::Weapons, 4), 16, AllShipTypesMask)}},
          {"ещё слот артефактов", {exactly(F::ArtifactsGained, 1)}},
          {"дроид ставится", {fits(F::Droid)}},
          {"есть форсаж", {fits(F::Afterburn)}}}},
        {"Барбариан",
         {{"просторный трюм", {roomy}},
          {"место для захвата", {fits(F::Tractor)}},
          {"форсажа нет", {noPlace(F::Afterburn)}}}},
        {"Супернова",
         {{"поздний редкий", {late, rare}},
          {"пять орудий", {fiveGuns}},
          {"четыре слота артефактов", {fourArtifacts}}}},
        {"Красный топор", {{"сканер не ставится", {noPlace(F::Scanner)}}}},
        {"Энхансер",
         {{"недорогой", {cheap}},
          {"орудие убрали", {gunLess}},
          {"места под захват", {fits(F::Tractor)}}}},
        {"Чистотел",
         {{"по четыре орудия и слота артефактов", {exactly(F::Weapons, 4), fourArtifacts}}}},
        {"Камикадзе",
         {{"почти без трюма", {between(F::Capacity, 1, 30)}},
          {"пять орудий", {fiveGuns}},
          {"четыре слота артефактов", {fourArtifacts}},
          {"сканер, дроид, генератор поля не ставятся",
           {noPlace(F::Scanner), noPlace(F::Droid), noPlace(F::Shield)}}}},
        {"Цербер",
         {{"на орудие слабее", {gunLess}},
          {"сканер не ставится", {noPlace(F::Scanner)}},
          {"дроид и захват ставятся", {fits(F::Droid), fits(F::Tractor)}},
          {"есть форсаж", {fits(F::Afterburn)}}}},
        {"Ябуша", {{"орудие и два слота артефактов", {gunMore, exactly(F::ArtifactsGained, 2)}}}},
        {"Весёлый Роджер",
         {{"четыре-пять орудий", {fourOrFiveGuns}},
          {"генератор поля не ставится", {noPlace(F::Shield)}}}},
        {"Растеряха",
         {{"орудий четыре-пять", {fourOrFiveGuns}},
          {"артефактов четыре", {fourArtifacts}},
          {"дроид и генератор поля не встают", {noPlace(F::Droid), noPlace(F::Shield)}}}},
        {"Фервекс-лякуша", {{"теснее и дешевле", {tight, cheap}}}},
        {"Каракатица", {{"пять орудий", {fiveGuns}}}},
        {"Гнилой зуб",
         {{"просторным трюмом", {roomy}},
          {"генератора поля не поставить", {noPlace(F::Shield)}},
          {"форсажа нет", {noPlace(F::Afterburn)}}}},
        {"Подранок вселенной",
         {{"по дешёвке", {between(F::Price, 1, 60)}},
          {"вместо выбитого орудия слот артефактов", {gunLess, exactly(F::ArtifactsGained, 1)}}}},
        {"Арривал Толосум",
         {{"пять орудий", {fiveGuns}},
          {"ещё два слота артефактов", {exactly(F::ArtifactsGained, 2)}}}},
        {"Малый Кранк", {{"просторном трюме", {roomy}}, {"на форсаже", {fits(F::Afterburn)}}}},
        {"Жажда мести",
         {{"пятиорудийных", {fiveGuns}},
          {"генератор поля ставится, дроид нет", {fits(F::Shield), noPlace(F::Droid)}}}},
        {"Чёрный череп", {{"сканер не ставится", {noPlace(F::Scanner)}}}},
        {"Кость страха",
         {{"дорогая", {dear}},
          {"пять орудий", {fiveGuns}},
          {"место под генератор поля", {fits(F::Shield)}}}},
        {"Заноза", {{"пятое орудие", {fiveGuns}}}},
        {"Саранча",
         {{"трюм тесный", {tight}},
          {"сканер и генератор поля не ставятся", {noPlace(F::Scanner), noPlace(F::Shield)}}}},
        {"Лужа Чваха",
         {{"одним орудием меньше", {gunLess}}, {"ставится генератор поля", {fits(F::Shield)}}}},
        {"Тратахан",
         {{"тесноватым трюмом", {tight}}, {"ремонтный дроид на него ставится", {fits(F::Droid)}}}},
        {"Голодный пенчекряк",
         {{"вдвое дороже", {exactly(F::Price, 200)}},
          {"артефактов четыре", {fourArtifacts}},
          {"форсаж", {fits(F::Afterburn)}},
          {"рейнджеру ещё орудие", {only(gunMore, AllRacesMask, 1)}}}},
        {"Ксвиру",
         {{"трюм вдвое меньше обычного", {exactly(F::Capacity, 50)}},
          {"четыре слота артефактов", {fourArtifacts}},
          {"форсаж", {fits(F::Afterburn)}},
          {"место под генератор поля", {fits(F::Shield)}}}},
        {"Новый Ксвиру",
         {{"редкого", {rare}},
          {"орудий уже четыре, артефактов тоже", {exactly(F::Weapons, 4), fourArtifacts}},
          {"есть форсаж", {fits(F::Afterburn)}}}},
        {"Катозавр",
         {{"четыре-пять орудий", {fourOrFiveGuns}}, {"артефактов у них четыре", {fourArtifacts}}}},
        {"Хищник",
         {{"пятью орудиями", {fiveGuns}},
          {"лишним слотом артефактов", {exactly(F::ArtifactsGained, 1)}}}},
        {"Фантом",
         {{"пять орудий", {fiveGuns}},
          {"артефактов четыре", {fourArtifacts}},
          {"место под любое оборудование", anyEquipment()}}},
        {"Звёздный скиталец",
         {{"трюм чуть просторнее обычного", {between(F::Capacity, 101, 120)}},
          {"сканер не ставится", {noPlace(F::Scanner)}}}},
        {"Пыль времени",
         {{"за полцены", {halfPrice}},
          {"слотом артефактов меньше", {exactly(F::ArtifactsGained, -1)}},
          {"сканер и дроид не ставятся", {noPlace(F::Scanner), noPlace(F::Droid)}}}},
        {"Стальная чмыса",
         {{"четыре слота артефактов", {fourArtifacts}}, {"форсаж", {fits(F::Afterburn)}}}},
        {"Оружейник", {{"пять орудий", {fiveGuns}}}},
        {"Мангуст",
         {{"на форсаже", {fits(F::Afterburn)}},
          {"слотов артефактов у него четыре", {fourArtifacts}}}},
        {"Факрай",
         {{"лишним орудием", {gunMore}},
          {"просторным трюмом", {roomy}},
          {"без форсажа", {noPlace(F::Afterburn)}}}},
        {"Слопка", {{"пять орудий", {fiveGuns}}, {"сканер ставить некуда", {noPlace(F::Scanner)}}}},
        {"Одинокий странник",
         {{"самый дорогой", {{F::DearestOfItsHulls}}},
          {"огромный трюм", {between(F::Capacity, 150, 200)}},
          {"лишнее орудие", {gunMore}},
          {"нет форсажа", {noPlace(F::Afterburn)}}}},
        {"Гугол",
         {{"ещё орудие", {gunMore}},
          {"ещё слот артефактов", {exactly(F::ArtifactsGained, 1)}},
          {"форсаж", {fits(F::Afterburn)}}}},
        {"Идеал",
         {{"орудий и артефактов сколько вообще бывает", {fiveGuns, fourArtifacts}},
          {"ставится любое оборудование", anyEquipment()}}},
    };
    return table;
}

TEST(ShippedDescriptions, StateOnlyWhatHoldsOnEveryHull) {
    THullCatalogue c;
    ASSERT_EQ(loadHullBlock(ownExecutablePath(), c), TLoadResult::Loaded);
    ASSERT_EQ(static_cast<int>(shippedPhrases().size()), c.seriesCount());
    for (int s = 0; s < c.seriesCount(); ++s) {
        const auto& entry = shippedPhrases()[static_cast<std::size_t>(s)];
        const std::string name = cp1251::toUtf8(c.SeriesNames[static_cast<std::size_t>(s)]);
        ASSERT_EQ(name, entry.Series) << "the table follows the series order";
        const auto faults = claimFaults(c, s, entry.Phrases);
        EXPECT_TRUE(faults.empty()) << name << ": " << joined(faults);
    }
}

// «Форсаж» is a mode of the engines: no clause gives it a place or speaks of fitting it.
TEST(ShippedDescriptions, SpeakOfAfterburnAsAModeOfTheEngines) {
    THullCatalogue c;
    ASSERT_EQ(loadHullBlock(ownExecutablePath(), c), TLoadResult::Loaded);
    int spoken = 0;
    for (std::size_t s = 0; s < c.SeriesDescriptions.size(); ++s) {
        std::vector<std::vector<std::string>> clauses(1);
        std::string word;
        for (const char ch : lowered(c.SeriesDescriptions[s]) + ".") {
            if (isLetter(static_cast<unsigned char>(ch))) {
                word += ch;
                continue;
            }
            if (!word.empty())
                clauses.back().push_back(std::move(word));
            word.clear();
            if (std::string_view(",;:.").find(ch) != std::string_view::npos)
                clauses.emplace_back();
        }
        for (const auto& clause : clauses) {
            const auto any = [&](std::initializer_list<const char*> patterns) {
                return std::any_of(clause.begin(), clause.end(), [&](const std::string& w) {
                    return std::any_of(patterns.begin(), patterns.end(),
                                       [&](const char* p) { return names(w, p); });
                });
            };
            if (!any({"форсаж*"}))
                continue;
            ++spoken;
            EXPECT_FALSE(any({"место", "места", "ставит*", "ставят*", "постав*"}))
                << cp1251::toUtf8(c.SeriesNames[s]);
        }
    }
    EXPECT_GT(spoken, 0);
}

} // namespace
