#pragma once

#include "catalogue/hull_records.h"

#include <string_view>

// What the reader and the builder both know of the block: its opening text and the number of
// base records that always follow the record count.
inline constexpr std::string_view HullBlockMagic = "Quarzelinthoven Hull Description File";
inline constexpr int BaseRecordCount = RaceCount * ShipTypeCount;
