// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QComboBox;

// A drop-down list as a screen reader sees it: its item as its value (and on Linux as its name,
// its caption then as its description), the list of items as its one child, and its current item
// also as a number, so that a reader hears a closed list's new item as a change of the list's
// value while the list keeps the focus.
QAccessibleInterface* newDropDownListInterface(QComboBox* list);
