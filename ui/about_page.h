// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// What the About page links to and whom it credits.
extern const char* const GameSiteAddress;
extern const char* const AuthorMailAddress;
extern const char* const AuthorCreditLine;
