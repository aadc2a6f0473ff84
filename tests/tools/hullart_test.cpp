// hullart's star clearance, on small pictures with a known answer and on every shipped hull.
#include "tests/support/block_fixture.h"

#include <gtest/gtest.h>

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

// A 15 px square ship spanning pixels 30..44 and one star; either group can be left out.
std::string picture(int starX, int starY, bool stars = true, bool ship = true) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"75\" height=\"75\" "
                      "viewBox=\"0 0 75 75\"><rect width=\"75\" height=\"75\" fill=\"#000000\"/>";
    if (stars)
        svg += "<g id=\"stars\"><rect x=\"" + std::to_string(starX) + "\" y=\"" +
               std::to_string(starY) + "\" width=\"1\" height=\"1\" fill=\"#ffffff\"/></g>";
    if (ship)
        svg += "<g id=\"ship\"><rect x=\"30\" y=\"30\" width=\"15\" height=\"15\" "
               "fill=\"#c08040\"/></g>";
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

class ShippedHull : public testing::TestWithParam<int> {};

TEST_P(ShippedHull, StarsStayClearOfTheShipAtBothSizes) {
    const int race = GetParam() / 6, type = GetParam() % 6;
    const auto svg =
        Hulls / ("hull_r" + std::to_string(race) + "_t" + std::to_string(type) + ".svg");
    EXPECT_EQ(clearance(svg, 75, 4), 0) << svg;
    EXPECT_EQ(clearance(svg, 150, 8), 0) << svg;
}

INSTANTIATE_TEST_SUITE_P(AllThirty, ShippedHull, testing::Range(0, 30));

} // namespace
