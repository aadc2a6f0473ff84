// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/accessible_table.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace {

// A table view's children come row by row, its column titles first and each row's title first:
// the child index a view itself names when it tells of its current cell.
QHeaderView* columnTitlesOf(const QAbstractItemView* view) {
    const auto* table = qobject_cast<const QTableView*>(view);
    return table ? table->horizontalHeader() : nullptr;
}
QHeaderView* rowTitlesOf(const QAbstractItemView* view) {
    const auto* table = qobject_cast<const QTableView*>(view);
    return table ? table->verticalHeader() : nullptr;
}

int rowsOf(const QAbstractItemView* view) {
    return view && view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
}
int columnsOf(const QAbstractItemView* view) {
    return view && view->model() ? view->model()->columnCount(view->rootIndex()) : 0;
}

bool holdsCell(const QAbstractItemView* view, int row, int column) {
    return row >= 0 && column >= 0 && row < rowsOf(view) && column < columnsOf(view);
}

// The child index of a cell; of a column title with row -1, of a row title with column -1.
int childIndexOf(const QAbstractItemView* view, int row, int column) {
    const int titleRow = columnTitlesOf(view) ? 1 : 0;
    const int titleColumn = rowTitlesOf(view) ? 1 : 0;
    return (row + titleRow) * (columnsOf(view) + titleColumn) + column + titleColumn;
}

QAccessibleInterface* interfaceOf(QAbstractItemView* view) {
    return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
}

// What a question about a cell outside the view is answered with.
class TNoCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    explicit TNoCell(const QAccessibleInterface* table) : m_table(table) {}

    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return const_cast<QAccessibleInterface*>(m_table);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    int rowIndex() const override { return -1; }
    int columnIndex() const override { return -1; }
    int rowExtent() const override { return 0; }
    int columnExtent() const override { return 0; }
    bool isSelected() const override { return false; }
    QAccessibleInterface* table() const override { return parent(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }

private:
    const QAccessibleInterface* m_table;
};

// The table that a cell answers for where a reader asks a cell a table's questions, as Qt's
// bridge lets it (and then reads the table it takes for granted): none, without rows or columns.
class TNoTable : public QAccessibleTableInterface {
public:
    explicit TNoTable(const QAccessibleInterface* cell) : m_noCell(cell) {}

    QAccessibleInterface* cellAt(int, int) const override { return &m_noCell; }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 0; }
    int rowCount() const override { return 0; }
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    mutable TNoCell m_noCell;
};

// One cell of the view, bound to its model index.
class TAccessibleCell : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface {
public:
    TAccessibleCell(QAbstractItemView* view, const QModelIndex& index, QAccessible::Role role)
        : m_view(view), m_index(index), m_role(role), m_noTable(this) {}

    bool isValid() const override {
        return m_view && m_index.isValid() && m_index.model() == m_view->model();
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return m_role; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = m_view->visualRect(m_index);
        if (r.isNull())
            return {};
        return r.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invisible = true;
            return s;
        }
        const QRect shown(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
        // A hidden view keeps its geometry: a closed list, a table on a page not shown.
        s.invisible = !m_view->isVisible() || !shown.intersects(rect());
        const QItemSelectionModel* selection = m_view->selectionModel();
        s.selected = selection && selection->isSelected(m_index);
        s.focused = selection && selection->currentIndex() == m_index;
        s.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (m_index.flags() & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(&m_noTable);
        return nullptr;
    }

    // The cell interface.
    int rowIndex() const override { return isValid() ? m_index.row() : -1; }
    int columnIndex() const override { return isValid() ? m_index.column() : -1; }
    int rowExtent() const override { return isValid() ? 1 : 0; }
    int columnExtent() const override { return isValid() ? 1 : 0; }
    bool isSelected() const override { return isValid() && state().selected; }
    QAccessibleInterface* table() const override { return interfaceOf(m_view); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return titleOf(columnTitlesOf(m_view), -1, columnIndex());
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return titleOf(rowTitlesOf(m_view), rowIndex(), -1);
    }

    // A reader selects a cell, or its row where the view selects rows, as a click does.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override {
        if (name != toggleAction() || !isValid() || !m_view->selectionModel() ||
            m_view->selectionMode() == QAbstractItemView::NoSelection)
            return;
        QItemSelectionModel::SelectionFlags how =
            isSelected() ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
        if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
            how |= QItemSelectionModel::Rows;
        else if (m_view->selectionBehavior() == QAbstractItemView::SelectColumns)
            how |= QItemSelectionModel::Columns;
        if (m_view->selectionMode() == QAbstractItemView::SingleSelection && !isSelected())
            how |= QItemSelectionModel::Clear;
        m_view->selectionModel()->select(m_index, how);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const QAbstractItemView* view() const { return m_view; }

private:
    QList<QAccessibleInterface*> titleOf(const QHeaderView* titles, int row, int column) const {
        if (!titles || !isValid())
            return {};
        QAccessibleInterface* table = interfaceOf(m_view);
        QAccessibleInterface* title =
            table ? table->child(childIndexOf(m_view, row, column)) : nullptr;
        return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
    }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    QAccessible::Role m_role;
    TNoTable m_noTable;
};

// A column's or a row's title.
class TAccessibleTitle : public QAccessibleInterface {
public:
    TAccessibleTitle(QAbstractItemView* view, int section, Qt::Orientation orientation)
        : m_view(view), m_section(section), m_orientation(orientation) {}

    bool isValid() const override { return titles() && m_section < sections(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QAbstractItemModel* model = m_view->model();
        if (t == QAccessible::Name) {
            const QString spoken =
                model->headerData(m_section, m_orientation, Qt::AccessibleTextRole).toString();
            return spoken.isEmpty()
                       ? model->headerData(m_section, m_orientation, Qt::DisplayRole).toString()
                       : spoken;
        }
        if (t == QAccessible::Description)
            return model->headerData(m_section, m_orientation, Qt::AccessibleDescriptionRole)
                .toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const QHeaderView* header = titles();
        if (!header || !isValid())
            return {};
        const QPoint zero = header->mapToGlobal(QPoint(0, 0));
        const int position = header->sectionPosition(m_section);
        const int size = header->sectionSize(m_section);
        return m_orientation == Qt::Horizontal
                   ? QRect(zero.x() + position, zero.y(), size, header->height())
                   : QRect(zero.x(), zero.y() + position, header->width(), size);
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QHeaderView* header = titles();
        s.invisible = !header || !header->testAttribute(Qt::WA_WState_Visible);
        s.disabled = header && !header->isEnabled();
        return s;
    }

    int section() const { return m_section; }
    Qt::Orientation orientation() const { return m_orientation; }

private:
    QHeaderView* titles() const {
        return m_orientation == Qt::Horizontal ? columnTitlesOf(m_view) : rowTitlesOf(m_view);
    }
    int sections() const {
        return m_orientation == Qt::Horizontal ? columnsOf(m_view) : rowsOf(m_view);
    }

    QPointer<QAbstractItemView> m_view;
    int m_section;
    Qt::Orientation m_orientation;
};

// The corner where the two rows of titles meet; the view draws it only while both show.
class TAccessibleCorner : public QAccessibleInterface {
public:
    explicit TAccessibleCorner(QAbstractItemView* view) : m_view(view) {}

    bool isValid() const override { return m_view; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto shows = [](const QHeaderView* titles) { return titles && titles->isVisible(); };
        s.invisible = !shows(columnTitlesOf(m_view)) || !shows(rowTitlesOf(m_view));
        return s;
    }

private:
    QPointer<QAbstractItemView> m_view;
};

class TAccessibleItemView : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessibleItemView(QAbstractItemView* view)
        : QAccessibleWidget(view, qobject_cast<QTableView*>(view) ? QAccessible::Table
                                                                  : QAccessible::List),
          m_noCell(this) {}
    ~TAccessibleItemView() override { forgetChildren(); }
    TAccessibleItemView(const TAccessibleItemView&) = delete;
    TAccessibleItemView& operator=(const TAccessibleItemView&) = delete;

    // A drop-down list's view sits in the list's popup; a reader finds it under the list.
    QAccessibleInterface* parent() const override {
        QObject* up = view()->parent();
        if (up && qstrcmp(up->metaObject()->className(), "QComboBoxPrivateContainer") == 0)
            up = up->parent();
        return up ? QAccessible::queryAccessibleInterface(up) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Description ? view()->accessibleDescription()
                                             : view()->accessibleName();
    }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    int childCount() const override {
        return (rowsOf(view()) + (columnTitlesOf(view()) ? 1 : 0)) *
               (columnsOf(view()) + (rowTitlesOf(view()) ? 1 : 0));
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto known = m_children.constFind(index); known != m_children.cend()) {
            QAccessibleInterface* child = QAccessible::accessibleInterface(*known);
            // A cell follows its row when rows come or go; it answers for its new place.
            if (child && child->isValid() && indexOfChild(child) == index)
                return child;
            forget(index);
        }
        QAccessibleInterface* child = makeChild(index);
        if (child)
            m_children.insert(index, QAccessible::registerAccessibleInterface(child));
        return child;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* cell = dynamic_cast<const TAccessibleCell*>(child)) {
            if (cell->view() != view() || !cell->isValid())
                return -1;
            return childIndexOf(view(), cell->rowIndex(), cell->columnIndex());
        }
        if (const auto* title = dynamic_cast<const TAccessibleTitle*>(child)) {
            if (!title->isValid() || title->parent() != this)
                return -1;
            return title->orientation() == Qt::Horizontal
                       ? childIndexOf(view(), -1, title->section())
                       : childIndexOf(view(), title->section(), -1);
        }
        if (const auto* corner = dynamic_cast<const TAccessibleCorner*>(child))
            return corner->parent() == this ? 0 : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(childIndexOf(view(), at.row(), at.column())) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? child(childIndexOf(view(), current.row(), current.column()))
                                 : nullptr;
    }

    // The table interface: a question about a cell outside the view is answered by no cell.
    QAccessibleInterface* cellAt(int row, int column) const override {
        QAccessibleInterface* cell =
            holdsCell(view(), row, column) ? child(childIndexOf(view(), row, column)) : nullptr;
        return cell ? cell : &m_noCell;
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        if (column < 0 || column >= columnCount())
            return {};
        return view()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int row) const override {
        if (row < 0 || row >= rowCount())
            return {};
        return view()->model()->headerData(row, Qt::Vertical).toString();
    }
    int columnCount() const override { return columnsOf(view()); }
    int rowCount() const override { return rowsOf(view()); }

    int selectedCellCount() const override { return static_cast<int>(selected().size()); }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : selected()) {
            if (QAccessibleInterface* cell = cellAt(index.row(), index.column()); cell->isValid())
                cells.append(cell);
        }
        return cells;
    }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        if (const QItemSelectionModel* selection = view()->selectionModel()) {
            for (const QModelIndex& index : selection->selectedColumns(0))
                columns.append(index.column());
        }
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (const QItemSelectionModel* selection = view()->selectionModel()) {
            for (const QModelIndex& index : selection->selectedRows(0))
                rows.append(index.row());
        }
        return rows;
    }
    bool isColumnSelected(int column) const override {
        return column >= 0 && column < columnCount() && view()->selectionModel() &&
               view()->selectionModel()->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override {
        return row >= 0 && row < rowCount() && view()->selectionModel() &&
               view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    bool selectRow(int row) override { return select(row, 0, Qt::Horizontal, true); }
    bool selectColumn(int column) override { return select(0, column, Qt::Vertical, true); }
    bool unselectRow(int row) override { return select(row, 0, Qt::Horizontal, false); }
    bool unselectColumn(int column) override { return select(0, column, Qt::Vertical, false); }

    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // Cells are bound to their model indexes and checked for their place when asked for;
        // rows and columns that come or go leave the titles and the corner elsewhere.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetChildren();
    }

private:
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    QModelIndexList selected() const {
        return view()->selectionModel() ? view()->selectionModel()->selectedIndexes()
                                        : QModelIndexList();
    }

    // A row (along Qt::Horizontal) or a column selected or unselected as a whole, where the
    // view selects so.
    bool select(int row, int column, Qt::Orientation along, bool on) {
        QItemSelectionModel* selection = view()->selectionModel();
        if (!selection || !holdsCell(view(), row, column) ||
            view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        const auto wrong = along == Qt::Horizontal ? QAbstractItemView::SelectColumns
                                                   : QAbstractItemView::SelectRows;
        if (view()->selectionBehavior() == wrong)
            return false;
        QItemSelectionModel::SelectionFlags how =
            on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        how |= along == Qt::Horizontal ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
        if (on && view()->selectionMode() == QAbstractItemView::SingleSelection)
            how |= QItemSelectionModel::Clear;
        selection->select(view()->model()->index(row, column, view()->rootIndex()), how);
        return true;
    }

    QAccessibleInterface* makeChild(int index) const {
        const bool titleRow = columnTitlesOf(view()) != nullptr;
        const bool titleColumn = rowTitlesOf(view()) != nullptr;
        const int width = columnsOf(view()) + (titleColumn ? 1 : 0);
        int row = index / width;
        int column = index % width;
        if (titleColumn) {
            if (column == 0) {
                if (titleRow && row == 0)
                    return new TAccessibleCorner(view());
                return new TAccessibleTitle(view(), row - (titleRow ? 1 : 0), Qt::Vertical);
            }
            --column;
        }
        if (titleRow) {
            if (row == 0)
                return new TAccessibleTitle(view(), column, Qt::Horizontal);
            --row;
        }
        const QModelIndex at = view()->model()->index(row, column, view()->rootIndex());
        if (!at.isValid())
            return nullptr;
        return new TAccessibleCell(
            view(), at, role() == QAccessible::Table ? QAccessible::Cell : QAccessible::ListItem);
    }

    void forget(int index) const {
        if (const auto known = m_children.constFind(index); known != m_children.cend()) {
            const QAccessible::Id id = *known;
            m_children.erase(known);
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    void forgetChildren() {
        const QHash<int, QAccessible::Id> children = std::exchange(m_children, {});
        for (const QAccessible::Id id : children)
            QAccessible::deleteAccessibleInterface(id);
    }

    mutable QHash<int, QAccessible::Id> m_children;
    mutable TNoCell m_noCell;
};

} // namespace

QAccessibleInterface* newItemViewInterface(QAbstractItemView* view) {
    return new TAccessibleItemView(view);
}
