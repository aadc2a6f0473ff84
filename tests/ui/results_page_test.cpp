// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The results page: its table, its rows and how a row opens on the information page.
#include "tests/ui/window_fixture.h"

#include "tests/support/named_case.h"
#include "ui/results_model.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <functional>

namespace {

using support::PrintTo;

// Drives the results table with synthetic mouse, keyboard and accessibility events and checks what
// the table and the information page then show. A test opens the window, runs a search, which
// fills SearchHits and the table's model, checks the row count and then acts on rows. The row
// helper and the expected values count rows from 1, while model indexes and the accessibility
// interface count from 0. ResultsSelection runs one test body over a list of actions, and the last
// tests check column widths and settings. The search has to come before a row is clicked, since a
// click point is taken from the row's place in the table.
class ResultsPage : public WindowTest {};

// Takes k counted from 1, so k = 3 asks the model for index (2, 2). The point is in viewport
// coordinates, so the click has to be sent to the table's viewport, not to the table itself.
QPoint rowCentre(const TMainForm& form, int k) {
    return form.SearchResults->visualRect(form.SearchResultsModel->index(k - 1, 2)).center();
}

// The table looks each row up in the hits as they stand: once the window has let them go, no
// row reaches past their end.
TEST_F(ResultsPage, ResultsShowNothingOnceTheHitsAreReleased) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(rows(form), 70);
    // The handler is called by hand while the window still stands, so the table can be asked about
    // rows that existed a moment ago.
    form.FormDestroy();
    EXPECT_EQ(form.SearchResultsModel->rowCount(), 1);
    // Row 1 is the blank row that remains and row 70 is where the last hit stood, now past the
    // model's end. Both must read as ColumnCount empty cells.
    for (const int k : {1, 70})
        EXPECT_EQ(row(form, k), QStringList(TResultsModel::ColumnCount, QString())) << k;
    // Row 1 still exists in the table but has no hit behind it. The empty optional tells such a
    // blank row from a real one.
    EXPECT_FALSE(form.SearchResultsModel->hitOfRow(1).has_value());
    form.SearchResultsDblClick(form.SearchResults); // opens nothing
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
}

TEST_F(ResultsPage, OpeningARowShowsItsHull) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(rows(form), 70);
    // An item view and its header receive their mouse events through their viewports, so these are
    // the widgets to click.
    QWidget* cells = form.SearchResults->viewport();
    QWidget* header = form.SearchResults->horizontalHeader()->viewport();

    // Compares the information page with hit k of SearchHits, found at index k - 1. The hits are
    // in row order, so the table row and the hit describe the same hull.
    const auto expectOpened = [&](int k) {
        const TSearchHit hit = SearchHits[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo) << k;
        EXPECT_EQ(form.e_Race->currentIndex(), hit.RaceIndex) << k;
        EXPECT_EQ(form.e_Type->currentIndex(), hit.TypeIndex) << k;
        EXPECT_EQ(form.e_Mod->currentText(),
                  fromCatalogueText(Catalogue.SeriesNames[hit.SeriesIndex]))
            << k;
        // Cells 4 and 5 of the row hold the same numbers as these two fields, so the page is
        // checked against the table's own text.
        EXPECT_EQ(form.eWeapons->text(), row(form, k)[4]) << k;
        EXPECT_EQ(form.eArtf->text(), row(form, k)[5]) << k;
        EXPECT_EQ(form.DescrText->text(),
                  fromCatalogueText(Catalogue.SeriesDescriptions[hit.SeriesIndex]));
        // The pictures lie race by race, ShipTypeCount to a race. Race 2 with type 3 is therefore
        // picture 2 * ShipTypeCount + 3.
        EXPECT_TRUE(
            samePixels(form.Image1->pixmap(), form.ImageList1[static_cast<std::size_t>(
                                                  hit.RaceIndex * ShipTypeCount + hit.TypeIndex)]));
        EXPECT_EQ(QApplication::focusWidget(), form.e_Race) << k;
    };

    // A double-click on a data row: its first click makes the row current.
    form.setActivePage(form.TabResults);
    const QPoint third = rowCentre(form, 3);
    QTest::mouseClick(cells, Qt::LeftButton, {}, third);
    doubleClick(cells, third);
    expectOpened(3);

    // On the header row: the current row opens.
    form.setActivePage(form.TabResults);
    form.SearchResults->setFocus();
    QTest::mouseClick(cells, Qt::LeftButton, {}, rowCentre(form, 5));
    // The click before it made row 5 current. With the designed widths of 27 and 64 pixels, x = 40
    // falls in the second column's header, yet row 5 is what must open.
    doubleClick(header, QPoint(40, 9));
    expectOpened(5);

    // Enter.
    form.setActivePage(form.TabResults);
    form.SearchResults->setFocus();
    // Row 5 is still current after the trip to the information page, so Down moves to row 6 and
    // Enter opens that one.
    QTest::keyClick(form.SearchResults, Qt::Key_Down);
    QTest::keyClick(form.SearchResults, Qt::Key_Return);
    expectOpened(6);
}

// A double-click on the start button is one click: its second press lands on the table that the
// first brought up under the pointer, and opens nothing there.
TEST_F(ResultsPage, DoubleClickOnStartShowsTheResults) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    const QPoint at = form.StartSearchBtn->rect().center();
    // The button is hidden once the results page comes up, so the spot is kept in screen
    // coordinates to find what lies there afterwards.
    const QPoint global = form.StartSearchBtn->mapToGlobal(at);
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton, {}, at);
    ASSERT_EQ(form.PageControl->currentWidget(), form.TabResults);
    ASSERT_EQ(rows(form), 70);
    QWidget* under = QApplication::widgetAt(global);
    // If some other widget lay under the pointer, the rest of the test would prove nothing about
    // the table, so it stops here.
    ASSERT_TRUE(under && form.SearchResults->isAncestorOf(under))
        << "the table is under the pointer";
    // The second press arrives without a first click on the table itself. The screen point is
    // turned back into the coordinates of the widget that receives it.
    doubleClick(under, under->mapFromGlobal(global));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
    EXPECT_EQ(form.SearchResults->currentIndex().row(), 0) << "row 1 stays current";
    EXPECT_EQ(QApplication::focusWidget(), form.SearchResults);

    // A double-click of its own on the table still opens its row.
    const QPoint third = rowCentre(form, 3);
    // Here the table gets both halves, a plain click and then the double-click, which is what
    // separates this case from the one above.
    QTest::mouseClick(form.SearchResults->viewport(), Qt::LeftButton, {}, third);
    doubleClick(form.SearchResults->viewport(), third);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo);
    EXPECT_EQ(form.e_Mod->currentText(), row(form, 3)[3]);
}

// A search of the first race's first ship type alone: Малоки, Рейнджер.
void searchTheFirstHullOnly(TMainForm& form) {
    // Comparing with the wanted box sets that one and clears the others, whatever their state
    // before. The equipment boxes are left alone, so their requirements still narrow the search.
    for (QCheckBox* box : boxesOf(form, RaceBoxes))
        box->setChecked(box == form.cbMalok);
    for (QCheckBox* box : boxesOf(form, TypeBoxes))
        box->setChecked(box == form.cbRanger);
    form.StartSearchBtnClick(form.StartSearchBtn);
}

TEST_F(ResultsPage, DoubleClickBelowTheLastRowOpensTheCurrentRow) {
    TMainForm& form = openShown();
    searchTheFirstHullOnly(form);
    // Four rows of 18 pixels take 72, so blank space remains beneath them. With a long result the
    // point near the viewport's bottom would hit a row instead.
    ASSERT_EQ(rows(form), 4);
    QWidget* cells = form.SearchResults->viewport();
    QTest::mouseClick(cells, Qt::LeftButton, {}, rowCentre(form, 2));
    const QPoint below(50, cells->height() - 5);
    // This click on blank space must leave row 2 current, or the double-click after it would have
    // no row to open.
    QTest::mouseClick(cells, Qt::LeftButton, {}, below);
    doubleClick(cells, below);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo);
    EXPECT_EQ(form.e_Mod->currentText(), QStringLiteral("Мангуст"));
}

// Whatever the pointer or the keys do, the current row shows as the one selected row, whole.
struct TSelectionCase {
    const char* Name;
    // Runs after the test has made row 2 of the four current.
    std::function<void(TMainForm&)> Act;
    // The row expected to be current and selected afterwards, counted from 1.
    int Current;
};

class ResultsSelection : public WindowTest, public testing::WithParamInterface<TSelectionCase> {};

TEST_P(ResultsSelection, AlwaysShowsTheCurrentRow) {
    TMainForm& form = openShown();
    searchTheFirstHullOnly(form);
    ASSERT_EQ(rows(form), 4);
    // Row 2 is the common starting point. A case that expects 2 shows that the action left the row
    // alone, and another number shows that current row and selection moved together.
    QTest::mouseClick(form.SearchResults->viewport(), Qt::LeftButton, {}, rowCentre(form, 2));
    GetParam().Act(form);
    EXPECT_EQ(form.SearchResults->currentIndex().row() + 1, GetParam().Current);
    const QModelIndexList selected = form.SearchResults->selectionModel()->selectedIndexes();
    // The selection model reports one index per selected cell, so a whole row gives ColumnCount of
    // them. The loop below rules out the same number of cells spread over several rows.
    ASSERT_EQ(selected.size(), TResultsModel::ColumnCount) << "one whole row";
    for (const QModelIndex& index : selected)
        EXPECT_EQ(index.row() + 1, GetParam().Current);
}

// Gives null when Qt has no accessible interface for the table. The interface belongs to Qt's
// accessibility cache, so the caller must not delete it.
QAccessibleTableInterface* tableOf(TMainForm& form) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.SearchResults);
    return table ? table->tableInterface() : nullptr;
}

// Row and column count from 0 here, unlike in rowCentre, so (3, 1) is a cell of row 4. A failed
// ASSERT leaves this helper, not the test that called it.
void toggleCell(TMainForm& form, int row, int column) {
    QAccessibleInterface* cell = tableOf(form)->cellAt(row, column);
    ASSERT_TRUE(cell && cell->actionInterface());
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

QPoint belowTheRows(const TMainForm& form) {
    return {50, form.SearchResults->viewport()->height() - 5};
}

INSTANTIATE_TEST_SUITE_P(
    Search, ResultsSelection,
    testing::Values(
        TSelectionCase{"ClickBelowTheLastRow",
                       [](TMainForm& f) {
                           QTest::mouseClick(f.SearchResults->viewport(), Qt::LeftButton, {},
                                             belowTheRows(f));
                       },
                       2},
        TSelectionCase{"CtrlClickBelowTheLastRow",
                       [](TMainForm& f) {
                           QTest::mouseClick(f.SearchResults->viewport(), Qt::LeftButton,
                                             Qt::ControlModifier, belowTheRows(f));
                       },
                       2},
        TSelectionCase{"CtrlClickOnTheCurrentRow",
                       [](TMainForm& f) {
                           // In a stock Qt view Ctrl with a click on a selected row deselects it,
                           // which would leave a current row that does not show. Row 2 must stay
                           // selected.
                           QTest::mouseClick(f.SearchResults->viewport(), Qt::LeftButton,
                                             Qt::ControlModifier, rowCentre(f, 2));
                       },
                       2},
        TSelectionCase{"CtrlClickOnAnotherRow",
                       [](TMainForm& f) {
                           // Row 3 must replace row 2 instead of joining it, since two selected
                           // rows would give twice ColumnCount cells.
                           QTest::mouseClick(f.SearchResults->viewport(), Qt::LeftButton,
                                             Qt::ControlModifier, rowCentre(f, 3));
                       },
                       3},
        TSelectionCase{"CtrlSpace",
                       [](TMainForm& f) {
                           // Ctrl+Space is the keyboard's way to toggle the current item in a Qt
                           // view, so it could clear the selection just as Ctrl+click could.
                           QTest::keyClick(f.SearchResults, Qt::Key_Space, Qt::ControlModifier);
                       },
                       2},
        TSelectionCase{"DragFromARowToBelowTheLast",
                       [](TMainForm& f) {
                           QWidget* cells = f.SearchResults->viewport();
                           // The press already makes row 1 current, which is why this case expects
                           // 1 and not the starting row 2.
                           QTest::mousePress(cells, Qt::LeftButton, {}, rowCentre(f, 1));
                           // A drag needs the left button among the held buttons, while the button
                           // that changed is none. Without a held button the view would take this
                           // as plain hovering.
                           QMouseEvent move(QEvent::MouseMove, QPointF(belowTheRows(f)),
                                            cells->mapToGlobal(QPointF(belowTheRows(f))),
                                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                           QApplication::sendEvent(cells, &move);
                           QTest::mouseRelease(cells, Qt::LeftButton, {}, belowTheRows(f));
                       },
                       1},
        // A screen reader selects through the table's interface, past the view's commands.
        TSelectionCase{"ScreenReaderSelectsAnotherRow",
                       [](TMainForm& f) { tableOf(f)->selectRow(2); }, 3},
        TSelectionCase{"ScreenReaderTogglesACellOfAnotherRow",
                       [](TMainForm& f) { toggleCell(f, 3, 1); }, 4},
        TSelectionCase{"ScreenReaderTogglesACellOfTheCurrentRow",
                       [](TMainForm& f) { toggleCell(f, 1, 2); }, 2}),
    support::CaseName);

// The pointer as the platform delivers it, through the window to the control under it.
QPoint inWindow(const QWidget* control, QPoint at) {
    return control->mapTo(control->window(), at);
}
void clickAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(control->window()->windowHandle(), button, {}, inWindow(control, at));
}
// Two clicks in quick succession (QTest's window overload sends both), which the platform
// reports as a press, a release, a press with a double-click and a release.
void doubleClickAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseDClick(control->window()->windowHandle(), button, {}, inWindow(control, at));
}

// What the pointer does to the results of the first race's first ship type, row 2 current.
struct TPointerCase {
    const char* Name;
    std::function<void(TMainForm&)> Act;
    bool Opens; // the current row's hull on the information page
    int Current;
};

class ResultsPointer : public WindowTest, public testing::WithParamInterface<TPointerCase> {};

TEST_P(ResultsPointer, OpensTheCurrentRowOnlyOnALeftDoubleClickOfTheTable) {
    TMainForm& form = openShown();
    searchTheFirstHullOnly(form);
    ASSERT_EQ(rows(form), 4);
    clickAt(form.SearchResults->viewport(), rowCentre(form, 2));
    ASSERT_EQ(form.SearchResults->currentIndex().row() + 1, 2);
    GetParam().Act(form);
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    EXPECT_EQ(form.PageControl->currentWidget()->objectName(),
              (GetParam().Opens ? form.TabInfo : form.TabResults)->objectName());
    if (GetParam().Opens) {
        EXPECT_EQ(form.e_Mod->currentText(), row(form, GetParam().Current)[3]);
    }
    EXPECT_EQ(form.SearchResults->currentIndex().row() + 1, GetParam().Current);
}

QWidget* headerOf(TMainForm& form) {
    return form.SearchResults->horizontalHeader()->viewport();
}

INSTANTIATE_TEST_SUITE_P(
    Search, ResultsPointer,
    testing::Values(
        TPointerCase{
            "DoubleClickOnAnotherRow",
            [](TMainForm& f) { doubleClickAt(f.SearchResults->viewport(), rowCentre(f, 3)); }, true,
            3},
        TPointerCase{"DoubleClickOnTheHeader",
                     [](TMainForm& f) { doubleClickAt(headerOf(f), QPoint(40, 9)); }, true, 2},
        TPointerCase{
            "DoubleClickBelowTheLastRow",
            [](TMainForm& f) { doubleClickAt(f.SearchResults->viewport(), belowTheRows(f)); }, true,
            2},
        TPointerCase{"ClickBelowTheLastRow",
                     [](TMainForm& f) { clickAt(f.SearchResults->viewport(), belowTheRows(f)); },
                     false, 2},
        TPointerCase{"RightDoubleClickOnARow",
                     [](TMainForm& f) {
                         doubleClickAt(f.SearchResults->viewport(), rowCentre(f, 2),
                                       Qt::RightButton);
                     },
                     false, 2},
        TPointerCase{
            "RightDoubleClickOnTheHeader",
            [](TMainForm& f) { doubleClickAt(headerOf(f), QPoint(40, 9), Qt::RightButton); }, false,
            2},
        TPointerCase{"RightDoubleClickBelowTheLastRow",
                     [](TMainForm& f) {
                         doubleClickAt(f.SearchResults->viewport(), belowTheRows(f),
                                       Qt::RightButton);
                     },
                     false, 2},
        TPointerCase{
            "MiddleDoubleClickOnTheHeader",
            [](TMainForm& f) { doubleClickAt(headerOf(f), QPoint(40, 9), Qt::MiddleButton); },
            false, 2},
        // The press went to the table before its page was left; the double-click that starts a
        // search again is the start button's, though its second press lands on the new table.
        TPointerCase{"PressOnTheTableThenDoubleClickOnStart",
                     [](TMainForm& f) {
                         QTest::mousePress(f.windowHandle(), Qt::LeftButton, {},
                                           inWindow(f.SearchResults->viewport(), rowCentre(f, 3)));
                         QTest::mouseRelease(
                             f.windowHandle(), Qt::LeftButton, {},
                             inWindow(f.SearchResults->viewport(), rowCentre(f, 3)));
                         f.setActivePage(f.TabSearch);
                         doubleClickAt(f.StartSearchBtn, f.StartSearchBtn->rect().center());
                     },
                     false, 1}),
    support::CaseName);

// The row numbers show whole at the format's limit of series, each hull a hit: the number
// column widens to its largest number, and a short search leaves the designed width.
TEST_F(ResultsPage, RowNumbersShowWholeWithEverySeriesAHit) {
    TTempDir dir;
    TBlockFixture block;
    // The base records count towards the limit, so starting at BaseRecordCount brings the total to
    // 65535 records, of which 65535 - BaseRecordCount are series.
    for (int i = BaseRecordCount; i < 65535; ++i)
        block.addSeries("S" + std::to_string(i), "",
                        TBlockFixture::series(AllRacesMask, AllShipTypesMask));
    TMainForm& form = open(block.write(dir / "exe"));
    form.show();
    ASSERT_EQ(Catalogue.seriesCount(), 65535 - BaseRecordCount);
    // The smaller search comes first, so the number column has to grow again when the larger one
    // follows in the same window.
    for (const bool everything : {false, true}) {
        // Leaves Малоки as the one ticked race, which makes ShipTypeCount hits per series instead
        // of BaseRecordCount.
        if (!everything)
            untickAll({form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal});
        else
            form.AnyRaceBtnClick(form.AnyRaceBtn);
        form.StartSearchBtnClick(form.StartSearchBtn);
        const int last = static_cast<int>(form.SearchResultsModel->hitCount());
        ASSERT_EQ(last, (everything ? BaseRecordCount : ShipTypeCount) * Catalogue.seriesCount());
        // The last row carries the largest number, so if it fits, the shorter ones above do too.
        const QModelIndex number = form.SearchResultsModel->index(last - 1, 0);
        // An item view lays a cell's text out within a focus-frame margin and a pixel each side.
        const int margin = form.SearchResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                    nullptr, form.SearchResults) +
                           1;
        const int text = form.SearchResults->fontMetrics().horizontalAdvance(QString::number(last));
        EXPECT_LE(text + 2 * margin, form.SearchResults->visualRect(number).width())
            << QString::number(last).toStdString();
    }

    // Ten rows need no more than the designed width.
    TMainForm& small = open();
    untickAll({small.cbPeleng, small.cbHuman, small.cbFayan, small.cbGhaal});
    small.StartSearchBtnClick(small.StartSearchBtn);
    EXPECT_EQ(small.SearchResults->columnWidth(0), 27);
}

// Every series name of the catalogue shows whole in its column, in the face and at the density
// the window has: no name ends in «…».
// Run at ratio 1 with the suite and again at 1.5 and 2.
TEST_F(ResultsPage, EverySeriesNameFitsItsColumn) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    int column = 0;
    while (
        column < TResultsModel::ColumnCount &&
        form.SearchResultsModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() !=
            QStringLiteral("Серия"))
        ++column;
    ASSERT_LT(column, TResultsModel::ColumnCount);
    const int margin = form.SearchResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                nullptr, form.SearchResults) +
                       1;
    const QFontMetrics metrics = form.SearchResults->fontMetrics();
    const int room = form.SearchResults->columnWidth(column) - 2 * margin;
    ASSERT_FALSE(Catalogue.SeriesNames.empty());
    for (std::size_t i = 0; i < Catalogue.SeriesNames.size(); ++i) {
        const QString name = fromCatalogueText(Catalogue.SeriesNames[i]);
        EXPECT_LE(metrics.horizontalAdvance(name), room) << name.toStdString();
    }
}

TEST_F(ResultsPage, ResultsTableSettings) {
    TMainForm& form = open();
    // Pixels in column order. The window has run no search yet, so the number column has had no
    // cause to widen.
    const int widths[TResultsModel::ColumnCount] = {27, 64, 64, 122, 45, 63};
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        EXPECT_EQ(form.SearchResults->columnWidth(c), widths[c]);
    EXPECT_EQ(form.SearchResults->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(form.SearchResults->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(form.SearchResults->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(form.SearchResults->tabKeyNavigation());
    // Interactive leaves a column at the width it was given, where a stretching mode would
    // override the widths checked above.
    EXPECT_EQ(form.SearchResults->horizontalHeader()->sectionResizeMode(0),
              QHeaderView::Interactive);
    EXPECT_TRUE(form.SearchResults->showGrid());
}

} // namespace
