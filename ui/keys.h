// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QKeyEvent;
class QObject;

// A control's key handler: called directly with the character a key press types, before the
// control sees the key; it may set the character to 0 to discard the key.
using TKeyPressHandler = std::function<void(QObject* sender, char16_t& key)>;

// The character a key event stands for, as a character-based key handler sees it: the typed
// text, or the control character of Enter, Escape, Backspace and Ctrl+letter; 0 for keys that
// type nothing (arrows, Delete, function keys).
char16_t keyCharacter(const QKeyEvent* event);

// Whether the key is one of an edit field's menu commands: undo, redo, cut, copy, paste,
// delete, select all.
bool isEditingCommand(const QKeyEvent* event);

// Offers the key's character to the handler; true when the handler discarded it, and the
// event is then accepted.
bool discardedByHandler(QObject* sender, QKeyEvent* event, const TKeyPressHandler& handler);
