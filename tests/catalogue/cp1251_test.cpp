#include "catalogue/cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const auto back = cp1251::fromUtf8(cp1251::toUtf8(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Cp1251, EncodesRussianAndRejectsWhatItCannotHold) {
    EXPECT_EQ(cp1251::fromUtf8("Ёж №1"), std::string("\xA8\xE6 \xB9"
                                                     "1"));
    std::size_t bad = 99;
    EXPECT_FALSE(cp1251::fromUtf8("ab\xE2\x88\x9E", &bad)); // the infinity sign
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(cp1251::fromUtf8("\xC3", &bad)); // truncated sequence
    EXPECT_EQ(bad, 0u);
}

TEST(Cp1251, FoldsLatinAndCyrillicCase) {
    EXPECT_TRUE(cp1251::equalsIgnoreCase(*cp1251::fromUtf8("ЁЖИК Ґ Ї Є Ў AbZ"),
                                         *cp1251::fromUtf8("ёжик ґ ї є ў aBz")));
    EXPECT_FALSE(cp1251::equalsIgnoreCase(*cp1251::fromUtf8("Е"), *cp1251::fromUtf8("Ё")));
    EXPECT_FALSE(cp1251::equalsIgnoreCase("ab", "abc"));
}

} // namespace
