// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"

#include "ui/accessible_group.h"
#include "ui/accessible_list.h"
#include "ui/accessible_table.h"
#include "ui/accessible_text.h"
#include "ui/controls.h"
#include "ui/page_control.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <mutex>

namespace {

// One tab of the page control's tab row, bound to its page rather than to a place in the row,
// which shifts as the results page comes and goes.
class TAccessiblePageTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessiblePageTab(QTabBar* bar, QWidget* page) : m_bar(bar), m_page(page) {}

    bool isValid() const override { return m_bar && m_page; }
    // A tab is no QObject, so Qt cannot find this interface through an object; the tab row
    // registers it by hand and finds it again by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const QAccessibleInterface* row = parent();
        return row ? row->window() : nullptr;
    }
    // Asks Qt for the row's interface on each call instead of holding a pointer that could outlive
    // it.
    QAccessibleInterface* parent() const override {
        return m_bar ? QAccessible::queryAccessibleInterface(m_bar) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // A page that is out of the row has no index, so its tab answers with empty text instead of
    // asking the bar about tab -1.
    QString text(QAccessible::Text t) const override {
        const int i = index();
        if (i < 0)
            return {};
        if (t == QAccessible::Name)
            return m_bar->tabText(i);
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(i);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const int i = index();
        if (i < 0)
            return {};
        // tabRect is in the bar's own coordinates, while accessibility clients expect screen
        // coordinates, so the corner is mapped and the size kept.
        const QRect r = m_bar->tabRect(i);
        return {m_bar->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override {
        QAccessible::State s;
        const int i = index();
        // Returns before the bar is touched: a negative index can also mean that the bar is gone.
        if (i < 0) {
            s.invisible = true;
            return s;
        }
        const bool current = i == m_bar->currentIndex();
        s.invisible = !m_bar->isVisible();
        s.selectable = true;
        s.selected = current;
        s.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        // Keyboard focus belongs to the bar as a whole, so only its current tab is reported as
        // focused.
        s.focused = current && m_bar->hasFocus();
        s.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(i);
        return s;
    }

    // With two base classes the action part lies at its own address, so the cast must come before
    // the pointer becomes void*.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override {
        const int i = index();
        if (i < 0 || !m_bar->isEnabled() || !m_bar->isTabEnabled(i))
            return {};
        return {pressAction()};
    }
    // Going through actionNames repeats its checks at the moment of the press: an action that was
    // offered earlier does nothing once the tab is disabled or out of the row, and the bar is
    // known to exist here.
    void doAction(const QString& name) override {
        if (actionNames().contains(name))
            m_bar->setCurrentIndex(index());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The tab's place in the row; -1 while its page is hidden.
    int index() const {
        if (!m_bar || !m_page)
            return -1;
        // The tab widget keeps pages and tabs in the same order, so a page's index is also its
        // tab's index; indexOf gives -1 for a page it does not hold.
        const auto* pages = qobject_cast<const QTabWidget*>(m_bar->parent());
        return pages ? pages->indexOf(m_page) : -1;
    }

    // Clients may keep this interface after the widgets are destroyed; these pointers then turn
    // null, which isValid and index() test for.
    QPointer<QTabBar> m_bar;
    QPointer<QWidget> m_page;
};

// The tab row offers the tabs it shows, and nothing else.
class TAccessiblePageTabs : public QAccessibleWidget {
public:
    explicit TAccessiblePageTabs(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // Registered interfaces belong to Qt's accessibility cache, so they are released by id and not
    // with delete.
    ~TAccessiblePageTabs() override {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }
    // A copy would hold the same ids and release them a second time.
    TAccessiblePageTabs(const TAccessiblePageTabs&) = delete;
    TAccessiblePageTabs& operator=(const TAccessiblePageTabs&) = delete;

    int childCount() const override { return bar()->count(); }
    // Makes a tab's interface at the first request and returns the same one afterwards. It is
    // keyed by page, so a tab that moves from place 2 to place 3 keeps its identity for the screen
    // reader.
    QAccessibleInterface* child(int index) const override {
        const auto* pages = qobject_cast<const QTabWidget*>(bar()->parent());
        if (!pages || index < 0 || index >= bar()->count())
            return nullptr;
        QWidget* page = pages->widget(index);
        if (const auto known = m_tabs.constFind(page); known != m_tabs.cend())
            return QAccessible::accessibleInterface(*known);
        auto* tab = new TAccessiblePageTab(bar(), page);
        // Registering hands the interface over to Qt and yields the id by which later calls and
        // the destructor reach it.
        m_tabs.insert(page, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    // Compares pointers, which works because child() gives the same interface for a page each
    // time; tabs not asked for before are created along the way.
    int indexOfChild(const QAccessibleInterface* tab) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i) == tab)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int i = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }
    // With no current tab the index is -1, which child() turns into null.
    QAccessibleInterface* focusChild() const override {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    // Mutable because child() is const in Qt's interface and yet fills this table on demand.
    mutable QHash<const QWidget*, QAccessible::Id> m_tabs;
};

// A control that a screen reader names by the text it shows, unless it was given a name.
class TAccessibleShownText : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // A name set on the widget wins; only without one is the visible text used. Other kinds of
    // text, such as the description, stay with Qt.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shownText();
        return QAccessibleWidget::text(t);
    }

protected:
    virtual QString shownText() const = 0;
};

// Shows a value and offers nothing to change it.
class TAccessibleReadOnlyCheckBox : public TAccessibleShownText {
public:
    explicit TAccessibleReadOnlyCheckBox(QCheckBox* box)
        : TAccessibleShownText(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->checkState() == Qt::Checked;
        s.readOnly = true;
        s.disabled = true;
        s.focusable = false;
        return s;
    }
    // QAccessibleWidget would offer its own action interface here; withholding it keeps clients
    // from finding anything to press.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? nullptr
                                                    : QAccessibleWidget::interface_cast(type);
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}

private:
    QString shownText() const override { return box()->text(); }
    QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }
};

// A link that a screen reader can press, as a click or Enter opens it.
class TAccessibleLink : public TAccessibleShownText {
public:
    explicit TAccessibleLink(TLinkLabel* label) : TAccessibleShownText(label, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    // Press comes first, followed by whatever Qt offers for the widget; a disabled link leaves out
    // the press.
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Press ends here even when the link is disabled, so the name is not passed on to the base
        // class.
        if (name == pressAction()) {
            if (widget()->isEnabled())
                link()->activate();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    QString shownText() const override { return link()->text(); }
    TLinkLabel* link() const { return static_cast<TLinkLabel*>(widget()); }
};

// Reads out the label's text exactly as it shows it, and offers it as text to read by line,
// word or character.
class TAccessiblePlainLabel : public TAccessibleShownText, public TBoundedTextInterface {
public:
    explicit TAccessiblePlainLabel(QLabel* label)
        : TAccessibleShownText(label, QAccessible::StaticText) {}

    // Both bases have a text(): a screen reader asks this one for the name and the other for
    // stretches of the text.
    using TAccessibleShownText::text;
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    // The text interface has to be offered explicitly, or clients would see the label's name but
    // could not read through its text.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The label has no selection and no caret, so these members report an empty range and position
    // 0 and ignore requests to change them.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative end means the end of the text. With 10 characters, (3, -1) gives the last 7, (-2,
    // 4) gives the first 4 and (8, 4) gives nothing. Start is clamped first because it is the
    // lower bound for end, which must not exceed the size.
    QString text(int start, int end) const override {
        const QString all = label()->text();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes, so the range covers all of it whatever the
    // offset.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString shownText() const override { return label()->text(); }
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* windowInterfaces(const QString& key, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (key == QLatin1String("TMainForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (key == QLatin1String("QTabBar") && qobject_cast<TPageControl*>(object->parent()))
        return new TAccessiblePageTabs(static_cast<QTabBar*>(widget));
    if (key == QLatin1String("TReadOnlyCheckBox"))
        return new TAccessibleReadOnlyCheckBox(static_cast<QCheckBox*>(widget));
    if (key == QLatin1String("TLinkLabel"))
        return new TAccessibleLink(static_cast<TLinkLabel*>(widget));
    if (key == QLatin1String("TPlainLabel"))
        return new TAccessiblePlainLabel(static_cast<QLabel*>(widget));
    if (key == QLatin1String("QGroupBox") && !static_cast<QGroupBox*>(widget)->isCheckable())
        return newGroupBoxInterface(static_cast<QGroupBox*>(widget));
    if (key == QLatin1String("QComboBox") && !static_cast<QComboBox*>(widget)->isEditable())
        return newDropDownListInterface(static_cast<QComboBox*>(widget));
    if (key == QLatin1String("QLineEdit"))
        return newLineEditInterface(static_cast<QLineEdit*>(widget));
    if (key == QLatin1String("QTableView") || key == QLatin1String("QListView"))
        return newItemViewInterface(static_cast<QAbstractItemView*>(widget));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // Repeated calls, from any thread, leave the factory installed just once.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(windowInterfaces); });
}
