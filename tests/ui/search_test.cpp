/*
 * Drives the search page and the results table of the main window with mouse, key, clipboard and
 * accessibility input, then checks the hits, the visible page, the focus, the cursor and the
 * message boxes. A test opens a window, ticks boxes or sets minimums, starts the search by the
 * button or by calling its handler, and reads the outcome back through small helpers that number
 * table rows from 1. The hits behind the table are in SearchHits, and the message boxes raised are
 * collected in Boxes, so a test that reuses a window has to clear Boxes itself. Parameterised
 * classes run one scenario over a table of named cases.
 */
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

// Reads one table row through the model, not the view, so it works for rows scrolled out of sight.
// Row k counts from 1, the first hit, and a row past the hits gives empty strings, not a shorter
// list.
QStringList row(const TMainForm& form, int k) {
    QStringList cells;
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        cells << form.SearchResultsModel->cellText(k, c);
    return cells;
}

// Counts hits rather than table rows: with no hits the model's rowCount() is still 1, for the
// blank row, so the two can't stand in for each other.
int rows(const TMainForm& form) {
    return static_cast<int>(form.SearchResultsModel->hitCount());
}

void untickAll(std::initializer_list<QCheckBox*> boxes) {
    for (QCheckBox* box : boxes)
        box->setChecked(false);
}

// Turns the 1-based row k into the view's 0-based index and takes the middle of its third column.
// visualRect() answers in viewport coordinates, so the point has to be sent to
// SearchResults->viewport(), and the row must be scrolled into view for a click to land on it.
QPoint rowCentre(const TMainForm& form, int k) {
    return form.SearchResults->visualRect(form.SearchResultsModel->index(k - 1, 2)).center();
}

// Searches with the page as it stands on opening, by a real click, and follows the result up to
// the opened hull. The first and last rows pin the order of the hits as well as their content: 70
// rows, from the first race and type to the last ones.
TEST_F(WindowTest, SearchAsTheWindowOpens) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    ASSERT_EQ(rows(form), 70);
    EXPECT_EQ(form.SearchResultsModel->rowCount(), 70);
    EXPECT_EQ(row(form, 1), (QStringList{"1", "Малоки", "Рейнджер", "Чёрная вдова", "5", "2"}));
    EXPECT_EQ(row(form, 70), (QStringList{"70", "Гаальцы", "Дипломат", "Эльдорадо", "2", "4"}));
    // The model and the global list have to agree, as other tests look up row k of the table as
    // SearchHits[k - 1].
    EXPECT_EQ(SearchHits.size(), 70u);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
    EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|Результаты|?"));
    EXPECT_EQ(form.SearchResults->currentIndex().row(), 0) << "row 1 is current";
    // The table must have the focus by now, since the user is meant to press Return next without
    // clicking anything.
    EXPECT_EQ(QApplication::focusWidget(), form.SearchResults);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor) << "the hourglass is gone";
    EXPECT_TRUE(Boxes.empty());

    // Enter opens row 1 at once.
    QTest::keyClick(form.SearchResults, Qt::Key_Return);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo);
    // Row 1 is a Малоки hull of type Рейнджер, the first race and the first type, hence index 0 in
    // both lists.
    EXPECT_EQ(form.e_Race->currentIndex(), 0);
    EXPECT_EQ(form.e_Type->currentIndex(), 0);
    EXPECT_EQ(form.e_Mod->currentText(), QStringLiteral("Чёрная вдова"));
    EXPECT_EQ(QApplication::focusWidget(), form.e_Race);
}

// The table looks each row up in the hits as they stand: once the window has let them go, no
// row reaches past their end.
TEST_F(WindowTest, ResultsShowNothingOnceTheHitsAreReleased) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(rows(form), 70);
    // Called directly, so the window and its table still exist to be queried while the hits are
    // already gone.
    form.FormDestroy();
    EXPECT_EQ(form.SearchResultsModel->rowCount(), 1);
    // Row 1 is the blank row that an empty table still has, and row 70 was the last valid one a
    // moment ago; both have to come back as a full set of empty cells.
    for (const int k : {1, 70})
        EXPECT_EQ(row(form, k), QStringList(TResultsModel::ColumnCount, QString())) << k;
    EXPECT_FALSE(form.SearchResultsModel->hitOfRow(1).has_value());
    form.SearchResultsDblClick(form.SearchResults); // opens nothing
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
}

// Calls the handler directly and writes the minimums into Tag, so no field is left and no text is
// validated on the way: the search reads Tag, not the text shown.
TEST_F(WindowTest, SearchWithoutEquipmentAndWithMinimums) {
    TMainForm& form = openShown();
    // Each ticked box is a demand on the hull, so dropping all six widens the result from 70 hits
    // to 306.
    untickAll({form.cb1Radar, form.cb1Scanner, form.cb1Droid, form.cb1Tractor, form.cb1Shield,
               form.cb1Afterburn});
    form.StartSearchBtnClick(form.StartSearchBtn);
    EXPECT_EQ(rows(form), 306);

    // Tag is still 0 from the opening of the window, so the search above ran with a stored 0 and
    // this one runs with 1; the equal counts show that both mean the same.
    form.e1_Weapons->Tag = 1; // a stored 0 admits what 1 admits
    form.StartSearchBtnClick(form.StartSearchBtn);
    EXPECT_EQ(rows(form), 306);

    form.cb1Radar->setChecked(true);
    form.cb1Afterburn->setChecked(true);
    // 5 and 4 are the highest values the two fields accept, so a hit can't exceed them and the
    // loop below may test for equality instead of "at least".
    form.e1_Weapons->Tag = 5;
    form.e1_Artf->Tag = 4;
    form.StartSearchBtnClick(form.StartSearchBtn);
    QStringList rangerIdeals;
    for (int k = 1; k <= rows(form); ++k) {
        const QStringList r = row(form, k);
        EXPECT_EQ(r[4], "5");
        EXPECT_EQ(r[5], "4");
        // Keeps the race of one series and one ship type, so that the list shows the order in
        // which the races follow one another within the results.
        if (r[3] == QStringLiteral("Идеал") && r[2] == QStringLiteral("Рейнджер"))
            rangerIdeals << r[1];
    }
    EXPECT_EQ(rangerIdeals, (QStringList{"Малоки", "Пеленги", "Люди", "Фэяне", "Гаальцы"}));
}

TEST_F(WindowTest, SearchWithoutHitsShowsTheBoxOnTheSearchPage) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn); // hits first, to be hidden after
    ASSERT_EQ(rows(form), 70);

    // Two ways to an empty result: first no race is ticked, then no ship type. One empty group is
    // enough, whatever the other one holds.
    for (const bool noRaces : {true, false}) {
        // Ticks both groups again before one is cleared, so the second pass isn't still without
        // races from the first. One handler serves both buttons and tells them apart by the sender
        // it is given.
        form.AnyRaceBtnClick(form.AnyRaceBtn);
        form.AnyRaceBtnClick(form.AnyTypeBtn);
        if (noRaces)
            untickAll({form.cbMalok, form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal});
        else
            untickAll({form.cbRanger, form.cbMilitary, form.cbPirate, form.cbTransport,
                       form.cbLiner, form.cbDipl});
        form.setActivePage(form.TabSearch);
        // Puts the focus somewhere other than the first race box, so that finding it on cbMalok
        // below proves the search moved it there.
        form.StartSearchBtn->setFocus();
        // Boxes keeps growing over the life of the test; without this the second pass would count
        // the box of the first.
        Boxes.clear();
        QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], NoHitBox);
        EXPECT_EQ(form.PageControl->currentWidget(), form.TabSearch);
        // The results tab was showing after the first search, so its absence here means the failed
        // search took it away again.
        EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|?"));
        EXPECT_EQ(QApplication::focusWidget(), form.cbMalok);
        EXPECT_EQ(form.SearchResultsModel->rowCount(), 1) << "the header and one blank row";
        EXPECT_TRUE(form.SearchResultsModel->cellText(1, 3).isEmpty());
    }
}

// One input for a minimum field and what it has to turn into once the field is left.
struct TFieldCase {
    const char* Name;
    bool Weapons; // else the artifacts field
    const char* Text;
    // The text the field rewrites itself to, which may differ from what was typed: "05" becomes
    // "5".
    const char* Shown;
    // The number left in Tag, the value the search goes by.
    int Stored;
};

// googletest finds this overload by the argument's type and prints the case name in its messages
// in place of the raw bytes of the struct.
void PrintTo(const TFieldCase& c, std::ostream* os) {
    *os << c.Name;
}

class MinimumField : public WindowTest, public testing::WithParamInterface<TFieldCase> {};

// Text pasted into a field (it bypasses the key filter) and the field left for another control.
TEST_P(MinimumField, IsValidatedWhenLeft) {
    // The field needs the focus before the text is set and loses it afterwards, because it is the
    // loss of focus that validates. The page has to be active first, as a widget on a hidden page
    // can't take the focus.
    const TFieldCase& c = GetParam();
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = c.Weapons ? form.e1_Weapons : form.e1_Artf;
    field->setFocus();
    field->setText(QString::fromUtf8(c.Text));
    form.cbMalok->setFocus();
    EXPECT_EQ(field->text(), QString::fromUtf8(c.Shown));
    EXPECT_EQ(field->Tag, c.Stored);
    EXPECT_TRUE(Boxes.empty());
}

// Weapons range from 1 to 5 and artifacts from 0 to 4. A number beyond the top is cut to the top,
// so "9" gives 5, while text that can't be read as a signed 32-bit number falls to the bottom:
// 2147483647 still reads and gives 5, but 2147483648 gives 1. "$", "0x" and "X" introduce
// hexadecimal; leading spaces and one sign are accepted, a trailing space is not.
INSTANTIATE_TEST_SUITE_P(
    Search, MinimumField,
    testing::Values(TFieldCase{"WeaponsEmpty", true, "", "1", 1},
                    TFieldCase{"WeaponsZero", true, "0", "1", 1},
                    TFieldCase{"WeaponsLeadingZero", true, "05", "5", 5},
                    TFieldCase{"WeaponsNine", true, "9", "5", 5},
                    TFieldCase{"WeaponsThree", true, "3", "3", 3},
                    TFieldCase{"WeaponsAbove32Bits", true, "2147483648", "1", 1},
                    TFieldCase{"WeaponsMax32Bits", true, "2147483647", "5", 5},
                    TFieldCase{"WeaponsHexDollar", true, "$4", "4", 4},
                    TFieldCase{"WeaponsHex0x", true, "0x3", "3", 3},
                    TFieldCase{"WeaponsHexX", true, "X2", "2", 2},
                    TFieldCase{"WeaponsLeadingSpaces", true, "  4", "4", 4},
                    TFieldCase{"WeaponsTrailingSpace", true, "4 ", "1", 1},
                    TFieldCase{"WeaponsPlus", true, "+2", "2", 2},
                    TFieldCase{"WeaponsMinus", true, "-3", "1", 1},
                    TFieldCase{"WeaponsTwoSigns", true, "--3", "1", 1},
                    TFieldCase{"WeaponsLetters", true, "abc", "1", 1},
                    TFieldCase{"ArtifactsEmpty", false, "", "0", 0},
                    TFieldCase{"ArtifactsSeven", false, "7", "4", 4},
                    TFieldCase{"ArtifactsAbove32Bits", false, "99999999999", "0", 0},
                    TFieldCase{"ArtifactsNegative", false, "-1", "0", 0},
                    TFieldCase{"ArtifactsHexTooBig", false, "$80000000", "0", 0},
                    TFieldCase{"ArtifactsTwo", false, "2", "2", 2}),
    [](const auto& info) { return info.param.Name; });

// Types into an emptied field, so whatever gets past the filter stays visible in the text.
TEST_F(WindowTest, KeyFilterLetsOnlyDigitsAndBackspaceIn) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, "a -+x.");
    // The text is still empty after this key, so Return doesn't validate the field; validation
    // would have turned the empty text into "1".
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_B, Qt::ControlModifier); // a control character too
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QString());
    // A refused key is dropped alone: the digits on both sides of the "x" still arrive and join to
    // "42".
    QTest::keyClicks(field, "4x2");
    EXPECT_EQ(field->text(), QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    // Sent to the other field without focusing it. The typed digit lands behind the initial "0",
    // and the text stays "01" because leaving the field, not typing, is what normalises it.
    QTest::keyClicks(form.e1_Artf, "1z");
    EXPECT_EQ(form.e1_Artf->text(), QStringLiteral("01"));
}

// The keys that edit rather than type: a minimum field does with them what any edit field does,
// so each row runs on the field and on a plain field side by side. Each key comes with the
// text an X server gives it: DEL for Delete, control characters for Ctrl+letter.
struct TEditKeyCase {
    const char* Name;
    // The text in the field before the key is pressed.
    const char* Text;
    // The cursor position before the selection is made, counted from 0 in front of the first
    // character.
    int Cursor;
    int Selected; // characters selected from the cursor on, leftwards when negative
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    // The text carried by the key event, empty for keys that produce none. A filter that looks at
    // this text meets DEL or a control character here, which is why the cases spell it out.
    const char* KeyText;
    // What the clipboard holds before the key; it matters to the paste cases, and it shows whether
    // a copy or cut replaced it.
    const char* Clipboard;
    // The text afterwards, given in full so that the field and the plain field can't pass by being
    // wrong in the same way.
    const char* Expected;
};

void PrintTo(const TEditKeyCase& c, std::ostream* os) {
    *os << c.Name;
}

class EditingKey : public WindowTest, public testing::WithParamInterface<TEditKeyCase> {};

// Runs the same key on each minimum field and on a plain QLineEdit from the same starting state,
// then compares text, cursor, selection and clipboard.
TEST_P(EditingKey, EditsAsInAnyField) {
    const TEditKeyCase& c = GetParam();
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    // A stack object with a parent: it is destroyed at the end of this scope, before the page, and
    // takes itself out of the page's children, so it isn't deleted twice.
    QLineEdit plain(form.TabSearch);
    for (TLabeledEdit* field : {form.e1_Weapons, form.e1_Artf}) {
        SCOPED_TRACE(field->accessibleName().toStdString());
        // Sets up the whole state again before the key, the clipboard included, since the run on
        // the first edit may have cut or copied into it.
        const auto press = [&](QLineEdit* edit) {
            edit->setText(QString::fromUtf8(c.Text));
            edit->setCursorPosition(c.Cursor);
            // A negative count walks left and leaves the cursor at the left end. In
            // ShiftDeleteCuts the cursor starts at 3 in "1234" and -2 selects "23", leaving "14";
            // DeleteSelection selects the same two characters from 1 rightwards.
            if (c.Selected != 0)
                edit->cursorForward(true, c.Selected);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
            QTest::sendKeyEvent(QTest::Click, edit, c.Key, QString::fromLatin1(c.KeyText),
                                c.Modifiers);
        };
        field->setFocus();
        press(field);
        // Has to be read before the plain field is pressed, because that run overwrites the
        // clipboard.
        const QString fieldClipboard = QGuiApplication::clipboard()->text();
        press(&plain);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.Expected));
        EXPECT_EQ(field->text(), plain.text());
        EXPECT_EQ(field->cursorPosition(), plain.cursorPosition());
        EXPECT_EQ(field->selectedText(), plain.selectedText());
        EXPECT_EQ(fieldClipboard, QGuiApplication::clipboard()->text());
    }
}

// Home, End, the arrows and the selecting keys leave the text alone, so for them the comparison of
// cursor and selection with the plain field is the real check. The Ctrl deletions work by words:
// from the start of "12 34" the word and its space go, leaving "34", and from the end only "34"
// goes, leaving "12 ".
INSTANTIATE_TEST_SUITE_P(
    Search, EditingKey,
    testing::Values(
        TEditKeyCase{"Delete", "123", 1, 0, Qt::Key_Delete, Qt::NoModifier, "\x7f", "", "13"},
        TEditKeyCase{"KeypadDelete", "123", 0, 0, Qt::Key_Delete, Qt::KeypadModifier, "\x7f", "",
                     "23"},
        TEditKeyCase{"DeleteSelection", "1234", 1, 2, Qt::Key_Delete, Qt::NoModifier, "\x7f", "",
                     "14"},
        TEditKeyCase{"ShiftDeleteCuts", "1234", 3, -2, Qt::Key_Delete, Qt::ShiftModifier, "\x7f",
                     "", "14"},
        TEditKeyCase{"CtrlDelete", "12 34", 0, 0, Qt::Key_Delete, Qt::ControlModifier, "\x7f", "",
                     "34"},
        TEditKeyCase{"Backspace", "123", 2, 0, Qt::Key_Backspace, Qt::NoModifier, "\b", "", "13"},
        TEditKeyCase{"CtrlBackspace", "12 34", 5, 0, Qt::Key_Backspace, Qt::ControlModifier, "\b",
                     "", "12 "},
        TEditKeyCase{"Home", "123", 2, 0, Qt::Key_Home, Qt::NoModifier, "", "", "123"},
        TEditKeyCase{"End", "123", 0, 0, Qt::Key_End, Qt::NoModifier, "", "", "123"},
        TEditKeyCase{"Left", "123", 2, 0, Qt::Key_Left, Qt::NoModifier, "", "", "123"},
        TEditKeyCase{"Right", "123", 0, 0, Qt::Key_Right, Qt::NoModifier, "", "", "123"},
        TEditKeyCase{"ShiftLeft", "123", 2, 0, Qt::Key_Left, Qt::ShiftModifier, "", "", "123"},
        TEditKeyCase{"ShiftHome", "123", 2, 0, Qt::Key_Home, Qt::ShiftModifier, "", "", "123"},
        TEditKeyCase{"ShiftEnd", "123", 1, 0, Qt::Key_End, Qt::ShiftModifier, "", "", "123"},
        TEditKeyCase{"SelectAll", "123", 1, 0, Qt::Key_A, Qt::ControlModifier, "\x01", "", "123"},
        TEditKeyCase{"CopyKeepsTheText", "123", 0, 2, Qt::Key_C, Qt::ControlModifier, "\x03", "",
                     "123"},
        TEditKeyCase{"Cut", "123", 0, 2, Qt::Key_X, Qt::ControlModifier, "\x18", "", "3"},
        // Pasted as the menu pastes, unfiltered; leaving the field validates it.
        TEditKeyCase{"PasteUnfiltered", "12", 1, 0, Qt::Key_V, Qt::ControlModifier, "\x16", "$a",
                     "1$a2"},
        TEditKeyCase{"ShiftInsertPastes", "12", 2, 0, Qt::Key_Insert, Qt::ShiftModifier, "", "-3",
                     "12-3"}),
    [](const auto& info) { return info.param.Name; });

// The context menu pastes, undoes and selects; each of its commands does the same by its key.
TEST_F(WindowTest, EveryMenuCommandOfAMinimumFieldWorksByItsKey) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus();
    // Builds one fixed state for both ways of running a command: setText() drops the undo history,
    // the typed 3 makes "123" with a single step to undo, the selection is the "2", and the
    // clipboard holds "x9".
    const auto prepare = [&] {
        field->setText(QStringLiteral("12"));
        field->setCursorPosition(2);
        QTest::keyClick(field, '3'); // something to undo
        field->setSelection(1, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
    };
    // Joins everything a command could change into one string, so one comparison covers it. Copy,
    // for instance, gives "123|2|2".
    const auto outcome = [&] {
        return field->text() + QLatin1Char('|') + field->selectedText() + QLatin1Char('|') +
               QGuiApplication::clipboard()->text();
    };
    prepare();
    // The menu is built here just to count its entries. createStandardContextMenu() hands the menu
    // to the caller, hence the unique_ptr.
    const int commands = static_cast<int>(
        std::unique_ptr<QMenu>(field->createStandardContextMenu())->actions().size());
    int withKeys = 0;
    for (int i = 0; i < commands; ++i) {
        prepare();
        // Built anew after prepare(), because the entries are enabled or disabled according to the
        // field's state at the time the menu is created.
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        QAction* command = menu->actions()[i];
        // Qt puts the shortcut behind a tab in the entry's text. Separators have no text at all
        // and are skipped here together with entries that have no key, and so are disabled ones,
        // which would do nothing when triggered.
        const qsizetype tab = command->text().indexOf(QLatin1Char('\t'));
        if (tab < 0 || !command->isEnabled())
            continue;
        ++withKeys;
        // Parses the part after the tab, such as "Ctrl+C", back into a key and its modifiers. A
        // sequence may hold several combinations; the first is the one to press.
        const QKeyCombination key = QKeySequence(command->text().mid(tab + 1))[0];
        SCOPED_TRACE(command->text().toStdString());
        // The menu's result is saved as a string before the state is rebuilt for the key, so the
        // two runs don't affect each other.
        command->trigger();
        const QString byMenu = outcome();
        prepare();
        // As an X server sends it: Ctrl+letter with its control character.
        const bool ctrlLetter = (key.keyboardModifiers() & Qt::ControlModifier) &&
                                key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
        // Maps A to 1 and Z to 26: for Ctrl+C that is 67 - 65 + 1 = 3, the same character as in
        // the copy case of the table above.
        const QString text = ctrlLetter ? QString(QChar(key.key() - Qt::Key_A + 1)) : QString();
        QTest::sendKeyEvent(QTest::Click, field, key.key(), text, key.keyboardModifiers());
        EXPECT_EQ(outcome(), byMenu);
    }
    // Keeps the test from passing with nothing compared, should the entries lose their shortcut
    // texts. After prepare() there is nothing to redo, so the redo entry is disabled and the other
    // five have to be counted.
    EXPECT_GE(withKeys, 5) << "undo, redo, cut, copy, paste and select all";
}

// Goes further than the comparison with the menu: it states the texts that undo and redo have to
// produce.
TEST_F(WindowTest, UndoOfTheKeysUndoesTheLastEdit) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus();
    field->setText(QStringLiteral("12"));
    field->setCursorPosition(2);
    // Typed rather than set, since setText() clears the undo history and would leave nothing to
    // undo.
    QTest::keyClick(field, '3');
    ASSERT_EQ(field->text(), QStringLiteral("123"));
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Z, QStringLiteral("\x1a"),
                        Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    // Shift changes the modifiers but not the control character, so redo can't be told from undo
    // by the event's text.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Z, QStringLiteral("\x1a"),
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("123")) << "redo";
}

// Depends on the order of events within one click: the press moves the focus to the button, which
// validates the field and stores 3 in Tag, and the search starts on the release that follows.
TEST_F(WindowTest, TypedMinimumIsValidatedAsTheButtonIsClicked) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    form.e1_Weapons->setFocus();
    // Makes the digit replace the initial "1". Added to it, the 3 would give a two-digit number,
    // and that would be cut to 5.
    form.e1_Weapons->selectAll();
    QTest::keyClicks(form.e1_Weapons, "3");
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    EXPECT_EQ(form.e1_Weapons->Tag, 3);
    // Without a hit the loop below would check nothing and still pass.
    ASSERT_GT(rows(form), 0);
    for (int k = 1; k <= rows(form); ++k)
        EXPECT_GE(row(form, k)[4].toInt(), 3);
}

TEST_F(WindowTest, AnyButtonsTickOnlyTheirGroup) {
    TMainForm& form = openShown();
    // The order of this list and the next matters: at the end a box's position is compared with
    // its Tag.
    const std::vector<QCheckBox*> races = {form.cbMalok, form.cbPeleng, form.cbHuman, form.cbFayan,
                                           form.cbGhaal};
    const std::vector<QCheckBox*> types = {form.cbRanger,    form.cbMilitary, form.cbPirate,
                                           form.cbTransport, form.cbLiner,    form.cbDipl};
    const std::vector<QCheckBox*> equipment = {form.cb1Radar,   form.cb1Scanner, form.cb1Droid,
                                               form.cb1Tractor, form.cb1Shield,  form.cb1Afterburn};
    // Adds up isChecked(), where true counts as 1.
    const auto ticked = [](const std::vector<QCheckBox*>& boxes) {
        int n = 0;
        for (auto* b : boxes)
            n += b->isChecked();
        return n;
    };
    // Starts with everything unticked, so a button that ticks a box of another group shows up in
    // the counts.
    for (auto* group : {&races, &types, &equipment})
        for (auto* b : *group)
            b->setChecked(false);
    form.setActivePage(form.TabSearch);
    QTest::mouseClick(form.AnyRaceBtn, Qt::LeftButton);
    EXPECT_EQ(ticked(races), 5);
    EXPECT_EQ(ticked(types), 0);
    EXPECT_EQ(ticked(equipment), 0);
    // The races are ticked by now; the equipment has to stay empty after both buttons.
    QTest::mouseClick(form.AnyTypeBtn, Qt::LeftButton);
    EXPECT_EQ(ticked(types), 6);
    EXPECT_EQ(ticked(equipment), 0);

    // Race and ship type come from the boxes' tags, in the boxes' order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<TCheckBox*>(races[static_cast<std::size_t>(i)])->Tag, i);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<TCheckBox*>(types[static_cast<std::size_t>(i)])->Tag, i);
}

// Enter, and the keypad's Enter, press a focused button as Space does.
class ButtonKey : public WindowTest, public testing::WithParamInterface<Qt::KeyboardModifiers> {};

// Presses three buttons by key alone: each Any button has to tick its group, and the start button
// then has to run a search as a click does.
TEST_P(ButtonKey, EnterPressesTheFocusedButton) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    // Qt has two keys here: Key_Return for the main one, and Key_Enter with the keypad modifier
    // for the one on the keypad.
    const Qt::Key enter = GetParam() & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
    const std::vector<QCheckBox*> races = {form.cbMalok, form.cbPeleng, form.cbHuman, form.cbFayan,
                                           form.cbGhaal};
    const std::vector<QCheckBox*> types = {form.cbRanger,    form.cbMilitary, form.cbPirate,
                                           form.cbTransport, form.cbLiner,    form.cbDipl};
    // The first entry names std::pair and so fixes the element type of the list; the second is
    // converted to it from its bare braces.
    for (const auto& [button, boxes] :
         {std::pair{form.AnyRaceBtn, races}, {form.AnyTypeBtn, types}}) {
        for (QCheckBox* box : boxes)
            box->setChecked(false);
        button->setFocus();
        QTest::keyClick(button, enter, GetParam());
        for (QCheckBox* box : boxes)
            EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    }
    // Every race and type is ticked again and the rest is untouched, so the result is the 70 hits
    // of a search right after opening.
    form.StartSearchBtn->setFocus();
    QTest::keyClick(form.StartSearchBtn, enter, GetParam());
    EXPECT_EQ(rows(form), 70);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults);
    EXPECT_TRUE(Boxes.empty());
}

// The generator names the cases after the key; by default googletest would number them 0 and 1.
INSTANTIATE_TEST_SUITE_P(Search, ButtonKey,
                         testing::Values(Qt::KeyboardModifiers(Qt::NoModifier),
                                         Qt::KeyboardModifiers(Qt::KeypadModifier)),
                         [](const auto& info) {
                             return info.param & Qt::KeypadModifier ? "KeypadEnter" : "Return";
                         });

// Clicks each label in turn, which also makes the other field lose the focus and so be validated.
TEST_F(WindowTest, LabelClickSelectsAndFocusesItsField) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    form.e1_Artf->setText(QStringLiteral("3"));
    form.e1_Artf->setFocus();
    QTest::mouseClick(form.e1_Weapons->EditLabel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.e1_Weapons);
    // The whole text is selected, so the next digit typed replaces the old value.
    EXPECT_EQ(form.e1_Weapons->selectedText(), form.e1_Weapons->text());
    EXPECT_EQ(form.e1_Artf->Tag, 3) << "leaving the other field validated it";
    QTest::mouseClick(form.e1_Artf->EditLabel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.e1_Artf);
    // This Tag was 0 on opening; leaving the field by the second label click has stored the
    // displayed 1.
    EXPECT_EQ(form.e1_Weapons->Tag, 1);
}

// Opens a hull in three ways from one list of hits: a double-click on a row, a double-click on the
// header, and Return.
TEST_F(WindowTest, OpeningARowShowsItsHull) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(rows(form), 70);
    // Mouse events go to the viewports, not to the table or the header itself. The header is a
    // view of its own, so it has a separate one.
    QWidget* cells = form.SearchResults->viewport();
    QWidget* header = form.SearchResults->horizontalHeader()->viewport();

    // Compares the info page with hit k - 1 in SearchHits and the catalogue, and with the table
    // just for weapons and artifacts. Row k counts from 1.
    const auto expectOpened = [&](int k) {
        const TSearchHit hit = SearchHits[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo) << k;
        EXPECT_EQ(form.e_Race->currentIndex(), hit.RaceIndex) << k;
        EXPECT_EQ(form.e_Type->currentIndex(), hit.TypeIndex) << k;
        EXPECT_EQ(form.e_Mod->currentText(),
                  fromCatalogueText(Catalogue.SeriesNames[hit.SeriesIndex]))
            << k;
        EXPECT_EQ(form.eWeapons->text(), row(form, k)[4]) << k;
        EXPECT_EQ(form.eArtf->text(), row(form, k)[5]) << k;
        EXPECT_EQ(form.DescrText->text(),
                  fromCatalogueText(Catalogue.SeriesDescriptions[hit.SeriesIndex]));
        // The pictures lie race by race with six types each: race 4 and type 5, the last of both,
        // give 4 * 6 + 5 = 29, the last of 30. The pixels are compared because the label holds a
        // pixmap of its own.
        EXPECT_TRUE(samePixels(
            form.Image1->pixmap(),
            form.ImageList1[static_cast<std::size_t>(hit.RaceIndex * 6 + hit.TypeIndex)]));
        EXPECT_EQ(QApplication::focusWidget(), form.e_Race) << k;
    };

    // A double-click on a data row: its first click makes the row current.
    form.setActivePage(form.TabResults);
    const QPoint third = rowCentre(form, 3);
    QTest::mouseClick(cells, Qt::LeftButton, {}, third);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, third);
    expectOpened(3);

    // On the header row: the current row opens.
    form.setActivePage(form.TabResults);
    form.SearchResults->setFocus();
    // Makes row 5 current first, since the header belongs to no hit and the double-click has to
    // fall back on the current row.
    QTest::mouseClick(cells, Qt::LeftButton, {}, rowCentre(form, 5));
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 9));
    expectOpened(5);

    // Enter.
    form.setActivePage(form.TabResults);
    form.SearchResults->setFocus();
    // Row 5 is still current after the trip to the info page, so one step down makes it row 6.
    QTest::keyClick(form.SearchResults, Qt::Key_Down);
    QTest::keyClick(form.SearchResults, Qt::Key_Return);
    expectOpened(6);
}

TEST_F(WindowTest, DoubleClickBelowTheLastRowOpensTheCurrentRow) {
    TMainForm& form = openShown();
    // Leaves one race and one type. Four hits at a row height of 18 take up 72 pixels, so the
    // viewport has an empty area below them to click on.
    untickAll({form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal, form.cbMilitary,
               form.cbPirate, form.cbTransport, form.cbLiner, form.cbDipl});
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(rows(form), 4);
    QWidget* cells = form.SearchResults->viewport();
    QTest::mouseClick(cells, Qt::LeftButton, {}, rowCentre(form, 2));
    // Five pixels above the lower edge, in the empty area. A longer list would put a row there.
    const QPoint below(50, cells->height() - 5);
    QTest::mouseClick(cells, Qt::LeftButton, {}, below);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, below);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo);
    EXPECT_EQ(form.e_Mod->currentText(), QStringLiteral("Мангуст"));
}

// Whatever the pointer or the keys do, the current row shows as the one selected row, whole.
struct TSelectionCase {
    const char* Name;
    // The action under test; it starts with row 2 of four being current.
    std::function<void(TMainForm&)> Act;
    // The row expected to be current and selected afterwards, counted from 1.
    int Current;
};

// Prints the case by name, as the stored function has no readable form of its own.
void PrintTo(const TSelectionCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResultsSelection : public WindowTest, public testing::WithParamInterface<TSelectionCase> {};

// Makes row 2 current, performs the action, and then checks the current index and the selection
// separately, since a view can move one without the other.
TEST_P(ResultsSelection, AlwaysShowsTheCurrentRow) {
    TMainForm& form = openShown();
    untickAll({form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal, form.cbMilitary,
               form.cbPirate, form.cbTransport, form.cbLiner, form.cbDipl});
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(rows(form), 4);
    QTest::mouseClick(form.SearchResults->viewport(), Qt::LeftButton, {}, rowCentre(form, 2));
    GetParam().Act(form);
    EXPECT_EQ(form.SearchResults->currentIndex().row() + 1, GetParam().Current);
    const QModelIndexList selected = form.SearchResults->selectionModel()->selectedIndexes();
    // selectedIndexes() lists one index per cell. A full set of columns, all in the same row as
    // checked next, rules out a partial row as well as a second one.
    ASSERT_EQ(selected.size(), TResultsModel::ColumnCount) << "one whole row";
    for (const QModelIndex& index : selected)
        EXPECT_EQ(index.row() + 1, GetParam().Current);
}

// Returns the table's accessibility interface, or null if there is none. QAccessible keeps and
// owns the interface, so callers don't delete it.
QAccessibleTableInterface* tableOf(TMainForm& form) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.SearchResults);
    return table ? table->tableInterface() : nullptr;
}

// Row and column count from 0 here, unlike in rowCentre(): toggleCell(f, 3, 1) acts on what the
// tests call row 4. It returns void because ASSERT_TRUE needs that, and a failed assertion leaves
// this helper, not the calling test.
void toggleCell(TMainForm& form, int row, int column) {
    QAccessibleInterface* cell = tableOf(form)->cellAt(row, column);
    ASSERT_TRUE(cell && cell->actionInterface());
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// A point in the empty area under the rows. It holds as long as the list is short, as with the
// four hits used here.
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
                           // Ctrl with a click on a selected row normally deselects it, which
                           // would leave a current row with nothing highlighted; the row has to
                           // stay selected.
                           QTest::mouseClick(f.SearchResults->viewport(), Qt::LeftButton,
                                             Qt::ControlModifier, rowCentre(f, 2));
                       },
                       2},
        TSelectionCase{"CtrlClickOnAnotherRow",
                       [](TMainForm& f) {
                           QTest::mouseClick(f.SearchResults->viewport(), Qt::LeftButton,
                                             Qt::ControlModifier, rowCentre(f, 3));
                       },
                       3},
        TSelectionCase{"CtrlSpace",
                       [](TMainForm& f) {
                           QTest::keyClick(f.SearchResults, Qt::Key_Space, Qt::ControlModifier);
                       },
                       2},
        TSelectionCase{"DragFromARowToBelowTheLast",
                       [](TMainForm& f) {
                           QWidget* cells = f.SearchResults->viewport();
                           QTest::mousePress(cells, Qt::LeftButton, {}, rowCentre(f, 1));
                           // Built by hand so that it says the left button is held while no button
                           // changed, which is what makes it a drag. The press has already made
                           // row 1 current, and the empty area the pointer ends in must not alter
                           // that.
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
    [](const auto& info) { return info.param.Name; });

// The row numbers show whole at the format's limit of series, each hull a hit: the number
// column widens to its largest number, and a short search leaves the designed width.
TEST_F(WindowTest, RowNumbersShowWholeWithEverySeriesAHit) {
    TTempDir dir;
    TBlockFixture block;
    // Fills the series up to the limit: the loop adds 65535 - BaseRecordCount of them, the number
    // asserted below.
    for (int i = BaseRecordCount; i < 65535; ++i)
        block.addSeries("S" + std::to_string(i), "", TBlockFixture::series(31, 63));
    TMainForm& form = open(block.write(dir / "exe"));
    form.show();
    ASSERT_EQ(Catalogue.seriesCount(), 65535 - BaseRecordCount);
    // The smaller result comes first, so the column has to widen again for the second search on
    // the same window.
    for (const bool everything : {false, true}) {
        if (!everything)
            untickAll({form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal});
        else
            form.AnyRaceBtnClick(form.AnyRaceBtn);
        form.StartSearchBtnClick(form.StartSearchBtn);
        const int last = static_cast<int>(form.SearchResultsModel->hitCount());
        // One race with six types gives 6 hits per series, and all five races give 30.
        ASSERT_EQ(last, (everything ? 30 : 6) * Catalogue.seriesCount());
        // The last row carries the largest number, so if that one fits, the rows before it have no
        // wider count to show.
        const QModelIndex number = form.SearchResultsModel->index(last - 1, 0);
        // An item view lays a cell's text out within a focus-frame margin and a pixel each side.
        const int margin = form.SearchResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                    nullptr, form.SearchResults) +
                           1;
        const int text = form.SearchResults->fontMetrics().horizontalAdvance(QString::number(last));
        // The text may take up the cell's width less the margin on both sides; if it is wider, the
        // view shortens it with an ellipsis.
        EXPECT_LE(text + 2 * margin, form.SearchResults->visualRect(number).width())
            << QString::number(last).toStdString();
    }

    // Ten rows need no more than the designed width.
    TMainForm& small = open();
    untickAll({small.cbPeleng, small.cbHuman, small.cbFayan, small.cbGhaal});
    small.StartSearchBtnClick(small.StartSearchBtn);
    // The same width ResultsTableSettings expects before any search.
    EXPECT_EQ(small.SearchResults->columnWidth(0), 27);
}

// Looks at the table as it is set up, with no search run and the window not shown.
TEST_F(WindowTest, ResultsTableSettings) {
    TMainForm& form = open();
    // In column order. The first one is the number column, which a long result may widen.
    const int widths[] = {27, 64, 64, 122, 45, 63};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(form.SearchResults->columnWidth(c), widths[c]);
    EXPECT_EQ(form.SearchResults->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(form.SearchResults->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(form.SearchResults->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Tab moves from cell to cell inside the table instead of on to the next control.
    EXPECT_TRUE(form.SearchResults->tabKeyNavigation());
    EXPECT_EQ(form.SearchResults->horizontalHeader()->sectionResizeMode(0),
              QHeaderView::Interactive);
    EXPECT_TRUE(form.SearchResults->showGrid());
}

TEST_F(WindowTest, SearchPageLayout) {
    TMainForm& form = open();
    // Children of each group box come top to bottom; hints only on the equipment box.
    QStringList raceOrder;
    // children() lists them in the order they were added to the box. The cast to QAbstractButton
    // picks up the check boxes and the push button alike, which is why "Любая" ends the list, and
    // skips any other child.
    for (QObject* child : form.RaceBox->children())
        if (auto* w = qobject_cast<QAbstractButton*>(child))
            raceOrder << w->text();
    EXPECT_EQ(raceOrder, (QStringList{"Малоки", "Пеленги", "Люди", "Фэяне", "Гаальцы", "Любая"}));
    const QString hint = QStringLiteral("Отметьте требуемое оборудование");
    EXPECT_EQ(form.Eq1Box->toolTip(), hint);
    for (QCheckBox* b : {form.cb1Radar, form.cb1Scanner, form.cb1Droid, form.cb1Tractor,
                         form.cb1Shield, form.cb1Afterburn})
        EXPECT_EQ(b->toolTip(), hint);
    // The casts give the list a single element type, as the four pointers have different classes.
    for (QWidget* w :
         {static_cast<QWidget*>(form.cbMalok), static_cast<QWidget*>(form.e1_Weapons),
          static_cast<QWidget*>(form.StartSearchBtn), static_cast<QWidget*>(form.RaceBox)})
        EXPECT_TRUE(w->toolTip().isEmpty());
    EXPECT_EQ(form.e1_Weapons->text(), QStringLiteral("1"));
    EXPECT_EQ(form.e1_Artf->text(), QStringLiteral("0"));
    // The field shows "1" while its Tag is 0: the number is stored when the field is left, which
    // hasn't happened yet.
    EXPECT_EQ(form.e1_Weapons->Tag, 0);
    EXPECT_EQ(form.e1_Artf->Tag, 0);
    EXPECT_EQ(form.StartSearchBtn->text(), QStringLiteral("Старт!"));
    EXPECT_FALSE(form.StartSearchBtn->icon().isNull());
    EXPECT_EQ(form.StartSearchBtn->geometry(), QRect(100, 188, 149, 33));
    // right() is the label's last pixel, so 1 more is the first pixel past it, and the field
    // starts after a gap of 5. A label at x 10 with width 40 has right() 49, which puts the field
    // at 55.
    EXPECT_EQ(form.e1_Weapons->EditLabel->geometry().right() + 1 + 5, form.e1_Weapons->x());
}

} // namespace

namespace {

// The hourglass shows while the search runs, its no-hit box included, and goes however the
// handler ends; what escapes the handler reaches the application's error box.
TEST_F(WindowTest, HourglassWhileSearchingHoweverTheSearchEnds) {
    // Makes the no-hit box itself throw, and records the cursor at every box to see when the
    // hourglass goes.
    TMainForm& form = openShown();
    untickAll({form.cbMalok, form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal});
    std::vector<Qt::CursorShape> cursors;
    bool failOnce = true;
    // Records into Boxes itself, so the counts below work as in the other tests. It refers to
    // locals of this test and is therefore valid only while the body runs.
    desktop::setMessageBoxHook([&](const desktop::TMessageBox& box) {
        cursors.push_back(form.cursor().shape());
        Boxes.push_back(box);
        // exchange() returns the old value and leaves false behind, so the first box throws and
        // the error box that reports it doesn't. The throw comes after both records, so the
        // failing box is counted too.
        if (std::exchange(failOnce, false))
            throw std::runtime_error("Out of memory");
    });
    form.setActivePage(form.TabSearch);
    // A real click, so that the exception goes through the application's event handling; from a
    // direct call of the handler it would land in this test.
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], NoHitBox);
    EXPECT_EQ(Boxes[1], errorBox("Out of memory."));
    // The hourglass is still up at the no-hit box and already gone at the error box, so it is
    // taken down as the exception leaves the handler and not after it has been reported.
    EXPECT_EQ(cursors, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::ArrowCursor}));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);

    // The window goes on: the next search runs as usual.
    form.AnyRaceBtnClick(form.AnyRaceBtn);
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    EXPECT_EQ(rows(form), 70);
}

} // namespace
