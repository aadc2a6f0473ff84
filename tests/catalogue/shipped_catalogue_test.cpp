// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Facts of the catalogue that this test program carries appended to its own executable, as the
// program does.
#include "catalogue/block_reader.h"
#include "catalogue/cp1251.h"
#include "catalogue/hull_search.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Remembers where the last read ended.
class TEndRecordingFile final : public TBlockFile {
public:
    explicit TEndRecordingFile(const std::filesystem::path& path) : m_file(path) {}
    std::int64_t size() override { return m_file.size(); }
    void seek(std::int64_t p) override { m_file.seek(p); }
    std::int64_t position() override { return m_file.position(); }
    // A read that throws leaves LastReadEnd and Reads as they were, since both change after the
    // inner read returns.
    void readExact(void* d, std::size_t n) override {
        m_file.readExact(d, n);
        LastReadEnd = m_file.position();
        ++Reads;
    }
    void close() override { m_file.close(); }

    std::int64_t LastReadEnd = -1;
    int Reads = 0;

private:
    TOsFile m_file;
};

// The tests share one catalogue, loaded once for the suite, so a test that changed it would change
// what the others see.
class Shipped : public testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue = new THullCatalogue;
        TEndRecordingFile file(ownExecutablePath());
        // Size and end of reading are noted here because the loader closes the file before it
        // returns; the end comes from the last readExact, not from position() afterwards.
        fileSize = file.size();
        ASSERT_EQ(loadHullBlock(file, *catalogue), TLoadResult::Loaded);
        lastReadEnd = file.LastReadEnd;
    }
    static void TearDownTestSuite() { delete catalogue; }

    // The name must be one that code page 1251 can hold, because the conversion's result is
    // dereferenced at once.
    static int series(const char* utf8Name) {
        return catalogue->indexOfSeriesName(*cp1251::fromUtf8(utf8Name));
    }
    static std::string name(int series) {
        return cp1251::toUtf8(catalogue->SeriesNames.at(static_cast<std::size_t>(series)));
    }

    static inline THullCatalogue* catalogue = nullptr;
    static inline std::int64_t fileSize = 0;
    static inline std::int64_t lastReadEnd = 0;
};

TEST_F(Shipped, BlockHasItsFiguresAndEndsAtTheTrailer) {
    TOsFile file(ownExecutablePath());
    unsigned char trailer[TrailerSize];
    file.seek(file.size() - static_cast<std::int64_t>(TrailerSize));
    file.readExact(trailer, TrailerSize);
    const std::uint32_t length = loadLe32(trailer);
    EXPECT_EQ(length, 11384u);
    unsigned char count[2];
    // The length counts the whole block with its trailer, so the block starts that many bytes
    // before the end of the file, and the count lies at a fixed offset from there.
    file.seek(file.size() - length + static_cast<std::int64_t>(RecordCountOffset));
    file.readExact(count, 2);
    // 119 records are 30 base hulls (5 races by 6 ship types) and the 89 series checked below.
    EXPECT_EQ(loadLe16(count), 119);

    EXPECT_EQ(catalogue->seriesCount(), 89);
    EXPECT_EQ(catalogue->SeriesNames.size(), 89u);
    EXPECT_EQ(catalogue->SeriesDescriptions.size(), 89u);
    EXPECT_EQ(lastReadEnd, fileSize - 4) << "the last record ends where the trailer begins";
}

TEST_F(Shipped, DescriptionsAreDistinctSentencesOfTheirLengths) {
    std::size_t total = 0;
    for (int i = 0; i < 89; ++i) {
        const std::string_view d = catalogue->SeriesDescriptions[static_cast<std::size_t>(i)];
        total += d.size();
        EXPECT_GE(d.size(), 25u) << name(i);
        // Series 44 alone may reach 136 bytes, and the check after the loop shows that it does.
        EXPECT_LE(d.size(), i == 44 ? 136u : 135u) << name(i);
        EXPECT_EQ(d.back(), '.') << name(i);
        // Each description finds itself once, so a duplicate would give 2 for both copies.
        EXPECT_EQ(std::count(catalogue->SeriesDescriptions.begin(),
                             catalogue->SeriesDescriptions.end(), d),
                  1)
            << name(i);
    }
    EXPECT_EQ(catalogue->SeriesDescriptions[44].size(), 136u);
    EXPECT_EQ(total, 7397u);
}

// Walks every race and ship type and checks that FillSeriesList and ComputeEffectiveHull agree on
// which series apply and in what order.
TEST_F(Shipped, ApplicablePairsPerBaseHull) {
    int pairs = 0;
    std::vector<bool> seriesUsed(89, false);
    for (int r = 0; r < RaceCount; ++r) {
        for (int t = 0; t < ShipTypeCount; ++t) {
            TStringList list;
            catalogue->FillSeriesList(r, t, list);
            ASSERT_FALSE(list.empty());
            // Series 0 to 4 are the generic ones, in race order, so the race number is also an
            // index into SeriesNames.
            EXPECT_EQ(list.front(), catalogue->SeriesNames[static_cast<std::size_t>(r)])
                << "the race's generic series comes first";
            EXPECT_GE(list.size(), 5u);
            EXPECT_LE(list.size(), 19u);
            pairs += static_cast<int>(list.size());
            int applicable = 0;
            for (int s = 0; s < 89; ++s) {
                TEffectiveHull out{};
                if (catalogue->ComputeEffectiveHull(r, t, s, out)) {
                    seriesUsed[static_cast<std::size_t>(s)] = true;
                    // The list holds only applicable series, so its index advances on a hit alone:
                    // if series 0, 5 and 9 apply, they are compared with entries 0, 1 and 2.
                    EXPECT_EQ(list.at(static_cast<std::size_t>(applicable++)),
                              catalogue->SeriesNames[static_cast<std::size_t>(s)]);
                    // Each equipment value is 1 or -1 here; 0 does not occur in the shipped data
                    // for a pair that applies.
                    for (int e = 0; e < EquipmentCount; ++e)
                        EXPECT_EQ(std::abs(equipmentValue(out, static_cast<TEquipment>(e))), 1);
                }
            }
            // Catches a list longer than the matches; a shorter one already fails at list.at().
            EXPECT_EQ(applicable, static_cast<int>(list.size()));
        }
    }
    EXPECT_EQ(pairs, 306);
    EXPECT_TRUE(std::all_of(seriesUsed.begin(), seriesUsed.end(), [](bool u) { return u; }));
    TStringList fewest, most;
    catalogue->FillSeriesList(3, 3, fewest);
    catalogue->FillSeriesList(1, 2, most);
    EXPECT_EQ(fewest.size(), 5u);
    EXPECT_EQ(most.size(), 19u);
}

// Adds base and series by hand, since ComputeEffectiveHull gives the sums already clamped. The
// limits are 1 to 5 weapons and 0 to 4 artifacts, so a sum of 6 weapons counts as high and one of
// 0 as low.
TEST_F(Shipped, SlotSumsBeyondTheLimitsBeforeClamping) {
    int weaponsHigh = 0, weaponsLow = 0, artifactsHigh = 0, artifactsLow = 0;
    for (int r = 0; r < RaceCount; ++r) {
        for (int t = 0; t < ShipTypeCount; ++t) {
            const auto& b = catalogue->BaseHulls[r][t];
            for (const auto& s : catalogue->SeriesHulls) {
                if (!seriesApplies(b, s))
                    continue;
                const int w = b.Weapons + s.Weapons;
                const int a = b.Artifacts + s.Artifacts;
                weaponsHigh += w > 5;
                weaponsLow += w <= 0;
                artifactsHigh += a > 4;
                artifactsLow += a < 0;
            }
        }
    }
    EXPECT_EQ(weaponsHigh, 32);
    EXPECT_EQ(weaponsLow, 2);
    EXPECT_EQ(artifactsHigh, 20);
    EXPECT_EQ(artifactsLow, 5);
}

TEST_F(Shipped, ClampedHullsOfTheShippedData) {
    // The first case ends at both lower limits, 1 weapon and 0 artifacts, and the last at both
    // upper ones, 5 and 4.
    const struct {
        int Race, Type;
        const char* Series;
        int Weapons, Artifacts;
    } cases[] = {{4, 3, "Экстрим-фул", 1, 0},
                 {0, 1, "Чёрная вдова", 5, 1},
                 {0, 1, "Карающий луч", 5, 0},
                 {3, 0, "Идеал", 5, 4}};
    for (const auto& k : cases) {
        TEffectiveHull out{};
        ASSERT_TRUE(catalogue->ComputeEffectiveHull(k.Race, k.Type, series(k.Series), out))
            << k.Series;
        EXPECT_EQ(out.Weapons, k.Weapons) << k.Series;
        EXPECT_EQ(out.Artifacts, k.Artifacts) << k.Series;
    }
}

TSearchCriteria everything(bool allEquipment) {
    TSearchCriteria c;
    for (int r = 0; r < RaceCount; ++r)
        c.Races.push_back(r);
    for (int t = 0; t < ShipTypeCount; ++t)
        c.ShipTypes.push_back(t);
    if (allEquipment) {
        for (int e = 0; e < EquipmentCount; ++e)
            c.RequiredEquipment.insert(static_cast<TEquipment>(e));
    }
    return c;
}

TEST_F(Shipped, SearchAsTheWindowOpens) {
    const auto hits = SearchHulls(*catalogue, everything(true));
    // Requiring all equipment leaves 70 of the 306 pairs. A wrong count ends the test before
    // front() and back() are used.
    ASSERT_EQ(hits.size(), 70u);
    const auto& first = hits.front();
    EXPECT_EQ(first.Hit.RaceIndex, 0);
    EXPECT_EQ(first.Hit.TypeIndex, 0);
    EXPECT_EQ(name(first.Hit.SeriesIndex), "Чёрная вдова");
    EXPECT_EQ(first.Hull.Weapons, 5);
    EXPECT_EQ(first.Hull.Artifacts, 2);
    const auto& last = hits.back();
    EXPECT_EQ(last.Hit.RaceIndex, 4);
    EXPECT_EQ(last.Hit.TypeIndex, 5);
    EXPECT_EQ(name(last.Hit.SeriesIndex), "Эльдорадо");
    EXPECT_EQ(last.Hull.Weapons, 2);
    EXPECT_EQ(last.Hull.Artifacts, 4);

    std::vector<std::string> malokRangers;
    for (const auto& h : hits) {
        if (h.Hit.RaceIndex == 0 && h.Hit.TypeIndex == 0)
            malokRangers.push_back(name(h.Hit.SeriesIndex));
    }
    EXPECT_EQ(malokRangers,
              (std::vector<std::string>{"Чёрная вдова", "Мангуст", "Гугол", "Идеал"}));
    // With races and types given in ascending order, hits rise by race, then type, then series.
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return std::tie(a.Hit.RaceIndex, a.Hit.TypeIndex, a.Hit.SeriesIndex) <
               std::tie(b.Hit.RaceIndex, b.Hit.TypeIndex, b.Hit.SeriesIndex);
    }));
}

TEST_F(Shipped, SearchMinimumsAndOrder) {
    auto criteria = everything(false);
    EXPECT_EQ(SearchHulls(*catalogue, criteria).size(), 306u);
    const auto withZero = SearchHulls(*catalogue, criteria);
    // Clamping gives every hull at least 1 weapon, so raising the minimum to 1 drops none.
    criteria.MinWeapons = 1;
    EXPECT_EQ(SearchHulls(*catalogue, criteria).size(), withZero.size())
        << "a weapons minimum of 0 admits what 1 admits";

    // The ideal series stays with both minimums at their highest, as each race's last ranger.
    auto strict = everything(true);
    strict.MinWeapons = 5;
    strict.MinArtifacts = 4;
    const auto best = SearchHulls(*catalogue, strict);
    int ideals = 0;
    for (const auto& h : best) {
        if (name(h.Hit.SeriesIndex) == "Идеал" && h.Hit.TypeIndex == 0)
            ++ideals;
    }
    EXPECT_EQ(ideals, 5);

    // Races and ship types come in the order given, not in index order.
    TSearchCriteria reversed;
    reversed.Races = {4, 0};
    reversed.ShipTypes = {5, 0};
    const auto hits = SearchHulls(*catalogue, reversed);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Hit.RaceIndex, 4);
    EXPECT_EQ(hits.front().Hit.TypeIndex, 5);
    EXPECT_EQ(hits.back().Hit.RaceIndex, 0);
    EXPECT_EQ(hits.back().Hit.TypeIndex, 0);
    // Empty race and type lists mean nothing to search, not everything.
    EXPECT_TRUE(SearchHulls(*catalogue, TSearchCriteria{}).empty());
}

} // namespace
