// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QGroupBox;

// A group box as a screen reader meets it: a named group that labels its controls, and its
// title also as a text of its own where the title stands, so that a reader's review of the screen
// finds "Раса" above the race list as a sighted player reads it there.
QAccessibleInterface* newGroupBoxInterface(QGroupBox* box);
