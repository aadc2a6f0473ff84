// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/controls.h"
#include "ui/keys.h"

#include <QLineEdit>
#include <cstdint>

// An edit field with its caption label on its left, 5 pixels away and centred on it.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    TLabeledEdit(const QString& caption, QWidget* parent);

    using QLineEdit::setGeometry;
    void setGeometry(int left, int top, int width, int height);
    void setLabelSize(int width, int height); // for a caption that wraps

    TClickLabel* EditLabel;
    std::int32_t Tag = 0;
    TKeyPressHandler OnKeyPress;

signals:
    // The keyboard focus left for another control of the window.
    void exited(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeLabel();
};
