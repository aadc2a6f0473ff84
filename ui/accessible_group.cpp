// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/accessible_group.h"
#include "ui/reader_bridge.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

QString titleOf(const QGroupBox* box) {
    QString title = box->title();
    return title.remove(QLatin1Char('&'));
}

// The title as the box draws it, without a child widget behind it.
class TAccessibleGroupTitle : public QAccessibleInterface {
public:
    explicit TAccessibleGroupTitle(QGroupBox* box) : m_box(box) {}

    bool isValid() const override { return m_box; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const QAccessibleInterface* group = parent();
        return group ? group->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_box ? QAccessible::queryAccessibleInterface(m_box) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return m_box && t == QAccessible::Name ? titleOf(m_box) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !m_box || !m_box->isVisible();
        return s;
    }

    QRect rect() const override {
        if (!m_box)
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(m_box);
        option.text = m_box->title();
        option.lineWidth = 1;
        option.textAlignment = m_box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (m_box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect title = m_box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, m_box);
        return {m_box->mapToGlobal(title.topLeft()), title.size()};
    }

private:
    QPointer<QGroupBox> m_box;
};

class TAccessibleGroupBox : public QAccessibleWidget {
public:
    explicit TAccessibleGroupBox(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}
    ~TAccessibleGroupBox() override {
        if (m_title)
            QAccessible::deleteAccessibleInterface(m_title);
    }
    TAccessibleGroupBox(const TAccessibleGroupBox&) = delete;
    TAccessibleGroupBox& operator=(const TAccessibleGroupBox&) = delete;

    QString text(QAccessible::Text t) const override {
        // An AT-SPI reader hears the title from the list itself (its description); it would say
        // it a second time as the group's name on the way in.
        if (t == QAccessible::Name && ReadersAskAtSpi && holdsOnlyAListCaptionedByTheTitle())
            return {};
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty())
            return own;
        if (t == QAccessible::Name)
            return titleOf(box());
        if (t == QAccessible::Description)
            return box()->toolTip();
        return {};
    }

    // The group's title labels each of its controls.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && hasTitle()) {
            for (int i = 0; i < controlCount(); ++i) {
                if (QAccessibleInterface* control = QAccessibleWidget::child(i))
                    related.append({control, QAccessible::Labelled});
            }
        }
        return related;
    }

    // The controls, then the title.
    int childCount() const override { return controlCount() + (hasTitle() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        if (index >= 0 && index < controlCount())
            return QAccessibleWidget::child(index);
        return index == controlCount() && hasTitle() ? title() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && m_title && child == QAccessible::accessibleInterface(m_title))
            return controlCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
    bool hasTitle() const { return !titleOf(box()).isEmpty(); }
    int controlCount() const { return QAccessibleWidget::childCount(); }
    bool holdsOnlyAListCaptionedByTheTitle() const {
        const QAccessibleInterface* only =
            controlCount() == 1 ? QAccessibleWidget::child(0) : nullptr;
        const auto* list = only ? qobject_cast<const QComboBox*>(only->object()) : nullptr;
        return list && !list->isEditable() && list->accessibleName() == titleOf(box());
    }
    QAccessibleInterface* title() const {
        if (!m_title)
            m_title = QAccessible::registerAccessibleInterface(new TAccessibleGroupTitle(box()));
        return QAccessible::accessibleInterface(m_title);
    }

    mutable QAccessible::Id m_title = 0;
};

} // namespace

QAccessibleInterface* newGroupBoxInterface(QGroupBox* box) {
    return new TAccessibleGroupBox(box);
}
