// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>
#include <QTabWidget>
#include <vector>

// The page control. A page whose tab is hidden leaves the tab row altogether, so that no click,
// key, wheel or screen reader can open it; it keeps its controls and their contents. When a
// page is made active, by the user or by code, and the focus was on the page left, the focus
// moves to the first control, in tab order, of the page shown. Ctrl+Tab and Ctrl+PgDown go to the
// next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous one, from anywhere in the window: the
// tab row, lists and tables included.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent);

    // The pages in their designed order; a hidden page comes back at its place.
    void addPage(QWidget* page, const QString& caption);
    void setTabVisible(QWidget* page, bool visible);
    bool isTabVisible(const QWidget* page) const;

    // Qt's own hidden tabs stay reachable by keys, wheel and screen readers.
    void setTabVisible(int, bool) = delete;
    bool isTabVisible(int) const = delete;
    int addTab(QWidget*, const QString&) = delete;

private:
    void pageLeaving(int coming);
    void pageShown();
    void renewForScreenReaders(QWidget* page);
    void stepPage(int step);

    struct TPage {
        QWidget* Page;
        QString Caption;
    };
    std::vector<TPage> m_pages;
    QPointer<QWidget> m_leaving;
    bool m_focusWasOnLeaving = false;
};

// The first control of a page in tab order that can take the focus, or null.
QWidget* firstControlOf(QWidget* page);
