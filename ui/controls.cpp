// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/controls.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <utility>

void TButton::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier; masking it out lets that key click too, while
    // Ctrl, Shift or Alt still send the key to QPushButton.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TDropDownList::keyPressEvent(QKeyEvent* event) {
    const bool search = !view()->isVisible() && !event->text().isEmpty();
    const QSignalBlocker quiet(search ? view()->selectionModel() : nullptr);
    QComboBox::keyPressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The release also arrives when the pointer was dragged off the label after the press, and
    // then it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(this);
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
    // A label without a focus policy leaves these keys to QLabel.
    if (focusPolicy() != Qt::NoFocus &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        event->accept();
        emit clicked(this);
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

TReadOnlyCheckBox::TReadOnlyCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent) {
    // A disabled box would be greyed; this one takes neither clicks nor the focus instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void fitToText(QLabel* label) {
    const QString text = label->text();
    // What QLabel measures for one line of plain text in a frameless label without indent;
    // anything else takes QLabel's own way.
    if (label->textFormat() != Qt::PlainText || label->wordWrap() || label->frameWidth() != 0 ||
        label->indent() > 0 || text.contains(u'&') || text.contains(u'\n') ||
        !label->pixmap().isNull()) {
        label->adjustSize();
        return;
    }
    label->ensurePolished();
    // The margin counts on both sides: with margin 3, a text 50 wide needs 56 before the contents
    // margins.
    const int extra = 2 * label->margin();
    const QMargins margins = label->contentsMargins();
    const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
                          ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const int room = 2000 - extra - margins.left() - margins.right();
    const QRect box = label->fontMetrics().boundingRect(0, 0, room, 2000, flags, text);
    const QSize size(box.width() + extra + margins.left() + margins.right(),
                     box.height() + extra + margins.top() + margins.bottom());
    label->resize(size.expandedTo(label->minimumSize()).boundedTo(label->maximumSize()));
}

namespace {

class TFirstShow final : public QObject {
public:
    TFirstShow(QWidget* widget, std::function<void()> action)
        : QObject(widget), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && m_action) {
            watched->removeEventFilter(this);
            // Taken out before it runs, the action cannot run twice if showing the widget again
            // sends another event. The local copy also outlives this object should the action
            // delete the widget, and so nothing after the call may touch a member.
            const std::function<void()> action = std::exchange(m_action, nullptr);
            deleteLater();
            action();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

// A visible widget may get no further show event, so the action runs at once, before this returns.
void whenFirstShown(QWidget* widget, std::function<void()> action) {
    if (widget->isVisible())
        action();
    else
        new TFirstShow(widget, std::move(action));
}

void placeCaret(QLineEdit* field) {
    field->setCursorPosition(0);
}
