// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/keys.h"

#include <QKeyEvent>
#include <QKeySequence>

char16_t keyCharacter(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0; // moves the focus before any field sees it
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        const int key = event->key();
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char16_t>(key - Qt::Key_A + 1);
        return 0;
    }
    // Delete and Ctrl+Delete carry the character DEL; they edit, they type nothing.
    const QString text = event->text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return 0;
    return text.front().unicode();
}

bool isEditingCommand(const QKeyEvent* event) {
    // The commands of an edit field's context menu, by their keys.
    for (const QKeySequence::StandardKey command :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
          QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll}) {
        if (event->matches(command))
            return true;
    }
    return false;
}

bool discardedByHandler(QObject* sender, QKeyEvent* event, const TKeyPressHandler& handler) {
    char16_t key = keyCharacter(event);
    if (key == 0 || !handler)
        return false;
    handler(sender, key);
    if (key != 0)
        return false;
    event->accept();
    return true;
}
