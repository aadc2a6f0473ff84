// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// What the About page links to, as the shell receives it, and whom it credits. Without Qt, so
// that the Windows build's checks print them (tests/install/windows/window_texts.cpp).
inline constexpr const char* GameSiteAddress = "https://quarzelinthoven.example.org/";
inline constexpr const char* AuthorMailLink =
    "mailto:hullref-author@example.org?subject=\"Quarzelinthoven\"";
inline constexpr const char* AuthorCreditLine = "© Н. Звездин, 2026";
