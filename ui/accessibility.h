// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// What screen readers are told of the window where Qt's own interfaces say too little or too
// much: the window is a frame, the current page tab is selected and a hidden one is absent,
// value-only check boxes cannot be changed, links can be pressed, a data label reads out its
// text, and every text is read by word and sentence without stopping the program. Installed
// once, before the window's controls are made.
void installAccessibleInterfaces();
