// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/window_style.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <cmath>

namespace {

// Where the caption starts, and its clearance from the frame line on either side.
constexpr int TitleIndent = 8;
// Counted on both sides: a caption 40 pixels wide gets a label of 44, and centring the text leaves
// 2 at each end.
constexpr int TitlePadding = 2;

QColor frameLineColor(const QPalette& palette) {
    return palette.color(QPalette::Window).darker(140);
}

} // namespace

// QProxyStyle takes ownership of the base style.
TWindowStyle::TWindowStyle(QStyle* base) : QProxyStyle(base) {}

void TWindowStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Without hover events a tab bar never learns which tab is under the pointer.
    if (qobject_cast<QTabBar*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
}

void TWindowStyle::unpolish(QWidget* widget) {
    // Undone before the base style's own unpolish, the reverse of the order in polish.
    if (qobject_cast<QTabBar*>(widget))
        widget->setAttribute(Qt::WA_Hover, false);
    QProxyStyle::unpolish(widget);
}

QRect TWindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // Group boxes with a check box stay with the base style. drawComplexControl makes the same
    // test, and the two must change together, or one style would paint on the other's geometry.
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    const int textHeight = box->fontMetrics.height();
    switch (subControl) {
    case SC_GroupBoxLabel: {
        // Only the caption's own rectangle needs its width: measuring it shapes the text.
        const int width = box->text.isEmpty()
                              ? 0
                              : box->fontMetrics.horizontalAdvance(box->text) + 2 * TitlePadding;
        // Mirrored for right-to-left layouts: in a box 200 wide, a label of 44 at x = 8 moves to
        // 148.
        return visualRect(box->direction, box->rect, QRect(TitleIndent, 0, width, textHeight));
    }
    case SC_GroupBoxFrame:
        // With text 14 high the frame starts 7 down, level with the caption's middle. Without a
        // caption it fills the box.
        return box->rect.adjusted(0, box->text.isEmpty() ? 0 : textHeight / 2, 0, 0);
    case SC_GroupBoxContents:
        return box->rect.adjusted(3, box->text.isEmpty() ? 3 : textHeight + 2, -3, -3);
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void TWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    painter->save();
    if (box->subControls & SC_GroupBoxFrame) {
        const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
        // The label is cut out of the clip, so the lines break around the caption instead of
        // striking through it.
        QRegion outside(box->rect);
        if (!box->text.isEmpty())
            outside -= label;
        painter->setClipRegion(outside);
        painter->setRenderHint(QPainter::Antialiasing, false);
        // A dark line with a light one inside it, as a sunken edge on a button-face page.
        painter->setPen(frameLineColor(box->palette));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width. In a frame 100 wide the
        // dark verticals fall at 0 and 98, the light ones at 1 and 99, so both pairs stay inside.
        painter->drawRect(frame.adjusted(0, 0, -2, -2));
        painter->setPen(box->palette.color(QPalette::Light));
        painter->drawRect(frame.adjusted(1, 1, -1, -1));
        // Must come before the caption is drawn, since the clip excludes exactly its rectangle.
        painter->setClipping(false);
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        int alignment = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
            alignment |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, label, alignment, box->palette, box->state & State_Enabled,
                              box->text, QPalette::WindowText);
    }
    painter->restore();
}

void TWindowStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // The base style paints first; the translucent tint has to lie over the finished tab.
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabShape || !tab || !(tab->state & State_MouseOver) ||
        (tab->state & State_Selected) || !(tab->state & State_Enabled))
        return;
    // The hot tab: a highlight along its top edge and a light tint over its face.
    const QRect face = tab->rect.adjusted(2, 3, -2, -1);
    QColor accent = tab->palette.color(QPalette::Highlight);
    painter->save();
    painter->fillRect(QRect(face.left(), face.top(), face.width(), 2), accent);
    // 40 of 255, about 16 per cent, so the tab's face shows through. The tint starts below the
    // two-pixel strip.
    accent.setAlpha(40);
    painter->fillRect(face.adjusted(0, 2, 0, 0), accent);
    painter->restore();
}

int TNativeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    if (metric == PM_HeaderMargin)
        return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void TNativeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (element != PE_FrameLineEdit || !frame || ratio == std::floor(ratio) ||
        option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame's colour in this state, as the native style draws it at 100 %.
    QImage sample(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    {
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter samplePainter(&sample);
        QProxyStyle::drawPrimitive(element, &atOrigin, &samplePainter, widget);
    }
    const QColor colour = sample.pixelColor(0, sample.height() / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour, 0)); // cosmetic: one device pixel
    painter->setBrush(Qt::NoBrush);
    const qreal half = 0.5 / ratio;
    painter->drawRect(QRectF(option->rect).adjusted(half, half, -half, -half));
    painter->restore();
}
