// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The search page: the criteria, the buttons that set them, the search itself and what it
// shows when nothing is found.
#include "tests/ui/window_fixture.h"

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
#include <QTabWidget>
#include <functional>

namespace {

// Sets the search criteria through clicks, keys and direct handler calls, then judges the search
// by the table's rows, the page and focus it leaves and the message boxes caught in Boxes. The
// criteria are the ticked boxes and two number fields, whose Tag holds the value the search uses.
// Row counts such as 70 and 306 belong to the catalogue the window opens by default, while the
// equipment test writes a block of its own. A window keeps its criteria from one search to the
// next, so within a test the order of steps matters. The remaining tests cover labels, layout,
// click areas and the cursor.
class SearchPage : public WindowTest {};

TEST_F(SearchPage, SearchAsTheWindowOpens) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    // This count holds for the criteria just as the window opens, with nothing ticked or typed by
    // the test.
    ASSERT_EQ(rows(form), 70);
    EXPECT_EQ(form.SearchResultsModel->rowCount(), 70);
    // The cells are row number, race, ship type, series, weapons and artefacts. The first and last
    // rows also pin the order, from the first race to the last.
    EXPECT_EQ(row(form, 1), (QStringList{"1", "Малоки", "Рейнджер", "Чёрная вдова", "5", "2"}));
    EXPECT_EQ(row(form, 70), (QStringList{"70", "Гаальцы", "Дипломат", "Эльдорадо", "2", "4"}));
    EXPECT_EQ(SearchHits.size(), 70u);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
    EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|Результаты|?"));
    EXPECT_EQ(form.SearchResults->currentIndex().row(), 0) << "row 1 is current";
    EXPECT_EQ(QApplication::focusWidget(), form.SearchResults);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor) << "the hourglass is gone";
    EXPECT_TRUE(Boxes.empty());

    // Enter opens row 1 at once.
    QTest::keyClick(form.SearchResults, Qt::Key_Return);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo);
    EXPECT_EQ(form.e_Race->currentIndex(), 0);
    EXPECT_EQ(form.e_Type->currentIndex(), 0);
    EXPECT_EQ(form.e_Mod->currentText(), QStringLiteral("Чёрная вдова"));
    EXPECT_EQ(QApplication::focusWidget(), form.e_Race);
}

TEST_F(SearchPage, SearchWithoutEquipmentAndWithMinimums) {
    TMainForm& form = openShown();
    untickAll(boxesOf(form, RequiredEquipmentBoxes));
    form.StartSearchBtnClick(form.StartSearchBtn);
    // The equipment boxes start ticked and so narrow the search. Dropping those requirements
    // raises the count from 70 to 306.
    EXPECT_EQ(rows(form), 306);

    // Writing Tag directly stands in for leaving the field, which is what normally stores its text
    // there.
    form.e1_Weapons->Tag = 1; // a stored 0 admits what 1 admits
    form.StartSearchBtnClick(form.StartSearchBtn);
    EXPECT_EQ(rows(form), 306);

    form.cb1Radar->setChecked(true);
    form.cb1Afterburn->setChecked(true);
    // Both values are minimums, yet the loop below expects exactly 5 and 4 in the rows found, so
    // no hit in this catalogue goes beyond them.
    form.e1_Weapons->Tag = 5;
    form.e1_Artf->Tag = 4;
    form.StartSearchBtnClick(form.StartSearchBtn);
    // Collects the race of each Идеал row for the Рейнджер. The comparison after the loop demands
    // every race once and in caption order, so it checks the order of the hits too.
    QStringList rangerIdeals;
    for (int k = 1; k <= rows(form); ++k) {
        const QStringList r = row(form, k);
        EXPECT_EQ(r[4], "5");
        EXPECT_EQ(r[5], "4");
        if (r[3] == QStringLiteral("Идеал") && r[2] == QStringLiteral("Рейнджер"))
            rangerIdeals << r[1];
    }
    EXPECT_EQ(rangerIdeals, captions::texts(captions::Races));
}

TEST_F(SearchPage, SearchWithoutHitsShowsTheBoxOnTheSearchPage) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn); // hits first, to be hidden after
    ASSERT_EQ(rows(form), 70);

    // The first pass leaves no race ticked and the second no ship type. Either gap alone must be
    // enough to find nothing.
    for (const bool noRaces : {true, false}) {
        // The same handler is called for both buttons, with the button as its argument. Filling
        // both groups first undoes the previous pass, so the group emptied below is the sole
        // reason for finding nothing.
        form.AnyRaceBtnClick(form.AnyRaceBtn);
        form.AnyRaceBtnClick(form.AnyTypeBtn);
        if (noRaces)
            untickAll(boxesOf(form, RaceBoxes));
        else
            untickAll(boxesOf(form, TypeBoxes));
        form.setActivePage(form.TabSearch);
        // The focus starts on the button, so finding it on the first race box afterwards shows
        // that the search moved it.
        form.StartSearchBtn->setFocus();
        Boxes.clear();
        // What the user sees behind the box while it stands: the search page, the results'
        // tab already gone.
        QWidget* pageBehind = nullptr;
        QString tabsBehind;
        // The hook runs in the middle of the search, at the moment the box would appear, so it
        // sees the window as the user would behind it. It refers to this pass's locals and is
        // therefore set anew in each pass.
        desktop::setMessageBoxHook([&](const desktop::TMessageBox& box) {
            Boxes.push_back(box);
            pageBehind = form.PageControl->currentWidget();
            tabsBehind = pageCaptions(form);
        });
        QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], NoHitBox);
        EXPECT_EQ(pageBehind, form.TabSearch);
        // The first search had brought up a fourth tab, Результаты. It must be gone before the box
        // appears, not merely after it closes.
        EXPECT_EQ(tabsBehind, QStringLiteral("Информация|Поиск|?"));
        EXPECT_EQ(form.PageControl->currentWidget(), form.TabSearch);
        EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|?"));
        EXPECT_EQ(QApplication::focusWidget(), form.cbMalok);
        EXPECT_EQ(form.SearchResultsModel->rowCount(), 1) << "the header and one blank row";
        EXPECT_TRUE(form.SearchResultsModel->cellText(1, 3).isEmpty());
    }
}

// Each equipment box requires its own kind: over a base hull that can take none of them, one
// series for each kind gives that kind alone, and requiring one kind finds its series only.
TEST_F(SearchPage, EachEquipmentBoxRequiresItsOwnKind) {
    // Member pointers tie a hull field to the check box that should require it, so one loop serves
    // all six kinds. Name doubles as the name of the series that offers the kind.
    const struct {
        const char* Name;
        std::int8_t THullCharacteristics::*Field;
        const char* Caption;
        TCheckBox* TMainForm::*Box;
    } kinds[] = {
        {"Radar", &THullCharacteristics::Radar, "Радар", &TMainForm::cb1Radar},
        {"Scanner", &THullCharacteristics::Scanner, "Сканер", &TMainForm::cb1Scanner},
        {"Droid", &THullCharacteristics::Droid, "Ремонтный дроид", &TMainForm::cb1Droid},
        {"Tractor", &THullCharacteristics::Tractor, "Захват", &TMainForm::cb1Tractor},
        {"Shield", &THullCharacteristics::Shield, "Генератор защиты", &TMainForm::cb1Shield},
        {"Afterburn", &THullCharacteristics::Afterburn, "Форсаж", &TMainForm::cb1Afterburn}};
    TTempDir dir;
    TBlockFixture block;
    for (const auto& kind : kinds) {
        // The -1 goes into the first base record, the hull of the first race and first ship type.
        // The series below covers that hull alone through its masks of 1 and 1, and sets its own
        // kind to 1.
        block.Base[0].*kind.Field = -1;
        THullCharacteristics one = TBlockFixture::series(1, 1);
        one.*kind.Field = 1;
        block.addSeries(kind.Name, "", one);
    }
    TMainForm& form = open(block.write(dir / "exe"));
    // The block is built by hand, so this confirms that it was read without an error before the
    // searches rely on it.
    ASSERT_TRUE(Boxes.empty());
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Caption);
        // The box as the user finds it, by its caption, ticked alone.
        QCheckBox* box = checkBoxCaptioned(form.Eq1Box, kind.Caption);
        ASSERT_NE(box, nullptr);
        // The box found by its caption must be the member listed for the kind, so two swapped
        // captions would fail here.
        EXPECT_EQ(box, form.*kind.Box);
        // Clears all six boxes, this kind's included, before ticking its own. The previous round's
        // requirement would otherwise still apply.
        for (const auto& other : kinds)
            (form.*other.Box)->setChecked(false);
        box->setChecked(true);
        form.StartSearchBtnClick(form.StartSearchBtn);
        // One series fits and it covers a single hull, hence exactly one row. A box wired to
        // another field would find another series' name.
        ASSERT_EQ(rows(form), 1);
        EXPECT_EQ(row(form, 1)[3], QString::fromUtf8(kind.Name));
    }
}

TEST_F(SearchPage, AnyButtonsTickOnlyTheirGroup) {
    TMainForm& form = openShown();
    const std::vector<QCheckBox*> races = boxesOf(form, RaceBoxes);
    const std::vector<QCheckBox*> types = boxesOf(form, TypeBoxes);
    const std::vector<QCheckBox*> equipment = boxesOf(form, RequiredEquipmentBoxes);
    // Each isChecked adds 0 or 1, so the sum is the number of ticked boxes.
    const auto ticked = [](const std::vector<QCheckBox*>& boxes) {
        int n = 0;
        for (auto* b : boxes)
            n += b->isChecked();
        return n;
    };
    // Everything is cleared first, so that whatever is ticked later can come only from the button
    // pressed.
    for (auto* group : {&races, &types, &equipment})
        for (auto* b : *group)
            b->setChecked(false);
    form.setActivePage(form.TabSearch);
    QTest::mouseClick(form.AnyRaceBtn, Qt::LeftButton);
    EXPECT_EQ(ticked(races), RaceCount);
    EXPECT_EQ(ticked(types), 0);
    EXPECT_EQ(ticked(equipment), 0);
    QTest::mouseClick(form.AnyTypeBtn, Qt::LeftButton);
    EXPECT_EQ(ticked(types), ShipTypeCount);
    EXPECT_EQ(ticked(equipment), 0);

    // Race and ship type come from the boxes' tags, in the boxes' order.
    for (int i = 0; i < RaceCount; ++i)
        EXPECT_EQ(static_cast<TCheckBox*>(races[static_cast<std::size_t>(i)])->Tag, i);
    for (int i = 0; i < ShipTypeCount; ++i)
        EXPECT_EQ(static_cast<TCheckBox*>(types[static_cast<std::size_t>(i)])->Tag, i);
}

// Enter, and the keypad's Enter, press a focused button as Space does.
class ButtonKey : public WindowTest, public testing::WithParamInterface<Qt::KeyboardModifiers> {};

TEST_P(ButtonKey, EnterPressesTheFocusedButton) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    // Qt reports the two keys under different codes: the keypad's as Key_Enter with the keypad
    // modifier, the main one as Key_Return. Key and modifier are therefore chosen together.
    const Qt::Key enter = GetParam() & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
    const std::vector<QCheckBox*> races = boxesOf(form, RaceBoxes);
    const std::vector<QCheckBox*> types = boxesOf(form, TypeBoxes);
    for (const auto& [button, boxes] :
         {std::pair{form.AnyRaceBtn, races}, {form.AnyTypeBtn, types}}) {
        // The group starts empty, so finding its boxes ticked proves that the key pressed the
        // button.
        for (QCheckBox* box : boxes)
            box->setChecked(false);
        button->setFocus();
        QTest::keyClick(button, enter, GetParam());
        for (QCheckBox* box : boxes)
            EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    }
    // The two presses above ticked every race and type and the equipment boxes stand as they
    // opened, so the count is the same 70 as for an untouched window.
    form.StartSearchBtn->setFocus();
    QTest::keyClick(form.StartSearchBtn, enter, GetParam());
    EXPECT_EQ(rows(form), 70);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
    EXPECT_TRUE(Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Search, ButtonKey,
                         testing::Values(Qt::KeyboardModifiers(Qt::NoModifier),
                                         Qt::KeyboardModifiers(Qt::KeypadModifier)),
                         [](const auto& info) {
                             // GoogleTest builds the test's name from this, so it has to be plain
                             // letters and digits and differ between the two parameters.
                             return info.param & Qt::KeypadModifier ? "KeypadEnter" : "Return";
                         });

TEST_F(SearchPage, LabelClickSelectsAndFocusesItsField) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    // Setting the text does not yet change Tag. That happens when the field loses the focus, which
    // the click on the other label causes.
    form.e1_Artf->setText(QStringLiteral("3"));
    form.e1_Artf->setFocus();
    QTest::mouseClick(form.e1_Weapons->EditLabel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.e1_Weapons);
    // The whole text is selected, so typing replaces the old number at once.
    EXPECT_EQ(form.e1_Weapons->selectedText(), form.e1_Weapons->text());
    EXPECT_EQ(form.e1_Artf->Tag, 3) << "leaving the other field validated it";
    QTest::mouseClick(form.e1_Artf->EditLabel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.e1_Artf);
    // Tag was 0 when the window opened. Leaving the field stores its untouched text, 1.
    EXPECT_EQ(form.e1_Weapons->Tag, 1);
}

TEST_F(SearchPage, SearchPageLayout) {
    TMainForm& form = open();
    // Children of each group box come top to bottom; hints only on the equipment box.
    QStringList raceOrder;
    for (QObject* child : form.RaceBox->children())
        if (auto* w = qobject_cast<QAbstractButton*>(child))
            raceOrder << w->text();
    EXPECT_EQ(raceOrder, captions::texts(captions::Races) << QStringLiteral("Любая"));
    const QString hint = QStringLiteral("Отметьте требуемое оборудование");
    EXPECT_EQ(form.Eq1Box->toolTip(), hint);
    for (QCheckBox* b : boxesOf(form, RequiredEquipmentBoxes))
        EXPECT_EQ(b->toolTip(), hint);
    for (QWidget* w :
         {static_cast<QWidget*>(form.cbMalok), static_cast<QWidget*>(form.e1_Weapons),
          static_cast<QWidget*>(form.StartSearchBtn), static_cast<QWidget*>(form.RaceBox)})
        EXPECT_TRUE(w->toolTip().isEmpty());
    EXPECT_EQ(form.e1_Weapons->text(), QStringLiteral("1"));
    EXPECT_EQ(form.e1_Artf->text(), QStringLiteral("0"));
    EXPECT_EQ(form.e1_Weapons->Tag, 0);
    EXPECT_EQ(form.e1_Artf->Tag, 0);
    EXPECT_EQ(form.StartSearchBtn->text(), QStringLiteral("Старт!"));
    EXPECT_FALSE(form.StartSearchBtn->icon().isNull());
    EXPECT_EQ(form.e1_Weapons->EditLabel->geometry().right() + 1 + 5, form.e1_Weapons->x());
}

// The places the design gives for today's five races, six ship types and six kinds of equipment,
// which the layout derives from those counts.
TEST_F(SearchPage, ControlsTakeTheirDesignedPlaces) {
    TMainForm& form = open();
    const struct {
        const char* Name;
        QWidget* Control;
        QRect Place;
    } places[] = {
        {"RaceBox", form.RaceBox, {4, 4, 89, 125}},
        {"cbMalok", form.cbMalok, {8, 16, 70, 17}},
        {"cbPeleng", form.cbPeleng, {8, 32, 70, 17}},
        {"cbHuman", form.cbHuman, {8, 48, 70, 17}},
        {"cbFayan", form.cbFayan, {8, 64, 70, 17}},
        {"cbGhaal", form.cbGhaal, {8, 80, 70, 17}},
        {"AnyRaceBtn", form.AnyRaceBtn, {8, 100, 73, 17}},
        {"TypeBox", form.TypeBox, {4, 130, 89, 140}},
        {"cbRanger", form.cbRanger, {8, 16, 75, 17}},
        {"cbMilitary", form.cbMilitary, {8, 32, 75, 17}},
        {"cbPirate", form.cbPirate, {8, 48, 75, 17}},
        {"cbTransport", form.cbTransport, {8, 64, 75, 17}},
        {"cbLiner", form.cbLiner, {8, 80, 75, 17}},
        {"cbDipl", form.cbDipl, {8, 96, 75, 17}},
        {"AnyTypeBtn", form.AnyTypeBtn, {8, 116, 73, 17}},
        {"e1_Weapons", form.e1_Weapons, {220, 8, 29, 21}},
        {"e1_Artf", form.e1_Artf, {220, 32, 29, 21}},
        {"Eq1Box", form.Eq1Box, {100, 60, 149, 121}},
        {"cb1Radar", form.cb1Radar, {8, 16, 130, 17}},
        {"cb1Scanner", form.cb1Scanner, {8, 32, 130, 17}},
        {"cb1Droid", form.cb1Droid, {8, 48, 130, 17}},
        {"cb1Tractor", form.cb1Tractor, {8, 64, 130, 17}},
        {"cb1Shield", form.cb1Shield, {8, 80, 130, 17}},
        {"cb1Afterburn", form.cb1Afterburn, {8, 96, 130, 17}},
        {"StartSearchBtn", form.StartSearchBtn, {100, 188, 149, 33}},
    };
    for (const auto& [name, control, place] : places)
        EXPECT_EQ(control->geometry(), place) << name;
    EXPECT_EQ(form.size(), QSize(421, 306));
}

// Each box of the page keeps its designed width, and a click anywhere in it toggles it, just
// right of its caption included, as on the designed platform.
TEST_F(SearchPage, CheckBoxesTakeClicksOverTheirWholeWidth) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    const std::pair<std::vector<QCheckBox*>, int> groups[] = {
        {boxesOf(form, RaceBoxes), 70},
        {boxesOf(form, TypeBoxes), 75},
        {boxesOf(form, RequiredEquipmentBoxes), 130}};
    for (const auto& [boxes, width] : groups) {
        for (QCheckBox* box : boxes) {
            SCOPED_TRACE(box->text().toStdString());
            EXPECT_EQ(box->size(), QSize(width, 17));
            // One point lies two pixels inside the right edge and one near the left, for example x
            // = 68 and x = 2 in a box 70 wide. Two toggles also bring the box back to its first
            // state.
            for (const QPoint at : {QPoint(width - 2, 8), QPoint(2, 8)}) {
                const bool before = box->isChecked();
                QTest::mouseClick(box, Qt::LeftButton, {}, at);
                EXPECT_NE(box->isChecked(), before) << at.x();
            }
            // The event goes to the box although its point lies two pixels past the edge. The box
            // opened ticked and was toggled twice, so still being ticked means that this click was
            // ignored.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(width + 2, 8));
            EXPECT_TRUE(box->isChecked()) << "a click beside the box is no click on it";
        }
    }
}

// The hourglass shows while the search runs, its no-hit box included, and goes however the
// handler ends; what escapes the handler reaches the application's error box.
TEST_F(SearchPage, HourglassWhileSearchingHoweverTheSearchEnds) {
    TMainForm& form = openShown();
    // With no race ticked the search finds nothing, which is how the test gets a box to appear
    // while the search is still running.
    untickAll(boxesOf(form, RaceBoxes));
    std::vector<Qt::CursorShape> cursors;
    bool failOnce = true;
    desktop::setMessageBoxHook([&](const desktop::TMessageBox& box) {
        // Notes the cursor at the moment of each box, before the possible throw, so that the
        // failing box is recorded as well.
        cursors.push_back(form.cursor().shape());
        Boxes.push_back(box);
        // exchange returns the old value and stores false, so the first box throws and later ones
        // do not. The second box is the application's report of that error and has to get through.
        if (std::exchange(failOnce, false))
            throw std::runtime_error("Out of memory");
    });
    form.setActivePage(form.TabSearch);
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], NoHitBox);
    // The application's box adds the full stop to the exception's text.
    EXPECT_EQ(Boxes[1], errorBox("Out of memory."));
    // The no-hit box came up under the hourglass and the error box under the arrow, so the cursor
    // was already restored when the exception left the handler.
    EXPECT_EQ(cursors, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::ArrowCursor}));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);

    // The window goes on: the next search runs as usual.
    form.AnyRaceBtnClick(form.AnyRaceBtn);
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    EXPECT_EQ(rows(form), 70);
}

} // namespace
