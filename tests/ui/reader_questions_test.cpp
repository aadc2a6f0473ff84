// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Every object a screen reader finds in the window, asked about cells, characters, selections
// and actions outside it: each answers "nothing there" and nothing changes. The same questions
// go through the real accessibility bus in tests/atspi/.
#include "tests/ui/window_fixture.h"

#include "ui/results_grid.h"
#include "ui/results_model.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <climits>

namespace {

class ReaderQuestions : public WindowTest {};

// Every object under root, and of a table its titles and a few cells.
void collect(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    if (!root)
        return;
    found.push_back(root);
    int children = root->childCount();
    if (root->tableInterface() && root->childCount() > 0)
        children = std::min(children, 16);
    for (int i = 0; i < children; ++i)
        collect(root->child(i), found);
}

QString describe(QAccessibleInterface* a) {
    return QStringLiteral("%1 «%2»").arg(int(a->role())).arg(a->text(QAccessible::Name));
}

// Indexes outside 0 .. count - 1.
std::vector<int> beyond(int count) {
    return {-1, -2, count, count + 1, INT_MAX, INT_MIN};
}

void askTable(QAccessibleInterface* a, QAccessibleTableInterface* table) {
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    std::vector<std::pair<int, int>> outside;
    for (const int r : beyond(rows)) {
        for (const int c : {0, -1, columns, INT_MAX})
            outside.emplace_back(r, c);
    }
    for (const int c : beyond(columns))
        outside.emplace_back(0, c);
    for (const auto& [r, c] : outside) {
        SCOPED_TRACE(testing::Message() << "cell " << r << ", " << c);
        QAccessibleInterface* cell = table->cellAt(r, c);
        // Qt's bridge reads the answer's cell interface without looking.
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->tableCellInterface());
        EXPECT_FALSE(cell->isValid());
        EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 0);
        EXPECT_EQ(cell->tableCellInterface()->columnExtent(), 0);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), -1);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), -1);
        EXPECT_FALSE(cell->tableCellInterface()->isSelected());
        EXPECT_TRUE(cell->tableCellInterface()->rowHeaderCells().isEmpty());
        EXPECT_TRUE(cell->tableCellInterface()->columnHeaderCells().isEmpty());
        EXPECT_EQ(a->indexOfChild(cell), -1);
    }
    const QList<int> selectedRows = table->selectedRows();
    for (const int r : beyond(rows)) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_EQ(table->rowDescription(r), QString());
        EXPECT_FALSE(table->isRowSelected(r));
        EXPECT_FALSE(table->selectRow(r));
        EXPECT_FALSE(table->unselectRow(r));
    }
    for (const int c : beyond(columns)) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        EXPECT_EQ(table->columnDescription(c), QString());
        EXPECT_FALSE(table->isColumnSelected(c));
        EXPECT_FALSE(table->selectColumn(c));
        EXPECT_FALSE(table->unselectColumn(c));
    }
    EXPECT_EQ(table->selectedRows(), selectedRows) << "a question changed the selection";
    for (const int i : beyond(a->childCount()))
        EXPECT_EQ(a->child(i), nullptr) << "child " << i;
}

void askText(QAccessibleTextInterface* text) {
    const QString all = text->text(0, text->characterCount());
    const int length = int(all.size());
    const int caret = text->cursorPosition();
    for (const int offset : {-2, length + 1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        for (const auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            int start = 0;
            int end = 0;
            EXPECT_EQ(text->textAtOffset(offset, boundary, &start, &end), QString());
            EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
            EXPECT_EQ(text->textBeforeOffset(offset, boundary, &start, &end), QString());
            EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
            EXPECT_EQ(text->textAfterOffset(offset, boundary, &start, &end), QString());
            EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
        }
        EXPECT_EQ(text->characterRect(offset), QRect());
        for (const int other : {0, length, -2, INT_MAX})
            EXPECT_TRUE(all.contains(text->text(offset, other)));
        int start = 0;
        int end = 0;
        text->attributes(offset, &start, &end);
        text->setCursorPosition(offset);
        EXPECT_GE(text->cursorPosition(), 0);
        EXPECT_LE(text->cursorPosition(), length);
    }
    text->setCursorPosition(caret);
    const int selections = text->selectionCount();
    for (const int i : beyond(selections)) {
        int start = 7;
        int end = 7;
        text->selection(i, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 0)) << "selection " << i;
        // Setting the first selection where there is none makes one, as adding one does.
        if (i != 0)
            text->setSelection(i, 0, length);
        text->removeSelection(i);
        EXPECT_EQ(text->selectionCount(), selections) << "selection " << i;
    }
    EXPECT_EQ(text->offsetAtPoint(QPoint(INT_MIN / 2, INT_MIN / 2)), -1);
    EXPECT_EQ(text->text(0, text->characterCount()), all) << "a question changed the text";
}

// A read-only field's text stays as it is, whatever a reader writes where.
void askReadOnlyEditable(QAccessibleInterface* a) {
    QAccessibleEditableTextInterface* edit = a->editableTextInterface();
    const QString before = a->textInterface()->text(0, a->textInterface()->characterCount());
    for (const int offset : {-2, 0, int(before.size()) + 1, INT_MAX, INT_MIN}) {
        edit->insertText(offset, QStringLiteral("9"));
        edit->deleteText(offset, INT_MAX);
        edit->replaceText(INT_MIN, offset, QStringLiteral("9"));
    }
    a->setText(QAccessible::Value, QStringLiteral("9"));
    EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()), before);
}

void askActions(QAccessibleActionInterface* actions) {
    const QStringList names = actions->actionNames();
    actions->doAction(QStringLiteral("no such action"));
    EXPECT_TRUE(actions->keyBindingsForAction(QStringLiteral("no such action")).isEmpty());
    EXPECT_EQ(actions->actionNames(), names);
}

TEST_F(ReaderQuestions, EveryObjectAnswersQuestionsOutsideItAndNothingChanges) {
    TMainForm& form = openShown();
    QAccessible::setActive(true);
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_GT(form.SearchResultsModel->rowCount(), 1);
    const int race = form.e_Race->currentIndex();
    std::vector<QAccessibleInterface*> found;
    collect(QAccessible::queryAccessibleInterface(&form), found);
    int tables = 0;
    int texts = 0;
    for (QAccessibleInterface* a : found) {
        SCOPED_TRACE(describe(a).toStdString());
        if (QAccessibleTableInterface* table = a->tableInterface()) {
            if (a->role() == QAccessible::Table || a->role() == QAccessible::List)
                ++tables;
            askTable(a, table);
        }
        if (QAccessibleTextInterface* text = a->textInterface()) {
            ++texts;
            askText(text);
            if (a->editableTextInterface() && a->state().readOnly)
                askReadOnlyEditable(a);
        }
        if (QAccessibleActionInterface* actions = a->actionInterface())
            askActions(actions);
        for (const int i : beyond(a->childCount()))
            EXPECT_EQ(a->child(i), nullptr) << "child " << i;
    }
    // The results table and the three drop-down lists (their cells answer as tables without
    // cells); every field and data label.
    EXPECT_EQ(tables, 4);
    EXPECT_GE(texts, 10);
    EXPECT_EQ(form.e_Race->currentIndex(), race);
    QAccessible::setActive(false);
}

// Inside the table and the lists, each cell answers for its row and column, at the place the
// views themselves name when they tell of their current cell: after the column titles and each
// row's title.
TEST_F(ReaderQuestions, CellsAnswerForTheirRowAndColumn) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form.SearchResults);
    ASSERT_TRUE(a && a->tableInterface());
    QAccessibleTableInterface* table = a->tableInterface();
    const int rows = form.SearchResultsModel->rowCount();
    const int columns = TResultsModel::ColumnCount;
    EXPECT_EQ(a->role(), QAccessible::Table);
    EXPECT_EQ(table->rowCount(), rows);
    EXPECT_EQ(table->columnCount(), columns);
    EXPECT_EQ(a->childCount(), (rows + 1) * (columns + 1));
    for (const int r : {0, 1, rows - 1}) {
        for (int c = 0; c < columns; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << r << ", " << c);
            QAccessibleInterface* cell = table->cellAt(r, c);
            ASSERT_TRUE(cell && cell->isValid());
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name),
                      form.SearchResultsModel->index(r, c).data().toString());
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), r);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c);
            EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 1);
            const int place = (r + 1) * (columns + 1) + c + 1;
            EXPECT_EQ(a->indexOfChild(cell), place);
            EXPECT_EQ(a->child(place), cell);
            EXPECT_EQ(cell->parent(), a);
            const QList<QAccessibleInterface*> title =
                cell->tableCellInterface()->columnHeaderCells();
            ASSERT_EQ(title.size(), 1);
            EXPECT_EQ(
                title[0]->text(QAccessible::Name),
                form.SearchResultsModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        }
    }
    // The current cell is the table's focus and its selected row is selected.
    form.SearchResults->setCurrentIndex(form.SearchResultsModel->index(1, 2));
    QAccessibleInterface* focus = a->focusChild();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus, table->cellAt(1, 2));
    EXPECT_TRUE(focus->state().focused);
    EXPECT_TRUE(focus->tableCellInterface()->isSelected());
    EXPECT_EQ(table->selectedRows(), QList<int>{1});

    // A new search: the cells answer for the new rows.
    untickAll(boxesOf(form, RaceBoxes));
    (form.*RaceBoxes[1])->setChecked(true);
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_TRUE(Boxes.empty());
    ASSERT_NE(form.SearchResultsModel->rowCount(), rows);
    EXPECT_EQ(table->rowCount(), form.SearchResultsModel->rowCount());
    EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name),
              form.SearchResultsModel->index(0, 2).data().toString());

    for (QComboBox* list : {form.e_Race, form.e_Type, form.e_Mod}) {
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(list->view());
        ASSERT_TRUE(items);
        EXPECT_EQ(items->role(), QAccessible::List);
        EXPECT_EQ(items->parent(), QAccessible::queryAccessibleInterface(list));
        ASSERT_EQ(items->childCount(), list->count());
        for (int i = 0; i < list->count(); ++i) {
            QAccessibleInterface* item = items->child(i);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), list->itemText(i));
            EXPECT_EQ(items->indexOfChild(item), i);
        }
    }
}

} // namespace
