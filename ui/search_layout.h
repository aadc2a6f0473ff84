// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// The search page's places, from the counts of the boxes its groups hold, and the window's
// size, which grows where the groups no longer fit the designed page.

#include "catalogue/hull_records.h"

#include <algorithm>

namespace searchlayout {

// A place as the design gives it: left, top, width and height within the parent.
struct TPlace {
    int Left, Top, Width, Height;
    constexpr int bottom() const { return Top + Height; } // the first row below it
};

// A group holds one box a row, 17 high at a pitch of 16 from 16 below its top edge (neighbours
// share a line of pixels), and its "any" button 4 below the last row.
inline constexpr int BoxLeft = 8;
inline constexpr int BoxHeight = 17;
inline constexpr int ButtonHeight = 17;
constexpr int rowTop(int row) {
    return 16 + 16 * row;
}
constexpr int buttonTop(int rows) {
    return rowTop(rows) + 4;
}

// Races above ship types, a pixel apart. Below its last control a group keeps 8 pixels, the
// ship types' 7, which ends it 4 pixels above the designed page's bottom.
inline constexpr TPlace RaceGroup{4, 4, 89, buttonTop(RaceCount) + ButtonHeight + 8};
inline constexpr TPlace TypeGroup{4, RaceGroup.bottom() + 1, 89,
                                  buttonTop(ShipTypeCount) + ButtonHeight + 7};
// The equipment under the two minimum fields, and the start button 7 below it.
inline constexpr TPlace EquipmentGroup{100, 60, 149, rowTop(EquipmentCount - 1) + BoxHeight + 8};
inline constexpr TPlace StartButton{100, EquipmentGroup.bottom() + 7, 149, 33};

// The designed client area, and a page of it as the page control's tabs and frame leave it.
inline constexpr int DesignedWindowWidth = 421;
inline constexpr int DesignedWindowHeight = 306;
inline constexpr int DesignedPageHeight = 274;
// The design keeps 4 pixels between a page's edge and its outermost controls.
inline constexpr int PageMargin = 4;

// The window grows by what the groups need below the designed page.
inline constexpr int WindowHeight =
    DesignedWindowHeight + std::max(0, std::max(TypeGroup.bottom(), StartButton.bottom()) +
                                           PageMargin - DesignedPageHeight);

} // namespace searchlayout
