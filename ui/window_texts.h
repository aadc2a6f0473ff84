// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// The window's and the application's texts that the user reads, one home each: the program, its
// tests and the checks of the Windows build (scripts/windows.sh) take them from here.
namespace windowtexts {

inline constexpr std::u16string_view WindowCaption = u"Кварцелинтовен - типы кораблей";
// The taskbar button and the error boxes read the application's title.
inline constexpr std::u16string_view ApplicationTitle = u"Кварцелинтовен - типы корпусов";
// The box of a damaged catalogue, which ends the program.
inline constexpr std::u16string_view DamagedCaption = u"Error";
inline constexpr std::u16string_view DamagedText = u"Файл повреждён";
inline constexpr std::u16string_view DamagedButton = u"&Abort";
// The box of a search without hits, after which the program goes on.
inline constexpr std::u16string_view NoHitsCaption = u"Information";
inline constexpr std::u16string_view NoHitsText = u"Таких не бывает! ;-)";

} // namespace windowtexts
