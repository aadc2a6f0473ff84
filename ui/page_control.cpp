// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/page_control.h"

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

// Qt's cache of accessible interfaces, of its private API: it connects an object's destroyed()
// each time an interface of the object is registered, and keeps the connection when the
// interface is deleted.
class QAccessibleCache : public QObject {
public:
    static QAccessibleCache* instance();
};

namespace {

// The tab row marks the current tab whenever it has the focus, as the designed platform does,
// not only after a focus move by the keyboard: at start the focus is on the tab row.
class TPageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Qt tells a screen reader that the tab row has the focus, not which tab: Orca said "page
    // tab list" alone. Once Qt has told of the row, the current tab is told of as focused, as a
    // switch by the arrow keys tells of it.
    void focusInEvent(QFocusEvent* event) override {
        QTabBar::focusInEvent(event);
        if (QAccessible::isActive())
            QMetaObject::invokeMethod(
                this, [this] { tellOfCurrentTab(); }, Qt::QueuedConnection);
    }
    void tellOfCurrentTab() {
        if (!hasFocus() || currentIndex() < 0)
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(currentIndex());
        QAccessible::updateAccessibility(&focus);
    }
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override {
        QTabBar::initStyleOption(option, tabIndex);
        if (option->state & QStyle::State_HasFocus)
            option->state |= QStyle::State_KeyboardFocusChange;
    }
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    // Connected ahead of the tab widget's own switch, so that it still sees the page left.
    auto* bar = new TPageTabBar(this);
    connect(bar, &QTabBar::currentChanged, this, &TPageControl::pageLeaving);
    setTabBar(bar);
    connect(this, &QTabWidget::currentChanged, this, &TPageControl::pageShown);

    // Drop-down lists and the results table would take these keys for themselves; Ctrl+PgDown
    // and Ctrl+PgUp are the desktop's page keys, which Qt's tab widget lacks.
    for (const int step : {1, -1}) {
        auto* keys = new QShortcut(this);
        if (step > 0)
            keys->setKeys(
                {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
        else
            keys->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                           QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
        keys->setContext(Qt::WidgetWithChildrenShortcut);
        connect(keys, &QShortcut::activated, this, [this, step] { stepPage(step); });
    }
}

void TPageControl::stepPage(int step) {
    const int pages = count();
    int page = currentIndex();
    for (int pass = 1; pass < pages; ++pass) {
        page = (page + step + pages) % pages;
        if (isTabEnabled(page)) {
            setCurrentIndex(page);
            return;
        }
    }
}

void TPageControl::addPage(QWidget* page, const QString& caption) {
    m_pages.push_back({page, caption});
    QTabWidget::addTab(page, caption);
}

bool TPageControl::isTabVisible(const QWidget* page) const {
    return indexOf(page) >= 0;
}

void TPageControl::setTabVisible(QWidget* page, bool visible) {
    const int at = indexOf(page);
    if (visible == (at >= 0))
        return;
    if (!visible) {
        if (QAccessible::isActive()) {
            QAccessibleEvent gone(tabBar(), QAccessible::ObjectDestroyed);
            gone.setChild(at);
            QAccessible::updateAccessibility(&gone);
        }
        removeTab(at);
        return;
    }
    int place = 0;
    for (const TPage& entry : m_pages) {
        if (entry.Page == page) {
            insertTab(place, page, entry.Caption);
            if (QAccessible::isActive()) {
                QAccessibleEvent came(tabBar(), QAccessible::ObjectCreated);
                came.setChild(place);
                QAccessible::updateAccessibility(&came);
            }
            return;
        }
        if (indexOf(entry.Page) >= 0)
            ++place;
    }
}

void TPageControl::pageLeaving(int coming) {
    m_leaving = currentWidget();
    // Before the page comes, so that what a reader is told of it on the way, its focus
    // included, already names the new objects.
    if (QWidget* page = widget(coming); page && page != m_leaving)
        renewForScreenReaders(page);
    // An open drop-down's list is a window of its own, whose parent is the drop-down: the focus
    // in it is on the page too.
    m_focusWasOnLeaving = false;
    for (const QWidget* w = QApplication::focusWidget(); w && m_leaving && !m_focusWasOnLeaving;
         w = w->parentWidget())
        m_focusWasOnLeaving = w == m_leaving;
}

void TPageControl::pageShown() {
    QWidget* shown = currentWidget();
    const bool follow = m_focusWasOnLeaving && shown && shown != m_leaving;
    m_focusWasOnLeaving = false;
    m_leaving = nullptr;
    if (!follow)
        return;
    if (QWidget* first = firstControlOf(shown))
        first->setFocus(Qt::OtherFocusReason);
}

void TPageControl::renewForScreenReaders(QWidget* page) {
    // Qt tells a screen reader that a page's controls are "showing" again, never that they are
    // "visible" again: a reader that read their states while the page was hidden keeps them
    // invisible for good (Orca's flat review then finds nothing on the page but the fields it
    // was told of otherwise). Shown, the page is handed out as new objects, whose states a
    // reader reads afresh.
    if (!page || !QAccessible::isActive())
        return;
    QAccessibleEvent gone(page, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QList<QWidget*> controls = page->findChildren<QWidget*>();
    controls.append(page);
    QObject* cache = QAccessibleCache::instance();
    for (QWidget* control : std::as_const(controls)) {
        if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(control)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
            // Else every renewal leaves a connection on every control (3.8 kB a switch).
            QObject::disconnect(control, &QObject::destroyed, cache, nullptr);
        }
    }
    QAccessibleEvent came(page, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&came);
}

QWidget* firstControlOf(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}
