// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

class QAbstractItemView;
class QAccessibleInterface;

// A list or table view as a screen reader meets it: the view, its header cells and its cells,
// each cell by its row and column. Qt 6.4's own interface answers a question about a cell
// outside the view with no cell, which its AT-SPI bridge then reads: any client ended the
// program by asking for the extent or the selection of row -1. Here every question about a
// cell outside the view is answered by a cell that is none: no row, no column, no extent, not
// selected, invalid, so that the bridge answers "nothing there" or an error.
QAccessibleInterface* newItemViewInterface(QAbstractItemView* view);
