// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/results_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

TResultsGrid::TResultsGrid(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->viewport()->installEventFilter(this);
    // A header measures every title in bold as soon as it has a model; a table that is not on
    // screen has its header measured when it first shows, or when a screen reader comes.
    if (!QAccessible::isActive()) {
        m_headerWaiting = true;
        horizontalHeader()->hide();
        QAccessible::installActivationObserver(this);
    }
}

TResultsGrid::~TResultsGrid() {
    if (m_headerWaiting)
        QAccessible::removeActivationObserver(this);
}

void TResultsGrid::revealHeader() {
    if (!m_headerWaiting)
        return;
    m_headerWaiting = false;
    QAccessible::removeActivationObserver(this);
    horizontalHeader()->show();
}

void TResultsGrid::accessibilityActiveChanged(bool active) {
    if (active)
        revealHeader();
}

void TResultsGrid::showEvent(QShowEvent* event) {
    revealHeader();
    m_pressedSinceShown = false;
    QTableView::showEvent(event);
}

bool TResultsGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressedSinceShown = true;
        // The header row and the blank area below the rows take part in a double-click too.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_pressedSinceShown)
                emit doubleClicked(this);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TResultsGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Qt tells a screen reader of the current cell only when it changes: back on its page, the
    // table was told of alone, and where-am-I found no row. Once Qt has told of the table, the
    // current cell is told of as focused, as a move by the arrow keys tells of it.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this, [this] { tellOfCurrentCell(); }, Qt::QueuedConnection);
}

void TResultsGrid::tellOfCurrentCell() {
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr;
    const int child = cell ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

void TResultsGrid::mousePressEvent(QMouseEvent* event) {
    m_pressedSinceShown = true;
    QTableView::mousePressEvent(event);
}

void TResultsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the double-click already made its row current. Qt reports the second
    // press of a double-click to whatever is under the pointer, even where the first went to
    // another control: a double-click on the start button ends on the table that its first
    // click brought up, and that is no double-click on the table.
    event->accept();
    if (event->button() == Qt::LeftButton && m_pressedSinceShown)
        emit doubleClicked(this);
}

QItemSelectionModel::SelectionFlags TResultsGrid::selectionCommand(const QModelIndex& index,
                                                                   const QEvent*) const {
    // The current row is always the one selected row, whole: nothing deselects it (Ctrl+click,
    // Ctrl+Space), and a click or drag below the last row leaves it as it is.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void TResultsGrid::setSelectionModel(QItemSelectionModel* selection) {
    QTableView::setSelectionModel(selection);
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { keepCurrentRowSelected(selected); });
}

void TResultsGrid::keepCurrentRowSelected(const QItemSelection& selected) {
    // A screen reader selects through the table's interface, past the view's own commands, and
    // that leaves the current row where it was: the row it selects becomes current, as a click's
    // would, and the current row stays the one row selected.
    if (m_keepingCurrent || !model())
        return;
    const QModelIndex current = currentIndex();
    int row = current.row();
    for (const QModelIndex& index : selected.indexes()) {
        if (index.row() != current.row()) {
            row = index.row();
            break;
        }
    }
    const QModelIndexList shown = selectionModel()->selectedIndexes();
    const bool whole = row == current.row() && shown.size() == model()->columnCount() &&
                       std::all_of(shown.cbegin(), shown.cend(), [&](const QModelIndex& index) {
                           return index.row() == current.row();
                       });
    if (row < 0 || whole)
        return;
    m_keepingCurrent = true;
    selectionModel()->setCurrentIndex(model()->index(row, std::max(current.column(), 0)),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
    m_keepingCurrent = false;
}

void TResultsGrid::widenColumnToFit(int column, int row) {
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // One pixel more for the grid line.
    const int needed =
        itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0);
    if (columnWidth(column) < needed)
        setColumnWidth(column, needed);
}

QString TResultsGrid::currentRowText() const {
    const QAbstractItemModel* m = model();
    const int row = currentIndex().row();
    if (!m || row < 0)
        return {};
    QStringList header, cells;
    for (int c = 0; c < m->columnCount(); ++c) {
        header << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        cells << m->index(row, c).data(Qt::DisplayRole).toString();
    }
    return header.join(QLatin1Char('\t')) + QLatin1Char('\n') + cells.join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

void TResultsGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        QGuiApplication::clipboard()->setText(currentRowText());
        return;
    }
    if (!discardedByHandler(this, event, OnKeyPress))
        QTableView::keyPressEvent(event);
}
