// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

class QLineEdit;

// The window's small controls, each giving a Qt control what the window relies on, and the
// helpers that size and prepare controls.

// A check box as the designed platform has it: a Tag that carries data, and a click anywhere in
// its box toggles it, where Qt's own takes clicks on the mark and the caption's text only.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    int Tag = 0;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A push button that Enter presses as Space does, as users of the designed platform expect.
class TButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A drop-down list whose typed letter finds its item without telling screen readers that the
// hidden list of items took the focus (Qt searches through that list), so that a reader hears
// the new item as a change of the list itself, as after an arrow key, and the list keeps the focus.
class TDropDownList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked(QObject* sender);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A link label that takes the focus opens on Enter or Space, so the keyboard reaches it.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A link of the About page: the press of a screen reader opens it as a click or a key does.
class TLinkLabel : public TClickLabel {
    Q_OBJECT
public:
    using TClickLabel::TClickLabel;
    void activate() { emit clicked(this); }
};

// A label that shows data: its text is laid out as it stands and read out as it stands.
class TPlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPlainLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }
};

// A check box that only shows a value: neither the mouse, the keyboard nor a screen reader
// changes it, and it is drawn as legibly as one that can be changed.
class TReadOnlyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TReadOnlyCheckBox(const QString& caption, QWidget* parent);
};

// Sizes a label to its text as QLabel::adjustSize() does, laying a single line of plain text out
// once where QLabel's own size hint lays it out three times.
void fitToText(QLabel* label);

// Runs the action once, when the widget is first shown: for what only that widget needs.
void whenFirstShown(QWidget* widget, std::function<void()> action);

// Qt tells screen readers of a field's caret the first time the field takes the focus, before the
// focus itself, where the caret has never been placed; Orca then takes the field as focused and
// says nothing of it, and an empty field is never named. A caret placed once at the start is not
// told of again.
void placeCaret(QLineEdit* field);
