// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/cp1251.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace {

using support::PrintTo;

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // This includes 0x98, to which Windows-1251 assigns no character; it too needs a code point of
    // its own to come back.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const auto back = cp1251::fromUtf8(cp1251::toUtf8(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Cp1251, EncodesRussian) {
    // The literal is split because a hex escape takes every hex digit that follows, so the 1 would
    // join \xB9.
    EXPECT_EQ(cp1251::fromUtf8("Ёж №1"), std::string("\xA8\xE6 \xB9"
                                                     "1"));
}

struct TRefused {
    const char* Name;
    std::string_view Utf8;
    std::size_t Offset;
    bool Malformed;
};

class Cp1251Refuses : public testing::TestWithParam<TRefused> {};

TEST_P(Cp1251Refuses, SaysWhereAndWhy) {
    const TRefused& r = GetParam();
    // Starts with a wrong offset and the opposite flag, so a refusal that leaves failure unfilled
    // does not pass.
    cp1251::TUtf8Failure failure{99, !r.Malformed};
    EXPECT_FALSE(cp1251::fromUtf8(r.Utf8, &failure));
    EXPECT_EQ(failure.Offset, r.Offset);
    EXPECT_EQ(failure.Malformed, r.Malformed);
}

// C1 81, E0 81 81 and F0 80 81 81 all spell U+0041, which needs one byte; ED A0 80 is U+D800 and
// F4 90 80 80 would be U+110000.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Cp1251Refuses,
    testing::Values(TRefused{"NotInTheCodePage", "ab\xE2\x88\x9E", 2, false}, // infinity sign
                    TRefused{"OutsideThePlane", "a\xF0\x9F\x98\x80", 1, false},
                    TRefused{"Truncated", "\xC3", 0, true},
                    TRefused{"StrayContinuation", "a\x80", 1, true},
                    TRefused{"OverlongNul", std::string_view("x\xC0\x80", 3), 1, true},
                    TRefused{"OverlongLatinA", "\xC1\x81", 0, true},
                    TRefused{"OverlongThreeBytes", "\xE0\x81\x81", 0, true},
                    TRefused{"OverlongFourBytes", "\xF0\x80\x81\x81", 0, true},
                    TRefused{"Surrogate", "\xED\xA0\x80", 0, true},
                    TRefused{"BeyondU10FFFF", "\xF4\x90\x80\x80", 0, true},
                    TRefused{"FiveByteLead", "\xF8\x88\x80\x80\x80", 0, true},
                    TRefused{"ByteFF", "ab\xFF", 2, true}),
    support::CaseName);

TEST(Cp1251, FoldsLatinAndCyrillicCase) {
    // Ё, Ґ, Ї, Є and Ў lie outside the range where the cases are 0x20 apart: Ё is A8 and ё is B8,
    // so one fixed offset would not fold them.
    EXPECT_TRUE(cp1251::equalsIgnoreCase(*cp1251::fromUtf8("ЁЖИК Ґ Ї Є Ў AbZ"),
                                         *cp1251::fromUtf8("ёжик ґ ї є ў aBz")));
    EXPECT_FALSE(cp1251::equalsIgnoreCase(*cp1251::fromUtf8("Е"), *cp1251::fromUtf8("Ё")));
    EXPECT_FALSE(cp1251::equalsIgnoreCase("ab", "abc"));
}

// The fold is what a hash of names ignoring case rests on: equal folds exactly when the texts
// are equal ignoring case, over every pair of bytes.
TEST(Cp1251, FoldingAgreesWithTheComparison) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a));
            const std::string y(1, static_cast<char>(b));
            ASSERT_EQ(cp1251::foldCase(x) == cp1251::foldCase(y), cp1251::equalsIgnoreCase(x, y))
                << a << " " << b;
        }
    }
    EXPECT_EQ(cp1251::foldCase(*cp1251::fromUtf8("ЁЖ Z")), *cp1251::fromUtf8("ёж z"));
}

} // namespace
