// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QProxyStyle>

// The desktop look the window was laid out for, over the Fusion style: a group box's frame line
// runs through the middle of its title, with the content below it, and the tab under the mouse
// pointer is highlighted. Windows' own style already draws both, so it needs none of this.
class TWindowStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TWindowStyle(QStyle* base);

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::unpolish;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// The native style, with the results table's titles 2 pixels from their cells' edges as the
// grid of the design draws them: its 4 would clip "Артефакты" in its 64-pixel column. At 125 %
// and 150 % it draws an edit field's frame itself, one device pixel wide as the native style
// draws it at 100 % and 200 %, where that style leaves parts of the frame out.
class TNativeStyle : public QProxyStyle {
    Q_OBJECT
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
