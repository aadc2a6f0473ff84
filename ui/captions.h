// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/hull_records.h"

#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

// The captions of the races, the ship types and the equipment, in the catalogue's order: bit i
// of a mask, equipment field i. The pages, the results, hullart's contact sheet and the tests
// take them from here.
namespace captions {

inline constexpr auto Races =
    std::to_array<std::u16string_view>({u"Малоки", u"Пеленги", u"Люди", u"Фэяне", u"Гаальцы"});
inline constexpr auto ShipTypes = std::to_array<std::u16string_view>(
    {u"Рейнджер", u"Военный", u"Пират", u"Транспорт", u"Лайнер", u"Дипломат"});
// What a hull carries, as the information page names it.
inline constexpr auto Equipment = std::to_array<std::u16string_view>(
    {u"Радар", u"Сканер", u"Дроид", u"Захват", u"Генератор поля", u"Форсаж"});
// What a hull must take, as the search page names it: two of them at more length.
inline constexpr auto RequiredEquipment = std::to_array<std::u16string_view>(
    {u"Радар", u"Сканер", u"Ремонтный дроид", u"Захват", u"Генератор защиты", u"Форсаж"});

static_assert(Races.size() == RaceCount);
static_assert(ShipTypes.size() == ShipTypeCount);
static_assert(Equipment.size() == EquipmentCount);
static_assert(RequiredEquipment.size() == EquipmentCount);

inline QString text(std::u16string_view caption) {
    return QStringView(caption.data(), qsizetype(caption.size())).toString();
}

template <std::size_t N> QStringList texts(const std::array<std::u16string_view, N>& list) {
    QStringList out;
    out.reserve(qsizetype(N));
    for (const std::u16string_view caption : list)
        out << text(caption);
    return out;
}

} // namespace captions
