// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The characteristics record of a base hull or a series. The block stores it as 18 packed
// little-endian bytes and the reader copies them straight into memory, so the layout is fixed.
#pragma pack(push, 1)
struct THullCharacteristics {
    std::uint8_t RaceMask;
    std::uint8_t TypeMask;
    std::int8_t Weapons;
    std::int8_t Artifacts;
    std::int8_t Radar;
    std::int8_t Scanner;
    std::int8_t Droid;
    std::int8_t Tractor;
    std::int8_t Shield;
    std::int8_t Afterburn;
    std::uint16_t Capacity;
    std::uint16_t Price;
    std::uint16_t Time;
    std::uint16_t Rarity;
};

// One base hull under one series: the same fields, other meanings.
struct TEffectiveHull {
    std::uint8_t RaceMask;
    std::uint8_t TypeMask;
    std::int8_t Weapons;
    std::int8_t Artifacts;
    std::int8_t Radar;
    std::int8_t Scanner;
    std::int8_t Droid;
    std::int8_t Tractor;
    std::int8_t Shield;
    std::int8_t Afterburn;
    std::uint16_t Capacity;
    std::uint16_t Price;
    std::uint16_t Time;
    std::uint16_t Rarity;
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little,
              "records are copied byte for byte from a little-endian block");

template <typename Record> constexpr bool hasHullLayout() {
    return sizeof(Record) == 18 && offsetof(Record, RaceMask) == 0 &&
           offsetof(Record, TypeMask) == 1 && offsetof(Record, Weapons) == 2 &&
           offsetof(Record, Artifacts) == 3 && offsetof(Record, Radar) == 4 &&
           offsetof(Record, Scanner) == 5 && offsetof(Record, Droid) == 6 &&
           offsetof(Record, Tractor) == 7 && offsetof(Record, Shield) == 8 &&
           offsetof(Record, Afterburn) == 9 && offsetof(Record, Capacity) == 10 &&
           offsetof(Record, Price) == 12 && offsetof(Record, Time) == 14 &&
           offsetof(Record, Rarity) == 16;
}
static_assert(hasHullLayout<THullCharacteristics>());
static_assert(hasHullLayout<TEffectiveHull>());

inline constexpr int RaceCount = 5;
inline constexpr int ShipTypeCount = 6;
// A mask has one bit per race or ship type, in one byte; these have every bit.
static_assert(RaceCount <= 8 && ShipTypeCount <= 8);
inline constexpr std::uint8_t AllRacesMask = (1u << RaceCount) - 1;
inline constexpr std::uint8_t AllShipTypesMask = (1u << ShipTypeCount) - 1;
inline constexpr std::size_t HullRecordSize = 18;

// The kinds of equipment, in record order.
enum class TEquipment : std::uint8_t { Radar, Scanner, Droid, Tractor, Shield, Afterburn };
inline constexpr int EquipmentCount = 6;

template <typename Record> constexpr auto equipmentValue(const Record& r, TEquipment e) {
    switch (e) {
    case TEquipment::Radar:
        return r.Radar;
    case TEquipment::Scanner:
        return r.Scanner;
    case TEquipment::Droid:
        return r.Droid;
    case TEquipment::Tractor:
        return r.Tractor;
    case TEquipment::Shield:
        return r.Shield;
    case TEquipment::Afterburn:
        break;
    }
    return r.Afterburn;
}
