// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The minimum fields of the search page: what they let in, how they edit and when they are
// validated.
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
#include <QTabBar>
#include <QWindow>
#include <functional>

namespace {

using support::PrintTo;

class MinimumFields : public WindowTest {};

// A row for MinimumField: Text is put into the field, and once the field is left, Shown must be
// its text and Stored its Tag. Name tells the rows apart in the test's name.
struct TFieldCase {
    const char* Name;
    bool Weapons; // else the artifacts field
    const char* Text;
    const char* Shown;
    int Stored;
};

class MinimumField : public WindowTest, public testing::WithParamInterface<TFieldCase> {};

// Text pasted into a field (it bypasses the key filter) and the field left for another control.
TEST_P(MinimumField, IsValidatedWhenLeft) {
    const TFieldCase& c = GetParam();
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = c.Weapons ? form.e1_Weapons : form.e1_Artf;
    // The field needs the focus first, as validation hangs on losing it. Moving the focus to
    // cbMalok is the exit, and the results are read straight after it.
    field->setFocus();
    field->setText(QString::fromUtf8(c.Text));
    form.cbMalok->setFocus();
    EXPECT_EQ(field->text(), QString::fromUtf8(c.Shown));
    EXPECT_EQ(field->Tag, c.Stored);
    EXPECT_TRUE(Boxes.empty());
}

// Weapons run from 1 to 5, artifacts from 0 to 4. A number outside goes to the nearer end, 9 to 5
// and -3 to 1, and text that is no number gives the lower end. The number must fit a signed 32-bit
// integer: 2147483647 does and is cut to 5, while 2147483648 does not and gives 1. A $, 0x or X
// starts a hexadecimal number. Leading spaces and one plus sign pass, a trailing space does not.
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
    support::CaseName);

// Where the keyboard focus goes when the player leaves the weapons field holding "9": another
// control of the window runs the field's exit handler; another window, a box over this one or
// the field's context menu do not, and neither does coming back from them.
struct TLeaveCase {
    const char* Name;
    std::function<void(TMainForm&)> Leave;
    bool Exits;
};

class FieldExit : public WindowTest, public testing::WithParamInterface<TLeaveCase> {};

void clickThroughWindow(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(control->window()->windowHandle(), button, {},
                      control->mapTo(control->window(), at));
}

// Another window takes the keyboard for a while and gives it back.
void activateAndReturn(TMainForm& form, QWidget& other) {
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(form.e1_Weapons->text(), QStringLiteral("9"))
        << "left for " << other.windowTitle().toStdString();
    other.close();
    // What the platform says of the closed window comes first.
    QApplication::processEvents();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST_P(FieldExit, RunsOnlyForAnotherControlOfTheWindow) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus(Qt::MouseFocusReason);
    field->setText(QStringLiteral("9"));
    ASSERT_EQ(field->Tag, 0);
    GetParam().Leave(form);
    EXPECT_EQ(field->text(), GetParam().Exits ? QStringLiteral("5") : QStringLiteral("9"));
    EXPECT_EQ(field->Tag, GetParam().Exits ? 5 : 0);
    if (GetParam().Exits)
        return;
    // The field kept the focus and validates when it is really left.
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.e1_Artf);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    EXPECT_EQ(field->Tag, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Search, FieldExit,
    testing::Values(
        TLeaveCase{"TabToTheNextField",
                   [](TMainForm& f) { QTest::keyClick(f.windowHandle(), Qt::Key_Tab); }, true},
        TLeaveCase{
            "BacktabToTheStartButtonsSide",
            [](TMainForm& f) { QTest::keyClick(f.windowHandle(), Qt::Key_Tab, Qt::ShiftModifier); },
            true},
        TLeaveCase{"ClickOnARaceBox",
                   [](TMainForm& f) { clickThroughWindow(f.cbMalok, QPoint(30, 8)); }, true},
        TLeaveCase{"ClickOnTheOtherFieldsCaption",
                   [](TMainForm& f) {
                       clickThroughWindow(f.e1_Artf->EditLabel, QPoint(5, 5));
                       EXPECT_EQ(QApplication::focusWidget(), f.e1_Artf);
                   },
                   true},
        TLeaveCase{
            "ClickOnAnotherTab",
            [](TMainForm& f) {
                QTabBar* tabs = f.PageControl->tabBar();
                clickThroughWindow(tabs, tabs->tabRect(f.PageControl->indexOf(f.TabInfo)).center());
                EXPECT_EQ(f.PageControl->currentWidget()->objectName(), f.TabInfo->objectName());
            },
            true},
        TLeaveCase{"AnotherWindow",
                   [](TMainForm& f) {
                       QWidget other;
                       other.setWindowTitle(QStringLiteral("another program"));
                       other.resize(200, 100);
                       activateAndReturn(f, other);
                   },
                   false},
        TLeaveCase{"ABoxOverTheWindow",
                   [](TMainForm& f) {
                       QMessageBox box(QMessageBox::Information, QStringLiteral("a box"),
                                       QStringLiteral("Таких не бывает! ;-)"), QMessageBox::Ok, &f);
                       activateAndReturn(f, box);
                   },
                   false},
        TLeaveCase{"ItsContextMenu",
                   [](TMainForm& f) {
                       clickThroughWindow(f.e1_Weapons, f.e1_Weapons->rect().center(),
                                          Qt::RightButton);
                       QWidget* menu = QApplication::activePopupWidget();
                       ASSERT_NE(menu, nullptr);
                       QTest::keyClick(menu, Qt::Key_Escape);
                   },
                   false}),
    support::CaseName);

TEST_F(MinimumFields, KeyFilterLetsOnlyDigitsAndBackspaceIn) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus();
    field->clear();
    // Every printable character of ASCII but the digits, their neighbours '/' and ':' among
    // them, and letters beyond it.
    QString others = QStringLiteral("ёЖ№\u00a0");
    for (char16_t c = u' '; c <= u'~'; ++c) {
        if (c < u'0' || c > u'9')
            others += QChar(c);
    }
    // Sent with Key_unknown and the character as the key's text, so it is the text and not a key
    // code that the filter has to turn away.
    for (const QChar c : others)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_B, Qt::ControlModifier); // a control character too
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QString());
    QTest::keyClicks(field, "4x2");
    EXPECT_EQ(field->text(), QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    // This field still holds its starting 0, so the accepted 1 is added behind it. The text stays
    // 01, as typing alone does not validate.
    QTest::keyClicks(form.e1_Artf, "1z");
    EXPECT_EQ(form.e1_Artf->text(), QStringLiteral("01"));
}

// The keys that edit rather than type: a minimum field does with them what any edit field does,
// so each row runs on the field and on a plain field side by side. Each key comes with the
// text an X server gives it: DEL for Delete, control characters for Ctrl+letter.
struct TEditKeyCase {
    const char* Name;
    const char* Text;
    int Cursor;
    int Selected; // characters selected from the cursor on, leftwards when negative
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* KeyText;
    const char* Clipboard;
    // For keys that just move or select this equals Text, and the comparison with the plain
    // field's cursor and selection does the checking.
    const char* Expected;
};

class EditingKey : public WindowTest, public testing::WithParamInterface<TEditKeyCase> {};

TEST_P(EditingKey, EditsAsInAnyField) {
    const TEditKeyCase& c = GetParam();
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    QLineEdit plain(form.TabSearch);
    for (TLabeledEdit* field : {form.e1_Weapons, form.e1_Artf}) {
        SCOPED_TRACE(field->accessibleName().toStdString());
        // Brings either edit to the same start and sends the key. The order counts: setText moves
        // the cursor to the end and drops the selection, so both are set after it. From cursor 3
        // in 1234, a Selected of -2 marks 23 and leaves the cursor at 1.
        const auto press = [&](QLineEdit* edit) {
            edit->setText(QString::fromUtf8(c.Text));
            edit->setCursorPosition(c.Cursor);
            if (c.Selected != 0)
                edit->cursorForward(true, c.Selected);
            // Refilled for each edit, as a cut or copy in the first would otherwise change what
            // the second starts with.
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
            QTest::sendKeyEvent(QTest::Click, edit, c.Key, QString::fromLatin1(c.KeyText),
                                c.Modifiers);
        };
        field->setFocus();
        press(field);
        const QString fieldClipboard = QGuiApplication::clipboard()->text();
        press(&plain);
        // The fixed text catches a case where both edits go wrong alike; the comparisons after it
        // cover cursor, selection and clipboard, which the table does not list.
        EXPECT_EQ(field->text(), QString::fromUtf8(c.Expected));
        EXPECT_EQ(field->text(), plain.text());
        EXPECT_EQ(field->cursorPosition(), plain.cursorPosition());
        EXPECT_EQ(field->selectedText(), plain.selectedText());
        EXPECT_EQ(fieldClipboard, QGuiApplication::clipboard()->text());
    }
}

// The key texts matter: DEL and the control characters are no digits, so a filter judging by text
// alone would swallow these commands. CtrlDelete from 0 in "12 34" removes the first word with its
// space and leaves 34; CtrlBackspace from the end removes 34 and keeps the space.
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
    support::CaseName);

// The context menu pastes, undoes and selects; each of its commands does the same by its key.
TEST_F(MinimumFields, EveryMenuCommandOfAMinimumFieldWorksByItsKey) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus();
    // Gives each command the same start with something to work on. setText clears the undo
    // history, so the typed 3 is the one edit to undo; the text is then 123 with the 2 selected,
    // which enables cut and copy, and x9 waits on the clipboard.
    const auto prepare = [&] {
        field->setText(QStringLiteral("12"));
        field->setCursorPosition(2);
        QTest::keyClick(field, '3'); // something to undo
        field->setSelection(1, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
    };
    // Text, selection and clipboard in one string, so one comparison covers the three. After a cut
    // it is 13||2.
    const auto outcome = [&] {
        return field->text() + QLatin1Char('|') + field->selectedText() + QLatin1Char('|') +
               QGuiApplication::clipboard()->text();
    };
    prepare();
    const int commands = static_cast<int>(
        std::unique_ptr<QMenu>(field->createStandardContextMenu())->actions().size());
    int withKeys = 0;
    for (int i = 0; i < commands; ++i) {
        prepare();
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        QAction* command = menu->actions()[i];
        // Qt writes the shortcut into the command's text after a tab. Separators and commands
        // without a shortcut have no tab and are passed over, as are disabled ones; redo is among
        // these, with nothing undone yet.
        const qsizetype tab = command->text().indexOf(QLatin1Char('\t'));
        if (tab < 0 || !command->isEnabled())
            continue;
        ++withKeys;
        const QKeyCombination key = QKeySequence(command->text().mid(tab + 1))[0];
        SCOPED_TRACE(command->text().toStdString());
        command->trigger();
        const QString byMenu = outcome();
        prepare();
        // As an X server sends it: Ctrl+letter with its control character.
        const bool ctrlLetter = (key.keyboardModifiers() & Qt::ControlModifier) &&
                                key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
        // Ctrl+A is 1, Ctrl+B is 2 and so on; Ctrl+V is 22, the \x16 of the paste row above.
        const QString text = ctrlLetter ? QString(QChar(key.key() - Qt::Key_A + 1)) : QString();
        QTest::sendKeyEvent(QTest::Click, field, key.key(), text, key.keyboardModifiers());
        EXPECT_EQ(outcome(), byMenu);
    }
    // Keeps the test from passing with nothing compared: undo, cut, copy, paste and select all
    // give 5 while redo is disabled.
    EXPECT_GE(withKeys, 5) << "undo, redo, cut, copy, paste and select all";
}

// The field's own context menu takes the focus while it is open: that is no exit, so the field
// holds what was typed until the focus goes to another control.
TEST_F(MinimumFields, OwnContextMenuIsNoExit) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    for (TLabeledEdit* field : {form.e1_Weapons, form.e1_Artf}) {
        SCOPED_TRACE(field->accessibleName().toStdString());
        field->setFocus();
        // 9 is too high for both fields, so a validation at the wrong moment would show as 5 or 4.
        field->setText(QStringLiteral("9"));
        const int stored = field->Tag;
        // A right click through the window, as the platform delivers it, opens the menu.
        const QPoint at = field->mapTo(&form, field->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, at);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the context menu is open";
        EXPECT_EQ(field->text(), QStringLiteral("9"));
        EXPECT_EQ(field->Tag, stored);
        // Closing the menu hands the focus back to the field, which is no exit either: the 9 stays
        // until cbMalok takes the focus.
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), QStringLiteral("9"));
        form.cbMalok->setFocus();
        const bool weapons = field == form.e1_Weapons;
        EXPECT_EQ(field->text(), weapons ? QStringLiteral("5") : QStringLiteral("4"));
        EXPECT_EQ(field->Tag, weapons ? 5 : 4);
    }
}

TEST_F(MinimumFields, UndoOfTheKeysUndoesTheLastEdit) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    TLabeledEdit* field = form.e1_Weapons;
    field->setFocus();
    field->setText(QStringLiteral("12"));
    field->setCursorPosition(2);
    QTest::keyClick(field, '3');
    ASSERT_EQ(field->text(), QStringLiteral("123"));
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Z, QStringLiteral("\x1a"),
                        Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Z, QStringLiteral("\x1a"),
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("123")) << "redo";
}

TEST_F(MinimumFields, TypedMinimumIsValidatedAsTheButtonIsClicked) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabSearch);
    form.e1_Weapons->setFocus();
    // Selected so that the 3 replaces the starting 1; typed beside it, it would make a number
    // above 5 and be cut to 5.
    form.e1_Weapons->selectAll();
    QTest::keyClicks(form.e1_Weapons, "3");
    // Nothing moves the focus by hand here: the click itself has to bring the validation, and
    // before the search uses the minimum, or rows with fewer weapons could appear.
    QTest::mouseClick(form.StartSearchBtn, Qt::LeftButton);
    EXPECT_EQ(form.e1_Weapons->Tag, 3);
    // Without a hit the loop below would check nothing. Rows count from 1, and column 4 holds the
    // number of weapons.
    ASSERT_GT(rows(form), 0);
    for (int k = 1; k <= rows(form); ++k)
        EXPECT_GE(row(form, k)[4].toInt(), 3);
}

} // namespace
