// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/labeled_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

TLabeledEdit::TLabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), EditLabel(new TClickLabel(caption, parent)) {
    EditLabel->setTextFormat(Qt::PlainText);
    EditLabel->setBuddy(this);
    setAccessibleName(caption); // screen readers name the field by its caption
    fitToText(EditLabel);
    placeCaret(this);
}

void TLabeledEdit::setGeometry(int left, int top, int width, int height) {
    QLineEdit::setGeometry(left, top, width, height);
    placeLabel();
}

void TLabeledEdit::setLabelSize(int width, int height) {
    EditLabel->setWordWrap(true);
    EditLabel->setFixedSize(width, height);
    placeLabel();
}

void TLabeledEdit::placeLabel() {
    const QSize size = EditLabel->size();
    EditLabel->move(x() - 5 - size.width(), y() + (height() - size.height()) / 2);
}

void TLabeledEdit::keyPressEvent(QKeyEvent* event) {
    // The keys of the context menu's commands do what the menu does; only typed characters
    // meet the key handler. Pasted text is not filtered either way: leaving the field validates
    // whatever it holds.
    if (isEditingCommand(event) || !discardedByHandler(this, event, OnKeyPress))
        QLineEdit::keyPressEvent(event);
}

void TLabeledEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu or another window taking the focus is no exit from the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit exited(this);
}
