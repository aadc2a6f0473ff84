// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// What the long session does to the window: one function an action.
#include "tests/ui/long_session.h"

namespace session {

// --- Helpers ------------------------------------------------------------------------------------

bool LongSession::focusByTab(QWidget* target) {
    // Each Tab goes to the widget that holds the focus at that moment, or to the form when none
    // does, so the walk follows the real tab order. A target that is already focused gets no key
    // at all.
    for (int i = 0; i < 60 && focus() != target; ++i) {
        QWidget* from = focus() ? focus() : Form.get();
        QTest::keyClick(from, Qt::Key_Tab);
    }
    // Giving up after 60 presses turns an unreachable target into a false result, not an endless
    // loop; the callers assert on it.
    return focus() == target;
}

// A field that already has the focus is kept, with its cursor and selection, so successive typing
// and pasting build on each other. Only otherwise is one clicked. Callers must append to m_step,
// or the click recorded here is lost from the failure message.
TLabeledEdit* LongSession::minimumToTypeInto() {
    if (TLabeledEdit* field = focusedMinimum())
        return field;
    TLabeledEdit* field = clickField();
    m_step += ", then ";
    return field;
}

// Null means the focus is on something other than a minimum field, or nowhere.
TLabeledEdit* LongSession::focusedMinimum() const {
    for (const TMinimum& m : m_minimums) {
        if (focus() == m.Field)
            return m.Field;
    }
    return nullptr;
}

// Hidden tabs are left out, so the page-choosing actions pick only pages a user could reach. They
// draw an index below the size of this list, so at least one page must be visible.
std::vector<QWidget*> LongSession::visiblePages() const {
    std::vector<QWidget*> pages;
    for (QWidget* page : {Form->TabInfo, Form->TabSearch, Form->TabResults, Form->TabAbout}) {
        if (Form->PageControl->isTabVisible(page))
            pages.push_back(page);
    }
    return pages;
}

void LongSession::onStart() {
    ++m_startsThisAction;
    TStart start;
    for (int r = 0; r < RaceCount; ++r) {
        if (m_raceBoxes[static_cast<std::size_t>(r)]->isChecked())
            start.Criteria.Races.push_back(r);
    }
    for (int t = 0; t < ShipTypeCount; ++t) {
        if (m_typeBoxes[static_cast<std::size_t>(t)]->isChecked())
            start.Criteria.ShipTypes.push_back(t);
    }
    start.Criteria.MinWeapons = m_minimums[0].Value;
    start.Criteria.MinArtifacts = m_minimums[1].Value;
    const TEquipment kinds[] = {TEquipment::Radar,   TEquipment::Scanner, TEquipment::Droid,
                                TEquipment::Tractor, TEquipment::Shield,  TEquipment::Afterburn};
    for (std::size_t e = 0; e < m_equipmentBoxes.size(); ++e) {
        if (m_equipmentBoxes[e]->isChecked())
            start.Criteria.RequiredEquipment.insert(kinds[e]);
    }
    start.Hits = SearchHulls(Catalogue, start.Criteria);
    if (start.Hits.empty()) {
        ++m_emptyStartsThisAction;
        ++m_startsWithout;
    } else {
        ++m_startsWithHits;
    }

    m_expectedRows.clear();
    for (std::size_t k = 0; k < start.Hits.size(); ++k) {
        const TSearchHit& hit = start.Hits[k].Hit;
        TEffectiveHull hull{};
        EXPECT_TRUE(
            Catalogue.ComputeEffectiveHull(hit.RaceIndex, hit.TypeIndex, hit.SeriesIndex, hull));
        const auto row = std::to_array<QString>(
            {QString::number(k + 1), m_raceCaptions[hit.RaceIndex], m_typeCaptions[hit.TypeIndex],
             fromCatalogueText(Catalogue.SeriesNames.at(hit.SeriesIndex)),
             QString::number(hull.Weapons), QString::number(hull.Artifacts)});
        // A column the table gains needs its text here too.
        static_assert(row.size() == TResultsModel::ColumnCount);
        m_expectedRows.push_back(row);
    }
    m_step += " [Start: " + std::to_string(start.Hits.size()) + " hits]";
    m_lastStart = std::move(start);
}

// Must come before rowPoint: a row outside the visible part of the table has no point in the
// viewport that a click could hit.
void LongSession::scrollToRow(int k) {
    Form->SearchResults->scrollTo(Form->SearchResultsModel->index(k - 1, 0));
}

// The column is drawn at random, since a click on any cell should serve the whole row. Two calls
// may thus give different points; keep the result when two clicks must land on the same cell. The
// draw also advances m_random, so an extra call changes everything that follows for the same seed.
QPoint LongSession::rowPoint(int k) {
    const QModelIndex index =
        Form->SearchResultsModel->index(k - 1, below(TResultsModel::ColumnCount));
    return Form->SearchResults->visualRect(index).center();
}

void LongSession::expectOpened(int k) {
    ASSERT_GE(k, 1);
    ASSERT_LE(static_cast<std::size_t>(k), m_expectedRows.size());
    const TSearchHit hit = m_lastStart->Hits[static_cast<std::size_t>(k - 1)].Hit;
    const auto& row = m_expectedRows[static_cast<std::size_t>(k - 1)];
    ++m_rowsOpened;
    EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabInfo) << "row " << k;
    EXPECT_EQ(Form->e_Race->currentIndex(), hit.RaceIndex) << "row " << k;
    EXPECT_EQ(Form->e_Type->currentIndex(), hit.TypeIndex) << "row " << k;
    EXPECT_EQ(Form->e_Mod->currentText(), row[3]) << "row " << k;
    EXPECT_EQ(Form->eWeapons->text(), row[4]) << "row " << k;
    EXPECT_EQ(Form->eArtf->text(), row[5]) << "row " << k;
}

// --- Actions on the information page -------------------------------------------------------------

void LongSession::comboKey() {
    // Focus is moved by Tab because a click on a combo box can open its popup, which is a separate
    // action.
    QComboBox* combos[] = {Form->e_Race, Form->e_Type, Form->e_Mod};
    const char* names[] = {"e_Race", "e_Type", "e_Mod"};
    const int which = below(3);
    QComboBox* combo = combos[which];
    m_step = std::string("key on ") + names[which];
    ASSERT_TRUE(focusByTab(combo)) << "Tab never reaches the list";
    const int before = combo->currentIndex();
    const int last = combo->count() - 1;
    struct TKey {
        Qt::Key Key;
        const char* Name;
        int Expected; // the index the key leads to, or -2 when not known beforehand
    };
    // The moves stop at the ends and do not wrap. In a list of 5 entries, Down from index 4 gives
    // min(5, 4) = 4, and Up from 0 gives max(-1, 0) = 0. The unknown results use -2 because -1 is
    // what Qt reports for no current item.
    const TKey keys[] = {{Qt::Key_Down, "Down", std::min(before + 1, last)},
                         {Qt::Key_Up, "Up", std::max(before - 1, 0)},
                         {Qt::Key_Home, "Home", 0},
                         {Qt::Key_End, "End", last},
                         {Qt::Key_PageDown, "PageDown", -2},
                         {Qt::Key_PageUp, "PageUp", -2}};
    const TKey& key = keys[below(6)];
    m_step += std::string(" ") + key.Name + " from " + std::to_string(before);
    QTest::keyClick(combo, key.Key);
    // For the page keys nothing is checked here beyond the key being delivered.
    if (key.Expected != -2) {
        EXPECT_EQ(combo->currentIndex(), key.Expected);
    }
}

void LongSession::comboPopup() {
    QComboBox* combos[] = {Form->e_Race, Form->e_Type, Form->e_Mod};
    const char* names[] = {"e_Race", "e_Type", "e_Mod"};
    const int which = below(3);
    QComboBox* combo = combos[which];
    m_step = std::string("pick from the popup of ") + names[which];
    ASSERT_TRUE(focusByTab(combo)) << "Tab never reaches the list";
    QTest::keyClick(combo, Qt::Key_F4);
    // The assertion on the view matters: with the popup closed, the click below would go to a
    // hidden widget.
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible()) << "F4 opens the list";
    // The entry already chosen may be drawn too; the popup must still close and the index stay as
    // it was.
    const int pick = below(combo->count());
    m_step += " item " + std::to_string(pick);
    // Scrolled into view first, since visualRect gives viewport coordinates and a point outside
    // the viewport would miss the item. For the same reason the click goes to the viewport, not to
    // the view.
    view->scrollTo(view->model()->index(pick, 0));
    const QPoint at = view->visualRect(view->model()->index(pick, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(view->isVisible()) << "the pick closes the list";
    EXPECT_EQ(combo->currentIndex(), pick);
}

// --- Actions on the search page ------------------------------------------------------------------

void LongSession::clickBox() {
    // One pool of all three groups, so a group is hit in proportion to how many boxes it has.
    std::vector<QCheckBox*> all = m_raceBoxes;
    all.insert(all.end(), m_typeBoxes.begin(), m_typeBoxes.end());
    all.insert(all.end(), m_equipmentBoxes.begin(), m_equipmentBoxes.end());
    QCheckBox* box = all[static_cast<std::size_t>(below(static_cast<int>(all.size())))];
    const bool before = box->isChecked();
    m_step = "click box " + box->text().toStdString();
    // On the tick mark itself, which every style counts as the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
    EXPECT_NE(box->isChecked(), before) << "a click toggles the box";
    EXPECT_EQ(focus(), box);
}

// Brings a whole group to the empty state, which single random clicks would seldom reach; onStart
// then collects nothing from that group.
void LongSession::clearGroup() {
    const int which = below(3);
    const std::vector<QCheckBox*>& group = which == 0   ? m_raceBoxes
                                           : which == 1 ? m_typeBoxes
                                                        : m_equipmentBoxes;
    m_step = "untick every box of group " + std::to_string(which);
    for (QCheckBox* box : group) {
        // A click toggles, so boxes that are already clear must be skipped or they would become
        // ticked.
        if (box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    }
}

void LongSession::anyButton() {
    const bool races = below(2) == 0;
    QPushButton* button = races ? Form->AnyRaceBtn : Form->AnyTypeBtn;
    m_step = races ? "click AnyRace" : "click AnyType";
    // Returns a copy of the states, so the snapshots taken before the click are not affected by
    // it.
    const auto ticks = [](const std::vector<QCheckBox*>& boxes) {
        std::vector<bool> t;
        for (QCheckBox* b : boxes)
            t.push_back(b->isChecked());
        return t;
    };
    const std::vector<bool> others = ticks(races ? m_typeBoxes : m_raceBoxes);
    const std::vector<bool> equipment = ticks(m_equipmentBoxes);
    QTest::mouseClick(button, Qt::LeftButton);
    // Ticked boxes must stay ticked and the rest become ticked: {true, false, true} has to end as
    // {true, true, true}. The other two groups must match their snapshots.
    EXPECT_EQ(ticks(races ? m_raceBoxes : m_typeBoxes),
              std::vector<bool>((races ? m_raceBoxes : m_typeBoxes).size(), true));
    EXPECT_EQ(ticks(races ? m_typeBoxes : m_raceBoxes), others);
    EXPECT_EQ(ticks(m_equipmentBoxes), equipment);
}

void LongSession::clickStart() {
    m_step = "click Start";
    QTest::mouseClick(Form->StartSearchBtn, Qt::LeftButton);
    // The counter has to stand at 0 before the click. Stopping here also protects the next line,
    // which reads m_lastStart and needs a search to have been recorded.
    ASSERT_EQ(m_startsThisAction, 1) << "the click runs the search once";
    if (!m_lastStart->Hits.empty()) {
        EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabResults);
        EXPECT_EQ(currentRow(), 1) << "row 1 is current after a search";
    }
}

// Appends to m_step and returns the field because minimumToTypeInto builds on it as the first half
// of a longer action.
TLabeledEdit* LongSession::clickField() {
    TLabeledEdit* field = m_minimums[static_cast<std::size_t>(below(2))].Field;
    m_step += "click field " + std::string(field == Form->e1_Weapons ? "weapons" : "artifacts");
    // Keeps one pixel clear of each side: for a width of 50 the draw is 0 to 47 and x is 1 to 48.
    // The varying x puts the cursor at different places in the text.
    const QPoint at(1 + below(field->width() - 2), field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, {}, at);
    EXPECT_EQ(focus(), field);
    return field;
}

void LongSession::clickLabel() {
    TLabeledEdit* field = m_minimums[static_cast<std::size_t>(below(2))].Field;
    m_step = "click label of " + std::string(field == Form->e1_Weapons ? "weapons" : "artifacts");
    QTest::mouseClick(field->EditLabel, Qt::LeftButton);
    EXPECT_EQ(focus(), field);
    // With all the text selected, the next digit typed replaces the whole value.
    EXPECT_EQ(field->selectedText(), field->text());
}

// Sends one to six keys and predicts the text after each from the cursor and selection just before
// it. Of the 20 rolls, 8 type a digit, 3 are Backspace, 3 a rejected character, 2 Enter or Ctrl+B,
// and 4 move the cursor.
void LongSession::typeKeys() {
    TLabeledEdit* field = minimumToTypeInto();
    if (!field)
        return;
    m_step += "type";
    const int count = 1 + below(6);
    for (int i = 0; i < count; ++i) {
        const QString before = field->text();
        // Branches that should not edit leave this equal to the text before, so the check at the
        // end of the loop then demands no change.
        QString expected = before;
        const int roll = below(20);
        if (roll < 8) {
            const char digit = static_cast<char>('0' + below(10));
            m_step += std::string(" '") + digit + "'";
            // Read before the key is sent, because the key itself moves the cursor and drops the
            // selection. Typing 7 into "123" with the "2" selected replaces one character and
            // gives "173"; with no selection the length is 0 and the digit is inserted.
            const int from =
                field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            const int length = field->hasSelectedText() ? field->selectedText().size() : 0;
            expected.replace(from, length, QChar(u'0' + (digit - '0')));
            QTest::keyClick(field, digit);
        } else if (roll < 11) {
            m_step += " Backspace";
            // A selection is removed whole; otherwise the character before the cursor goes, and at
            // position 0 nothing does.
            if (field->hasSelectedText())
                expected.remove(field->selectionStart(), field->selectedText().size());
            else if (field->cursorPosition() > 0)
                expected.remove(field->cursorPosition() - 1, 1);
            QTest::keyClick(field, Qt::Key_Backspace);
        } else if (roll < 14) {
            // Characters the filter keeps out.
            static const QString others = QStringLiteral("ax $-+.,XfFиЖ");
            const QChar c = others[below(static_cast<int>(others.size()))];
            m_step += " '" + QString(c).toStdString() + "'";
            // The text is passed as a string because the set holds non-ASCII letters that a char
            // cannot carry. The key code comes from the upper-case character, as Qt numbers its
            // letter keys: both 'a' and 'A' are Key_A.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        } else if (roll < 16) {
            const bool enter = below(2) == 0;
            // Ctrl+B types a control character and is no editing command.
            m_step += enter ? " Enter" : " Ctrl+B";
            if (enter)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::keyClick(field, Qt::Key_B, Qt::ControlModifier);
        } else {
            static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = moves[below(4)];
            const bool select = below(2) == 0;
            m_step += select ? " Shift+move" : " move";
            // Shift extends a selection, which a later digit or Backspace in this loop then
            // replaces.
            QTest::keyClick(field, key, select ? Qt::ShiftModifier : Qt::NoModifier);
        }
        // The remaining keys make sense only in this field, so lost focus ends the action. A wrong
        // text does not: the next round starts again from the actual text.
        ASSERT_EQ(focus(), field) << "typing keeps the focus";
        EXPECT_EQ(field->text(), expected) << "typed into \"" << before.toStdString() << "\"";
    }
}

// Only the raw text is checked here. It becomes a number when the field is left, through
// TMinimum::leave, so odd texts may stay in place over several actions.
void LongSession::paste() {
    TLabeledEdit* field = minimumToTypeInto();
    if (!field)
        return;
    // Mixes blanks, signs, prefixes and non-ASCII digits with values around the 32-bit limits. For
    // example, 4294967299 is 2^32 + 3 and would turn into a plausible 3 if it were cut to 32 bits.
    static const QStringList texts = {"",
                                      "0",
                                      "3",
                                      "7",
                                      "  2",
                                      " +3",
                                      "-1",
                                      "--2",
                                      "$4",
                                      "$a",
                                      "0x3",
                                      "0X2",
                                      "x5",
                                      "X0",
                                      "$",
                                      "0x",
                                      "+",
                                      " ",
                                      "4 ",
                                      "2147483647",
                                      "2147483648",
                                      "-2147483648",
                                      "4294967299",
                                      "99999999999",
                                      "$80000000",
                                      "$7FFFFFFF",
                                      "abc",
                                      "1e2",
                                      "0004",
                                      "+0x1",
                                      "-$1",
                                      "\t3",
                                      "3\n",
                                      "٣",
                                      "３",
                                      "00000000002",
                                      "$0000000003",
                                      "-0",
                                      "+-1",
                                      "2 2",
                                      "0x1F",
                                      "$FFFFFFFF"};
    QString text = texts[below(static_cast<int>(texts.size()))];
    // One time in four a second text is joined on, which yields forms not listed above, such as
    // "3" and "0x" making "30x".
    if (below(4) == 0)
        text += texts[below(static_cast<int>(texts.size()))];
    const QString before = field->text();
    const int how = below(3);
    if (how == 0) {
        m_step += "paste over all: \"" + text.toStdString() + "\"";
        field->setText(text);
        EXPECT_EQ(field->text(), text);
    } else {
        // Through the field itself, or by the key, which pastes as the menu does, unfiltered.
        m_step += std::string(how == 1 ? "paste" : "Ctrl+V") + " at cursor: \"" +
                  text.toStdString() + "\"";
        // Predicted before the paste, which changes the cursor and the selection that the
        // prediction depends on.
        QString expected = before;
        if (field->hasSelectedText())
            expected.replace(field->selectionStart(), field->selectedText().size(), text);
        else
            expected.insert(field->cursorPosition(), text);
        if (how == 1) {
            field->insert(text);
        } else {
            // Replaces whatever the clipboard held; it must be set before the key, which reads it.
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(field->text(), expected);
    }
}

// No target is predicted for the move. The starting widget is described before the key is sent,
// since afterwards the focus may be elsewhere.
void LongSession::tabKey() {
    const bool back = below(3) == 0;
    QWidget* from = focus() ? focus() : Form.get();
    m_step = std::string(back ? "Shift+Tab" : "Tab") + " from " + from->metaObject()->className() +
             " " + from->objectName().toStdString();
    QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab);
}

void LongSession::clickBlank() {
    QWidget* page = Form->PageControl->currentWidget();
    // Every page but the information page falls to Eq1Box, so this action needs one of those two
    // boxes to be on the current page.
    QWidget* before = focus();
    // Within a group box, away from its controls: nothing there takes the focus.
    QGroupBox* box = page == Form->TabInfo ? Form->GroupBox1 : Form->Eq1Box;
    const QPoint at = page == Form->TabInfo ? QPoint(88, 100) : QPoint(144, 112);
    m_step = "click blank of " + box->title().toStdString();
    // The points are fixed, so a layout change could put a control under them; this stops the
    // action before it clicks one by mistake.
    ASSERT_EQ(box->childAt(at), nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    EXPECT_EQ(focus(), before);
}

// --- Actions on the results page -----------------------------------------------------------------

void LongSession::rowDoubleClick() {
    const int rows = static_cast<int>(m_expectedRows.size());
    const int k = 1 + below(rows);
    m_step = "double-click row " + std::to_string(k);
    scrollToRow(k);
    // Kept in a variable so that the single and the double click hit the same cell.
    const QPoint at = rowPoint(k);
    // The single click comes first to show on its own that the row becomes current, before the
    // double click opens it and changes the page.
    QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(currentRow(), k);
    doubleClick(Form->SearchResults->viewport(), at);
    expectOpened(k);
}

void LongSession::headerDoubleClick() {
    // Read before the clicks: a double click on the header opens the row that is already current,
    // and the first click must not change which one that is.
    const int k = currentRow();
    m_step = "double-click header with row " + std::to_string(k) + " current";
    QWidget* header = Form->SearchResults->horizontalHeader()->viewport();
    const QPoint at(2 + below(380), 9);
    QTest::mouseClick(header, Qt::LeftButton, {}, at);
    doubleClick(header, at);
    expectOpened(k);
}

// Like the header, the empty area below the rows opens the current row. The point is placed
// between the last row and the lower edge of the viewport.
void LongSession::blankDoubleClick() {
    QWidget* cells = Form->SearchResults->viewport();
    const int rows = static_cast<int>(m_expectedRows.size());
    const QRect last =
        Form->SearchResults->visualRect(Form->SearchResultsModel->index(rows - 1, 0));
    if (last.bottom() + 4 >= cells->height())
        return headerDoubleClick(); // the rows fill the table: no blank area to hit
    const int k = currentRow();
    m_step = "double-click below the rows with row " + std::to_string(k) + " current";
    // With the last row ending at 100 and a height of 200, y is 102 plus 0 to 96, so 102 to 198.
    // The test above guarantees that the range passed to below is at least 2.
    const QPoint at(2 + below(300), last.bottom() + 2 + below(cells->height() - last.bottom() - 3));
    ASSERT_FALSE(Form->SearchResults->indexAt(at).isValid());
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    doubleClick(cells, at);
    expectOpened(k);
}

void LongSession::tableEnter() {
    // A table that already has the focus keeps its current row; only otherwise is a random row
    // clicked to give it the focus.
    if (focus() != Form->SearchResults) {
        const int k = 1 + below(static_cast<int>(m_expectedRows.size()));
        m_step = "click row " + std::to_string(k) + ", then ";
        scrollToRow(k);
        QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, rowPoint(k));
        ASSERT_EQ(focus(), Form->SearchResults);
    }
    // Read after the possible click, which changes the current row.
    const int k = currentRow();
    m_step += "Enter on row " + std::to_string(k);
    QTest::keyClick(Form->SearchResults, below(2) == 0 ? Qt::Key_Return : Qt::Key_Enter);
    expectOpened(k);
}

void LongSession::tableArrow() {
    static const Qt::Key keys[] = {Qt::Key_Down,   Qt::Key_Up,   Qt::Key_PageDown,
                                   Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
    const Qt::Key key = keys[below(6)];
    if (focus() != Form->SearchResults) {
        const int k = std::max(currentRow(), 1);
        m_step = "click row " + std::to_string(k) + ", then ";
        scrollToRow(k);
        QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, rowPoint(k));
        ASSERT_EQ(focus(), Form->SearchResults);
    }
    // Ctrl+PgDown and Ctrl+PgUp switch pages.
    const bool pageKey = key == Qt::Key_PageDown || key == Qt::Key_PageUp;
    const bool control = below(3) == 0 && !pageKey;
    m_step += "key " + std::to_string(key) + (control ? " with Ctrl" : "") + " on the table";
    QTest::keyClick(Form->SearchResults, key, control ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_GE(currentRow(), 1);
    EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabResults);
}

void LongSession::rowClick() {
    const int k = 1 + below(static_cast<int>(m_expectedRows.size()));
    m_step = "click row " + std::to_string(k);
    scrollToRow(k);
    QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, rowPoint(k));
    EXPECT_EQ(currentRow(), k);
    // A single click only makes the row current; unlike a double click, it must not leave the
    // results page.
    EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabResults);
}

// --- Actions anywhere
// -----------------------------------------------------------------------------

void LongSession::tabBarClick() {
    const std::vector<QWidget*> pages = visiblePages();
    QWidget* page = pages[static_cast<std::size_t>(below(static_cast<int>(pages.size())))];
    // The tab's own index is looked up because the position in pages skips hidden tabs and can
    // differ from it.
    const int index = Form->PageControl->indexOf(page);
    m_step = "click tab " + Form->PageControl->tabText(index).toStdString();
    QTabBar* bar = Form->PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    EXPECT_EQ(Form->PageControl->currentWidget(), page);
}

// Switches by a call on the form, without mouse or key, so a page change with no user input behind
// it is covered too. The active page may be drawn again.
void LongSession::setPage() {
    const std::vector<QWidget*> pages = visiblePages();
    QWidget* page = pages[static_cast<std::size_t>(below(static_cast<int>(pages.size())))];
    m_step = "make page " + page->objectName().toStdString() + " active";
    Form->setActivePage(page);
    EXPECT_EQ(Form->PageControl->currentWidget(), page);
}

void LongSession::randomKey() {
    QWidget* to = focus() ? focus() : Form.get();
    struct TKey {
        Qt::Key Key;
        char Text;
    };
    static const TKey keys[] = {{Qt::Key_Tab, 0},    {Qt::Key_Backtab, 0}, {Qt::Key_Space, ' '},
                                {Qt::Key_Return, 0}, {Qt::Key_Up, 0},      {Qt::Key_Down, 0},
                                {Qt::Key_Left, 0},   {Qt::Key_Right, 0},   {Qt::Key_Home, 0},
                                {Qt::Key_End, 0},    {Qt::Key_Escape, 0},  {Qt::Key_3, '3'},
                                {Qt::Key_A, 'a'},    {Qt::Key_PageDown, 0}};
    // A copy, because the entry may be swapped below while the table is shared by all calls.
    TKey key = keys[below(static_cast<int>(std::size(keys)))];
    // Space on a list opens it, a pick through its popup being an action of its own; letters
    // search lists and tables by what was typed within a moment, which no replay repeats.
    if ((key.Text || key.Key == Qt::Key_Space) &&
        (qobject_cast<QComboBox*>(to) || qobject_cast<QAbstractItemView*>(to)))
        key = {Qt::Key_Down, 0};
    m_step = "key " + std::to_string(key.Key) + " to " + to->metaObject()->className() + " " +
             to->objectName().toStdString();
    // Keys with a character are sent as that character, the others by key code. The effect is not
    // predicted here, since it depends on which widget has the focus.
    if (key.Text)
        QTest::keyClick(to, key.Text);
    else
        QTest::keyClick(to, key.Key);
}

} // namespace session
