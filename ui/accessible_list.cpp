// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/accessible_list.h"
#include "ui/reader_bridge.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

class TAccessibleDropDownList : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TAccessibleDropDownList(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // As Qt has it on each platform. On Linux the name is the item shown: Orca speaks a closed
    // list's new item by the list's name and reads neither its value nor a label there, so the
    // caption goes with the description, which Orca reads after the item on the focus and at
    // where-am-I. On Windows UI Automation names the list by its caption, and Narrator and NVDA
    // read the item as its value.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || (t == QAccessible::Name && ReadersAskAtSpi))
            return list()->currentText();
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Description && ReadersAskAtSpi && own.isEmpty())
            return list()->accessibleName();
        return own;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override {
        if (!list()->isEnabled())
            return {};
        return {showMenuAction(), pressAction()};
    }
    void doAction(const QString& name) override {
        if (!actionNames().contains(name))
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The current item by its place; the keys and the open list change it, a reader does not.
    QVariant currentValue() const override { return list()->currentIndex(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return qMax(list()->count() - 1, 0); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

} // namespace

QAccessibleInterface* newDropDownListInterface(QComboBox* list) {
    return new TAccessibleDropDownList(list);
}
