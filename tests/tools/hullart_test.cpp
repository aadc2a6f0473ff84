// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// hullart's star clearance and ships' overlap, on small pictures with a known answer and on every
// shipped hull.
#include "catalogue/block_layout.h"
#include "catalogue/hull_records.h"
#include "tests/support/block_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

namespace {

const std::string Tool = HULLART_PATH;
const std::filesystem::path Hulls = HULL_ART_DIR;

int clearance(const std::filesystem::path& svg, int size, int gap) {
    const std::string command = Tool + " clearance '" + svg.string() + "' " + std::to_string(size) +
                                " " + std::to_string(gap) + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path shippedHull(int race, int type) {
    return Hulls / ("hull_r" + std::to_string(race) + "_t" + std::to_string(type) + ".svg");
}

// The share of pixels the two ships cover together of those either covers, as hullart prints
// it; -1 when hullart fails.
double overlap(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string command =
        Tool + " overlap '" + a.string() + "' '" + b.string() + "' 75 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double share = -1;
    if (std::fscanf(pipe, "%lf", &share) != 1)
        share = -1;
    return ::pclose(pipe) == 0 ? share : -1;
}

// A 15 px square ship spanning pixels shipX..shipX+14 and 30..44, and one star; either group can
// be left out.
std::string picture(int starX, int starY, bool stars = true, bool ship = true, int shipX = 30) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"75\" height=\"75\" "
                      "viewBox=\"0 0 75 75\"><rect width=\"75\" height=\"75\" fill=\"#000000\"/>";
    if (stars)
        svg += "<g id=\"stars\"><rect x=\"" + std::to_string(starX) + "\" y=\"" +
               std::to_string(starY) + "\" width=\"1\" height=\"1\" fill=\"#ffffff\"/></g>";
    if (ship)
        svg += "<g id=\"ship\"><rect x=\"" + std::to_string(shipX) +
               "\" y=\"30\" width=\"15\" height=\"15\" fill=\"#c08040\"/></g>";
    return svg + "</svg>";
}

struct TCase {
    const char* What;
    std::string Svg;
    bool Clear;
};

TEST(HullArt, ClearanceCountsPixelsBetweenStarAndShip) {
    const TCase cases[] = {
        {"four background pixels between", picture(49, 37), true},
        {"three background pixels between", picture(48, 37), false},
        {"diagonal, far enough", picture(48, 48), true},
        {"diagonal, too near", picture(46, 47), false},
        {"hidden behind the ship", picture(37, 37), false},
        {"no star group", picture(10, 10, false), false},
        {"no ship group", picture(10, 10, true, false), false},
    };
    TTempDir dir;
    for (const TCase& c : cases) {
        TBlockFixture::writeBytes(dir / "p.svg", c.Svg);
        EXPECT_EQ(clearance(dir / "p.svg", 75, 4) == 0, c.Clear) << c.What;
    }
}

TEST(HullArt, OverlapIsSharedShipPixelsOverEitherShips) {
    struct {
        const char* What;
        int ShipX;
        double Share;
    } const cases[] = {
        {"the same place", 30, 1.0},
        {"a third of the width apart", 35, 10.0 / 20.0},
        {"side by side", 45, 0.0},
    };
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "a.svg", picture(5, 5));
    for (const auto& c : cases) {
        TBlockFixture::writeBytes(dir / "b.svg", picture(5, 5, true, true, c.ShipX));
        EXPECT_NEAR(overlap(dir / "a.svg", dir / "b.svg"), c.Share, 0.001) << c.What;
    }
    TBlockFixture::writeBytes(dir / "b.svg", picture(5, 5, true, false));
    EXPECT_EQ(overlap(dir / "a.svg", dir / "b.svg"), -1) << "a picture without a ship";
}

class ShippedHull : public testing::TestWithParam<int> {};

TEST_P(ShippedHull, StarsStayClearOfTheShipAtBothSizes) {
    const auto svg = shippedHull(GetParam() / ShipTypeCount, GetParam() % ShipTypeCount);
    EXPECT_EQ(clearance(svg, 75, 4), 0) << svg;
    EXPECT_EQ(clearance(svg, 150, 8), 0) << svg;
}

INSTANTIATE_TEST_SUITE_P(EveryBaseHull, ShippedHull, testing::Range(0, BaseRecordCount));

const std::filesystem::path Icons = ICON_DIR;
constexpr int IconSizes[] = {ICON_SIZES};

// The icon at every size it is installed at, kept as clear as the hull pictures for its size (4 px
// at 75): no star in an engine plume or on a pod. The 16 px images have a drawing of their own,
// which has no stars to stray.
TEST(ShippedIcon, StarsStayClearOfTheShipAtEverySize) {
    ASSERT_GE(std::size(IconSizes), 2u);
    for (const int size : IconSizes) {
        if (size == 16) {
            std::ifstream in(Icons / "icon16.svg");
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            EXPECT_NE(text.find("<svg"), std::string::npos);
            EXPECT_EQ(text.find("id=\"stars\""), std::string::npos);
            continue;
        }
        const int gap = std::max(1, (size * 4 + 37) / 75);
        EXPECT_EQ(clearance(Icons / "icon.svg", size, gap), 0)
            << size << " px, " << gap << " apart";
    }
}

// The catalogue's races and ship types, named for test names, which take ASCII only. Sized by
// their names, so that a new race or ship type fails to build here rather than name a test null.
constexpr auto RaceNames =
    std::to_array<const char*>({"Maloki", "Peleng", "Human", "Fayan", "Ghaal"});
constexpr auto TypeNames =
    std::to_array<const char*>({"Ranger", "Military", "Pirate", "Transport", "Liner", "Diplomat"});
static_assert(RaceNames.size() == RaceCount && TypeNames.size() == ShipTypeCount);

// Every two of the named pictures share at most the given part of their ship pixels.
template <std::size_t N, typename Picture>
void expectOutlinesApart(const std::array<const char*, N>& names, Picture picture, double most) {
    for (int a = 0; a < int(N); ++a)
        for (int b = a + 1; b < int(N); ++b) {
            const std::string pair =
                std::string(names[std::size_t(a)]) + " and " + names[std::size_t(b)];
            const double share = overlap(picture(a), picture(b));
            EXPECT_GE(share, 0) << pair;
            EXPECT_LE(share, most) << pair;
        }
}

// At 0.8 two ships share nine in ten of their pixels each: the outlines part by a pixel or two
// and the races differ in colour only, as five recolourings of one transport did (0.71 to 0.88),
// and the Малоки and Люди rangers, militaries and diplomats on one plan did (0.78 to 0.80). Ships
// of one type share a role and so a rough plan, which every pair keeps below 0.7.
constexpr double MostOverlapAcrossRaces = 0.7;
// Within a race the palette is one, so the outline alone must tell the types apart; at 0.67 to
// 0.77 militaries and liners differed only by turrets against window dots.
constexpr double MostOverlapWithinARace = 0.65;

class ShippedType : public testing::TestWithParam<int> {};

TEST_P(ShippedType, EachRaceDrawsItInItsOwnOutline) {
    const int type = GetParam();
    expectOutlinesApart(
        RaceNames, [&](int race) { return shippedHull(race, type); }, MostOverlapAcrossRaces);
}

INSTANTIATE_TEST_SUITE_P(EveryType, ShippedType, testing::Range(0, ShipTypeCount),
                         [](const auto& info) { return TypeNames[std::size_t(info.param)]; });

class ShippedRace : public testing::TestWithParam<int> {};

TEST_P(ShippedRace, EachTypeHasAnOutlineOfItsOwn) {
    const int race = GetParam();
    expectOutlinesApart(
        TypeNames, [&](int type) { return shippedHull(race, type); }, MostOverlapWithinARace);
}

INSTANTIATE_TEST_SUITE_P(EveryRace, ShippedRace, testing::Range(0, RaceCount),
                         [](const auto& info) { return RaceNames[std::size_t(info.param)]; });

} // namespace
