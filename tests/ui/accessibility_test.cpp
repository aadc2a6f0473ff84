// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The window as keys, wheel and a screen reader reach it: hidden pages stay out of reach, the
// focus follows a page switch, and every control tells assistive technology what it is.
#include "tests/ui/window_fixture.h"

#include "tests/support/named_case.h"
#include "ui/about_page.h"
#include "ui/results_model.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace {

using support::PrintTo;

class Accessibility : public WindowTest {};

// AT-SPI readers name a control by its labels; UI Automation's clients by its name. Stated here
// apart from the program's own switch, so that a wrong switch there fails.
#ifdef _WIN32
constexpr bool NamedByLabels = false;
#else
constexpr bool NamedByLabels = true;
#endif

// The interface belongs to Qt's accessibility cache, so callers must not delete it. The result may
// be null, which is why tests assert it before use.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A null interface, one without an action interface and one with no actions all give an empty
// list, so a caller that must tell them apart has to check the pointer itself.
QStringList actionsOf(QAccessibleInterface* a) {
    QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
    return actions ? actions->actionNames() : QStringList();
}

// The tabs a screen reader finds in the tab row.
std::vector<QAccessibleInterface*> offeredTabs(TMainForm& form) {
    // Children with a role other than PageTab are left out, so the row's child count can exceed
    // the size of this list. Without an interface for the row the list is empty.
    std::vector<QAccessibleInterface*> tabs;
    QAccessibleInterface* row = accessible(form.PageControl->tabBar());
    for (int i = 0; row && i < row->childCount(); ++i) {
        if (QAccessibleInterface* child = row->child(i);
            child && child->role() == QAccessible::PageTab)
            tabs.push_back(child);
    }
    return tabs;
}

// The match is on the whole caption. A tab that is not offered gives null, just like a caption
// that does not exist.
QAccessibleInterface* offeredTab(TMainForm& form, const QString& caption) {
    for (QAccessibleInterface* tab : offeredTabs(form)) {
        if (tab->text(QAccessible::Name) == caption)
            return tab;
    }
    return nullptr;
}

// The angle is in eighths of a degree, so 120 is one ordinary wheel notch of 15 degrees; positive
// turns up, to the previous tab, and negative down, to the next. sendEvent delivers at once, so
// the page can be checked right after the call.
void sendWheel(QWidget* to, int angle) {
    const QPointF at = QPointF(to->rect().center());
    QWheelEvent wheel(at, to->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &wheel);
}

// The rectangle from tabRect is in the tab bar's own coordinates, so the click goes to the bar and
// not to the tab widget. A failed ASSERT leaves only this helper, and the calling test continues.
void clickTab(TMainForm& form, QWidget* page) {
    QTabBar* bar = form.PageControl->tabBar();
    const int index = form.PageControl->indexOf(page);
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Presses through the accessibility action alone, with no mouse or focus involved. As a failed
// ASSERT ends just this helper, callers still check the current page afterwards.
void pressTab(TMainForm& form, const char* caption) {
    QAccessibleInterface* tab = offeredTab(form, QString::fromUtf8(caption));
    ASSERT_TRUE(tab) << caption;
    ASSERT_TRUE(tab->actionInterface());
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The key goes to the focused widget, and Qt passes it on to the parents if that widget ignores
// it. The caller must therefore have set the focus first; with none, the helper fails and sends
// nothing.
void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_TRUE(to);
    QTest::keyClick(to, key, modifiers);
}

using TPage = QWidget* TMainForm::*;

// --- A hidden page cannot be opened --------------------------------------------------------------

struct TPathCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits or underscores.
    const char* Name;
    TPage From;
    // Runs with From open and the focus on its first control; an action that needs the focus
    // elsewhere has to move it itself.
    std::function<void(TMainForm&)> Go;
    TPage Lands; // where the path leads with the results page hidden
};

class HiddenPage : public WindowTest, public testing::WithParamInterface<TPathCase> {};

// Takes one path twice in the same window: first with the results page not yet shown, then after
// it has been shown and hidden again. Both states must look the same to the path.
TEST_P(HiddenPage, IsSkippedByEveryPath) {
    const TPathCase& c = GetParam();
    TMainForm& form = openShown();
    // The false round has to come first, because the true round runs searches and leaves the race
    // boxes cleared.
    for (const bool searchedWithoutHits : {false, true}) {
        SCOPED_TRACE(searchedWithoutHits ? "after a search without hits" : "at start");
        if (searchedWithoutHits) {
            form.StartSearchBtnClick(form.StartSearchBtn);
            ASSERT_TRUE(form.PageControl->isTabVisible(form.TabResults));
            // With no race ticked nothing can match, so the second search hides the results page
            // again and reports through one box. The count of 1 below also shows that the first
            // search raised none.
            for (QCheckBox* box : boxesOf(form, RaceBoxes))
                box->setChecked(false);
            form.StartSearchBtnClick(form.StartSearchBtn);
            ASSERT_EQ(Boxes.size(), 1u);
        }
        ASSERT_FALSE(form.PageControl->isTabVisible(form.TabResults));
        form.setActivePage(form.*c.From);
        firstControlOf(form.*c.From)->setFocus();
        c.Go(form);
        // Checked even if an ASSERT inside Go failed, since that returns from the lambda only.
        EXPECT_EQ(form.PageControl->currentWidget(), form.*c.Lands);
        EXPECT_FALSE(form.TabResults->isVisible());
        EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|?"));
    }
}

const TPathCase PathCases[] = {
    {"CtrlTab", &TMainForm::TabSearch,
     [](TMainForm&) { keyToFocus(Qt::Key_Tab, Qt::ControlModifier); }, &TMainForm::TabAbout},
    {"CtrlShiftTab", &TMainForm::TabAbout,
     [](TMainForm&) { keyToFocus(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier); },
     &TMainForm::TabSearch},
    {"CtrlPageDown", &TMainForm::TabSearch,
     [](TMainForm&) { keyToFocus(Qt::Key_PageDown, Qt::ControlModifier); }, &TMainForm::TabAbout},
    {"CtrlPageUp", &TMainForm::TabAbout,
     [](TMainForm&) { keyToFocus(Qt::Key_PageUp, Qt::ControlModifier); }, &TMainForm::TabSearch},
    {"RightOnTabRow", &TMainForm::TabSearch,
     [](TMainForm& form) {
         // The test has put the focus on a control of the page, where an arrow key would not reach
         // the tab row, so it is moved there first.
         form.PageControl->tabBar()->setFocus(Qt::TabFocusReason);
         keyToFocus(Qt::Key_Right);
     },
     &TMainForm::TabAbout},
    {"LeftOnTabRow", &TMainForm::TabAbout,
     [](TMainForm& form) {
         form.PageControl->tabBar()->setFocus(Qt::TabFocusReason);
         keyToFocus(Qt::Key_Left);
     },
     &TMainForm::TabSearch},
    {"WheelDownOverTabs", &TMainForm::TabSearch,
     [](TMainForm& form) { sendWheel(form.PageControl->tabBar(), -120); }, &TMainForm::TabAbout},
    {"WheelUpOverTabs", &TMainForm::TabAbout,
     [](TMainForm& form) { sendWheel(form.PageControl->tabBar(), 120); }, &TMainForm::TabSearch},
    {"ScreenReaderPressesEveryTab", &TMainForm::TabSearch,
     [](TMainForm& form) {
         // Only the three tabs shown are offered, and pressing each opens its own page.
         const std::vector<QAccessibleInterface*> tabs = offeredTabs(form);
         ASSERT_EQ(tabs.size(), 3u);
         // Tabs are pressed in row order, so the last press is on ?, which is why this case lands
         // on TabAbout.
         for (QAccessibleInterface* tab : tabs) {
             const QString caption = tab->text(QAccessible::Name);
             EXPECT_NE(caption, QStringLiteral("Результаты"));
             EXPECT_FALSE(tab->state().invisible) << caption.toStdString();
             ASSERT_EQ(actionsOf(tab), QStringList{QAccessibleActionInterface::pressAction()});
             tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             EXPECT_EQ(form.PageControl->tabText(form.PageControl->currentIndex()), caption);
         }
     },
     &TMainForm::TabAbout},
};

// The generator turns each case into a readable name, for example
// Paths/HiddenPage.IsSkippedByEveryPath/CtrlTab.
INSTANTIATE_TEST_SUITE_P(Paths, HiddenPage, testing::ValuesIn(PathCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The tab row tells a screen reader which page is current, and offers the results page only
// while it shows.
TEST_F(Accessibility, TabRowReportsTheCurrentPageAndOnlyTheTabsShown) {
    TMainForm& form = openShown();
    // Packs the offered captions and the selected ones into one string, so a single comparison
    // also catches no selected tab or two of them.
    const auto offered = [&] {
        QStringList captions, selected;
        for (QAccessibleInterface* tab : offeredTabs(form)) {
            captions << tab->text(QAccessible::Name);
            if (tab->state().selected)
                selected << tab->text(QAccessible::Name);
            EXPECT_TRUE(tab->state().selectable);
            EXPECT_FALSE(tab->state().invisible);
            // The caption was appended just above, so the first tab expects index 0 and the second
            // 1. This holds only if hidden tabs leave no gap among the row's children.
            EXPECT_EQ(tab->parent()->indexOfChild(tab), captions.size() - 1);
        }
        return captions.join(QLatin1Char('|')) + QStringLiteral(" selected ") +
               selected.join(QLatin1Char('|'));
    };
    EXPECT_EQ(offered(), QStringLiteral("Информация|Поиск|? selected Информация"));

    form.StartSearchBtnClick(form.StartSearchBtn);
    EXPECT_EQ(offered(), QStringLiteral("Информация|Поиск|Результаты|? selected Результаты"));
    pressTab(form, "?");
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabAbout);
    EXPECT_EQ(offered(), QStringLiteral("Информация|Поиск|Результаты|? selected ?"));

    // The next search starts while ? is current; without hits it must end on Поиск rather than
    // stay where it was called.
    for (QCheckBox* box : boxesOf(form, RaceBoxes))
        box->setChecked(false);
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(Boxes.size(), 1u) << "no hits";
    EXPECT_EQ(offered(), QStringLiteral("Информация|Поиск|? selected Поиск"));
}

// Hiding a tab keeps its page, its controls and their contents; shown again, it is back at its
// place in the row.
TEST_F(Accessibility, HiddenPageKeepsItsControlsAndItsPlace) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    // Row 4 serves as a mark: a table that was refilled or reset while hidden would lose it, and
    // the check at the end would fail.
    form.SearchResults->setCurrentIndex(form.SearchResultsModel->index(4, 0));
    // The results page is left before it is hidden, so hiding it has no reason to change the
    // current page.
    form.setActivePage(form.TabSearch);
    QWidget* holder = form.TabResults->parentWidget();

    form.PageControl->setTabVisible(form.TabResults, false);
    EXPECT_FALSE(form.PageControl->isTabVisible(form.TabResults));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSearch);
    EXPECT_EQ(form.TabResults->parentWidget(), holder);
    EXPECT_EQ(form.SearchResults->model(), form.SearchResultsModel);
    EXPECT_EQ(form.SearchResultsModel->hitCount(), 70u);

    form.PageControl->setTabVisible(form.TabResults, true);
    EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|Результаты|?"));
    EXPECT_EQ(form.PageControl->indexOf(form.TabResults), 2);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSearch) << "showing a tab opens nothing";
    EXPECT_EQ(form.SearchResults->currentIndex().row(), 4);
}

// --- The focus follows a page switch to the first control of the page shown ----------------------

struct TSwitchCase {
    const char* Name;
    TPage From;
    std::function<void(TMainForm&)> Go;
    TPage To;
    bool FocusOnTabRow; // the focus was on the tab row, not on the page left, and stays there
};

class PageSwitch : public WindowTest, public testing::WithParamInterface<TSwitchCase> {};

// Gives the pages a misleading focus history, takes one way of switching and compares the focused
// widget with the first control of the page reached, or with the tab row if the focus was there.
TEST_P(PageSwitch, MovesTheFocusToTheFirstControlOfThePageShown) {
    const TSwitchCase& c = GetParam();
    TMainForm& form = openShown();
    // A search leaves the results page shown; the controls last used on the pages are not
    // their first ones.
    form.setActivePage(form.TabSearch);
    form.StartSearchBtn->setFocus(Qt::TabFocusReason);
    // Space on the focused button starts the search as a user would, and leaves the button as the
    // control last used on that page.
    QTest::keyClick(form.StartSearchBtn, Qt::Key_Space);
    ASSERT_EQ(form.PageControl->currentWidget(), form.TabResults);
    form.setActivePage(form.TabInfo);
    // Qt's stacked pages can give the focus back to the control last used. Using one that is not
    // the first makes such a return differ from the expected result.
    form.eCapacity->setFocus(Qt::TabFocusReason);

    form.setActivePage(form.*c.From);
    if (c.FocusOnTabRow)
        form.PageControl->tabBar()->setFocus(Qt::TabFocusReason);
    else
        firstControlOf(form.*c.From)->setFocus(Qt::TabFocusReason);
    c.Go(form);
    // Asserted first, because comparing the focus says nothing if the switch reached another page.
    ASSERT_EQ(form.PageControl->currentWidget(), form.*c.To);
    QWidget* expected = c.FocusOnTabRow ? static_cast<QWidget*>(form.PageControl->tabBar())
                                        : firstControlOf(form.*c.To);
    EXPECT_EQ(QApplication::focusWidget(), expected)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
}

// Covers the wrap as well: Ctrl+Tab from ?, the last tab, leads to Информация, the first.
// Shift+Tab appears both as Key_Tab with Shift and as Key_Backtab, the form Qt usually makes of
// it.
const TSwitchCase SwitchCases[] = {
    {"ClickOnTab", &TMainForm::TabResults, [](TMainForm& form) { clickTab(form, form.TabSearch); },
     &TMainForm::TabSearch, false},
    {"ClickOnTabToInformation", &TMainForm::TabSearch,
     [](TMainForm& form) { clickTab(form, form.TabInfo); }, &TMainForm::TabInfo, false},
    {"CtrlTab", &TMainForm::TabAbout,
     [](TMainForm&) { keyToFocus(Qt::Key_Tab, Qt::ControlModifier); }, &TMainForm::TabInfo, false},
    {"CtrlShiftTab", &TMainForm::TabSearch,
     [](TMainForm&) { keyToFocus(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier); },
     &TMainForm::TabInfo, false},
    {"CtrlTabFromADropDownList", &TMainForm::TabInfo,
     [](TMainForm&) { keyToFocus(Qt::Key_Tab, Qt::ControlModifier); }, &TMainForm::TabSearch,
     false},
    {"CtrlTabFromTheResultsTable", &TMainForm::TabResults,
     [](TMainForm&) { keyToFocus(Qt::Key_Tab, Qt::ControlModifier); }, &TMainForm::TabAbout, false},
    {"CtrlShiftTabFromTheResultsTable", &TMainForm::TabResults,
     [](TMainForm&) { keyToFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); },
     &TMainForm::TabSearch, false},
    {"WheelOverTabs", &TMainForm::TabResults,
     [](TMainForm& form) { sendWheel(form.PageControl->tabBar(), 120); }, &TMainForm::TabSearch,
     false},
    {"ByCode", &TMainForm::TabResults, [](TMainForm& form) { form.setActivePage(form.TabSearch); },
     &TMainForm::TabSearch, false},
    {"ScreenReaderPress", &TMainForm::TabResults, [](TMainForm& form) { pressTab(form, "Поиск"); },
     &TMainForm::TabSearch, false},
    {"LeftOnTabRow", &TMainForm::TabResults, [](TMainForm&) { keyToFocus(Qt::Key_Left); },
     &TMainForm::TabSearch, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, PageSwitch, testing::ValuesIn(SwitchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- What each control tells a screen reader -----------------------------------------------------

TEST_F(Accessibility, EquipmentBoxesOnlyShowTheirValues) {
    TMainForm& form = openShown();
    for (QCheckBox* box : boxesOf(form, EquipmentBoxes)) {
        SCOPED_TRACE(box->text().toStdString());
        // Remembered before the box is tried, as the accessibility action, the click and the key
        // below must all leave this value unchanged.
        const bool checked = box->isChecked();
        QAccessibleInterface* a = accessible(box);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::CheckBox);
        EXPECT_EQ(a->text(QAccessible::Name), box->text());
        EXPECT_TRUE(a->state().readOnly);
        EXPECT_TRUE(a->state().disabled);
        EXPECT_FALSE(a->state().focusable);
        EXPECT_EQ(a->state().checked, checked);
        EXPECT_TRUE(actionsOf(a).isEmpty());
        if (QAccessibleActionInterface* actions = a->actionInterface())
            actions->doAction(QAccessibleActionInterface::toggleAction());
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), checked);

        // Legible: drawn as an ordinary box with the same caption and tick.
        QCheckBox twin(box->text(), box->parentWidget());
        // The twin is an enabled box under the same parent, so it inherits the same font and
        // palette. Equal pixels mean that the box, although it reports itself disabled, is not
        // drawn greyed. The twin is destroyed at the end of each round.
        twin.setGeometry(box->geometry());
        twin.setChecked(checked);
        twin.show();
        EXPECT_TRUE(samePixels(box->grab(), twin.grab()));
    }
}

TEST_F(Accessibility, DescriptionIsReadOutAsItShows) {
    TTempDir dir;
    TBlockFixture block;
    // The ampersand and the tag would change or vanish if the text were taken as a mnemonic or as
    // markup, so they reveal any difference between the text shown and the text read out.
    block.addSeries("A", "Rock & roll, <i>", TBlockFixture::series(1, 1));
    block.addSeries("B", toCatalogueText(QStringLiteral("Второе описание.")),
                    TBlockFixture::series(1, 1));
    TMainForm& form = open(block.write(dir / "exe"));
    for (int i = 0; i < form.e_Mod->count(); ++i) {
        form.e_Mod->setCurrentIndex(i);
        // Setting the index from code is not a user's choice, for which QComboBox emits activated,
        // so the handler is called directly to bring the description up to date.
        form.e_ModSelect(form.e_Mod);
        const QString shown = form.DescrText->text();
        QAccessibleInterface* a = accessible(form.DescrText);
        ASSERT_TRUE(a && a->textInterface());
        EXPECT_EQ(a->role(), QAccessible::StaticText);
        EXPECT_TRUE(a->state().readOnly);
        EXPECT_EQ(a->text(QAccessible::Name), shown);
        const int length = a->textInterface()->characterCount();
        // Checked besides the name because the text interface is a second way to read the label,
        // and both must give the same string.
        EXPECT_EQ(a->textInterface()->text(0, length), shown);
    }
    // Proves that the loop got as far as the second series; otherwise the comparisons above could
    // have run on one unchanged text.
    EXPECT_EQ(form.DescrText->text(), QStringLiteral("Второе описание."));
    // The group box around it names it.
    EXPECT_EQ(accessible(form.GroupBox5)->text(QAccessible::Name), QStringLiteral("Описание"));
}

TEST_F(Accessibility, AboutLinksArePressableLinks) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabAbout);
    const std::pair<TLinkLabel*, QString> links[] = {
        {form.Label5, QString::fromUtf8(GameSiteAddress)},
        {form.Label6, QString::fromUtf8(AuthorMailLink)}};
    for (const auto& [label, address] : links) {
        QAccessibleInterface* a = accessible(label);
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->role(), QAccessible::Link);
        EXPECT_EQ(a->text(QAccessible::Name), label->text());
        EXPECT_TRUE(actionsOf(a).contains(QAccessibleActionInterface::pressAction()));
        Addresses.clear();
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(Addresses, std::vector<QString>{address});
    }
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabAbout);
    EXPECT_EQ(accessible(form.Label4)->role(), QAccessible::StaticText) << "only the links";
}

// A screen reader names the About picture by what its artwork says it shows, so that a redrawn
// picture is not read out by its old name.
TEST_F(Accessibility, AboutPictureIsNamedAsItsArtworkDescribesIt) {
    const QString described = QString::fromUtf8(ABOUT_ART_DESCRIPTION);
    // An empty description would let the last comparison pass for a picture without a name, so it
    // is ruled out first.
    ASSERT_FALSE(described.isEmpty()) << "about.svg describes its picture in <desc>";

    TMainForm& form = openShown();
    form.setActivePage(form.TabAbout);
    QAccessibleInterface* a = accessible(form.Image2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    EXPECT_EQ(a->text(QAccessible::Name), described);
}

TEST_F(Accessibility, MainWindowIsAWindowToScreenReaders) {
    TMainForm& form = open();
    QAccessibleInterface* a = accessible(&form);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Window);
    EXPECT_EQ(a->text(QAccessible::Name), WindowCaption);
}

// A widget without an interface yields an empty string, which then fails the comparison with its
// expected name instead of crashing the test.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// What a reader names each control by. On AT-SPI a captioned field has no name of its own, only
// its caption label, so that an empty field is not read as its caption a second time; a list's
// name is its item and its caption comes as its description. UI Automation names both by their
// captions, the list's item being its value.
void expectNamedByTheirCaptions(const TMainForm& form) {
    for (TLabeledEdit* field : {form.eWeapons, form.eArtf, form.eCapacity, form.ePrice, form.eTime,
                                form.eProbability, form.e1_Weapons, form.e1_Artf}) {
        const QString caption = field->EditLabel->text();
        SCOPED_TRACE(caption.toStdString() + " showing \"" + field->text().toStdString() + "\"");
        QAccessibleInterface* a = accessible(field);
        ASSERT_TRUE(a);
        QStringList labels;
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{caption});
        EXPECT_EQ(a->text(QAccessible::Name), NamedByLabels ? QString() : caption);
        EXPECT_EQ(field->accessibleName(), caption);
    }
    for (QComboBox* list : {form.e_Race, form.e_Type, form.e_Mod}) {
        const QString caption = static_cast<QGroupBox*>(list->parentWidget())->title();
        SCOPED_TRACE(caption.toStdString());
        QAccessibleInterface* a = accessible(list);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), NamedByLabels ? list->currentText() : caption);
        EXPECT_EQ(a->text(QAccessible::Value), list->currentText());
        EXPECT_EQ(a->text(QAccessible::Description), NamedByLabels ? caption : QString());
    }
}

TEST_F(Accessibility, FieldsAreNamedForScreenReaders) {
    {
        // After a read error, with every field and the series list empty.
        TTempDir dir;
        TBlockFixture block;
        block.TruncateTo = block.baseRecordAt(3);
        const TMainForm& form = open(block.write(dir / "exe"));
        ASSERT_EQ(Boxes.size(), 1u);
        ASSERT_TRUE(form.eWeapons->text().isEmpty());
        ASSERT_EQ(form.e_Mod->count(), 0);
        expectNamedByTheirCaptions(form);
    }
    TMainForm& form = open();
    ASSERT_EQ(form.eWeapons->text(), QStringLiteral("4"));
    expectNamedByTheirCaptions(form);

    const std::pair<QWidget*, const char*> named[] = {
        {form.ePercent, "Вероятность появления, %"},
        {form.Image1, "Корпус: Малоки, Рейнджер"},
        {form.StartSearchBtn, "Старт!"},
        {form.SearchResults, "Результаты поиска"},
    };
    for (const auto& [widget, name] : named)
        EXPECT_EQ(accessibleName(widget), QString::fromUtf8(name)) << name;

    form.e_Race->setCurrentIndex(4);
    form.e_Type->setCurrentIndex(5);
    form.e_TypeChange(form.e_Type);
    EXPECT_EQ(accessibleName(form.Image1), QStringLiteral("Корпус: Гаальцы, Дипломат"));

    // The table's cells are announced with their column headers.
    form.StartSearchBtnClick(form.StartSearchBtn);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.SearchResults);
    ASSERT_TRUE(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 3);
    ASSERT_TRUE(cell && cell->tableCellInterface());
    // The table's own title cells, which it keeps (Qt 6.4's own interface made new ones that no
    // one owned).
    const auto headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front(), table->child(4));
    EXPECT_EQ(headers.front()->text(QAccessible::Name), QStringLiteral("Серия"));
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Чёрная вдова"));
}

// A drop-down list offers its item as its value (on AT-SPI as its name too), by place as a number
// as well, so that a reader hears a closed list's change while the list keeps the focus; no
// reader changes it.
TEST_F(Accessibility, DropDownListsOfferTheirItemAsTheirValue) {
    TMainForm& form = openShown();
    for (QComboBox* list : {form.e_Race, form.e_Type, form.e_Mod}) {
        SCOPED_TRACE(list->accessibleName().toStdString());
        QAccessibleInterface* a = accessible(list);
        ASSERT_TRUE(a && a->valueInterface());
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
        const int last = list->count() - 1;
        EXPECT_EQ(a->valueInterface()->minimumValue().toInt(), 0);
        EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), last);
        for (const int item : {last, 0, last / 2}) {
            list->setCurrentIndex(item);
            EXPECT_EQ(a->valueInterface()->currentValue().toInt(), item);
            EXPECT_EQ(a->text(QAccessible::Name),
                      NamedByLabels ? list->itemText(item) : list->accessibleName());
            EXPECT_EQ(a->text(QAccessible::Value), list->itemText(item));
        }
        a->valueInterface()->setCurrentValue(last);
        EXPECT_EQ(list->currentIndex(), last / 2) << "a reader's write changes nothing";

        // Its one child is the list of items, closed or open.
        ASSERT_EQ(a->childCount(), 1);
        ASSERT_TRUE(a->child(0));
        EXPECT_EQ(a->child(0)->object(), list->view());
        EXPECT_EQ(a->indexOfChild(a->child(0)), 0);
        EXPECT_EQ(a->child(1), nullptr);
        EXPECT_EQ(a->child(-1), nullptr);
        EXPECT_TRUE(a->state().expandable);
        EXPECT_FALSE(a->state().expanded);
        ASSERT_TRUE(a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(list->view()->isVisible());
        EXPECT_TRUE(a->state().expanded);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(list->currentIndex(), last / 2);
    }
}

// Each group's title is offered as a text where it is drawn, after the group's controls, so that
// a reader's review of the screen finds it above them; the group still names and labels them.
TEST_F(Accessibility, GroupTitlesStandWhereTheyAreDrawn) {
    TMainForm& form = openShown();
    for (QWidget* page : {form.TabInfo, form.TabSearch}) {
        form.setActivePage(page);
        for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
            SCOPED_TRACE(box->title().toStdString());
            QAccessibleInterface* group = accessible(box);
            ASSERT_TRUE(group);
            EXPECT_EQ(group->role(), QAccessible::Grouping);
            // On AT-SPI a group of one list leaves its title to the list, which reads it.
            const bool leftToItsList =
                NamedByLabels &&
                (box == form.GroupBox2 || box == form.GroupBox3 || box == form.GroupBox4);
            EXPECT_EQ(group->text(QAccessible::Name), leftToItsList ? QString() : box->title());
            const int controls =
                static_cast<int>(box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
            ASSERT_EQ(group->childCount(), controls + 1);
            for (int i = 0; i < controls; ++i)
                EXPECT_EQ(group->child(i)->parent(), group) << i;
            QAccessibleInterface* title = group->child(controls);
            ASSERT_TRUE(title);
            EXPECT_EQ(title->role(), QAccessible::StaticText);
            EXPECT_EQ(title->text(QAccessible::Name), box->title());
            EXPECT_EQ(title->parent(), group);
            EXPECT_EQ(group->indexOfChild(title), controls);
            EXPECT_EQ(group->child(controls + 1), nullptr);
            EXPECT_FALSE(title->state().invisible);

            // Where the title is drawn: in the box's top edge, as wide as its text at least.
            const QRect drawn = title->rect();
            const QRect whole(box->mapToGlobal(QPoint(0, 0)), box->size());
            EXPECT_TRUE(whole.contains(drawn)) << drawn.x() << "," << drawn.y();
            EXPECT_GE(drawn.width(), box->fontMetrics().horizontalAdvance(box->title()));
            EXPECT_LE(drawn.bottom(), whole.top() + box->fontMetrics().height() + 2);
            for (int i = 0; i < controls; ++i)
                EXPECT_GE(group->child(i)->rect().top(), drawn.top()) << i;
        }
    }
    form.setActivePage(form.TabAbout);
    EXPECT_TRUE(accessible(form.GroupBox2)->child(1)->state().invisible) << "a hidden page's";
}

} // namespace

// A cell tells a reader it is on the screen only while its table or list shows: the results
// table's current cell once its page is left, and a closed list's current item, are not.
TEST_F(Accessibility, CellsOfAHiddenTableOrClosedListAreNotShowing) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_TRUE(form.SearchResults->isVisible());
    const auto cell = [](QAbstractItemView* view) {
        QAccessibleInterface* table = accessible(view);
        EXPECT_TRUE(table && table->tableInterface());
        return table && table->tableInterface()
                   ? table->tableInterface()->cellAt(view->currentIndex().row(),
                                                     view->currentIndex().column())
                   : nullptr;
    };
    QAccessibleInterface* result = cell(form.SearchResults);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->state().invisible) << "on the results page";
    form.setActivePage(form.TabInfo);
    EXPECT_TRUE(cell(form.SearchResults)->state().invisible) << "on the information page";
    for (QComboBox* list : {form.e_Race, form.e_Type, form.e_Mod}) {
        SCOPED_TRACE(list->accessibleName().toStdString());
        ASSERT_TRUE(cell(list->view()));
        EXPECT_TRUE(cell(list->view())->state().invisible) << "closed";
        list->showPopup();
        ASSERT_TRUE(list->view()->isVisible());
        EXPECT_FALSE(cell(list->view())->state().invisible) << "open";
        list->hidePopup();
        EXPECT_TRUE(cell(list->view())->state().invisible) << "closed again";
    }
}

// The corner where the column and row titles meet is drawn only while both show: the results
// table hides its row titles, and a reader finds no unnamed pane before its column titles.
TEST_F(Accessibility, TitlesCornerShowsOnlyWithBothRowsOfTitles) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_TRUE(form.SearchResults->isVisible());
    QAccessibleInterface* table = accessible(form.SearchResults);
    ASSERT_TRUE(table && table->childCount() > 0);
    QAccessibleInterface* corner = table->child(0);
    ASSERT_TRUE(corner);
    ASSERT_EQ(corner->role(), QAccessible::Pane);
    EXPECT_TRUE(corner->state().invisible) << "with the row titles hidden";
    form.SearchResults->verticalHeader()->show();
    EXPECT_FALSE(table->child(0)->state().invisible) << "with both rows of titles shown";
    form.SearchResults->horizontalHeader()->hide();
    EXPECT_TRUE(table->child(0)->state().invisible) << "with the column titles hidden";
}

// The results table waits for its first show to lay out its header; a screen reader that comes
// while it has never shown finds the column titles all the same.
TEST_F(Accessibility, NeverShownResultsTableReadsItsTitlesToAScreenReader) {
    // No search is run here, so the results page stays hidden and the table is queried before its
    // first show.
    TMainForm& form = openShown();
    // Tells Qt that an assistive client is present; it has to be on before the table is asked for
    // its children.
    QAccessible::setActive(true);
    QStringList titles;
    QAccessibleInterface* table = accessible(form.SearchResults);
    for (int i = 0; table && i < table->childCount(); ++i) {
        QAccessibleInterface* cell = table->child(i);
        // Data cells and other children are skipped by role, so the list holds the column titles
        // in child order.
        if (cell && cell->role() == QAccessible::ColumnHeader)
            titles << cell->text(QAccessible::Name);
    }
    // This switch is global to the application, so it is turned off before the checks and does not
    // carry over into later tests.
    QAccessible::setActive(false);
    EXPECT_EQ(titles.join(QLatin1Char('|')),
              QStringLiteral("№|Раса|Корпус|Серия|Оружие|Артефакты"));
    EXPECT_FALSE(form.SearchResults->horizontalHeader()->isHidden());
}

namespace {

// The current tab is selected wherever the focus is, and reports the focus only while the tab
// row has it: while a page's control holds the focus, no tab does.
TEST_F(Accessibility, CurrentTabReportsTheFocusOnlyWhileTheTabRowHasIt) {
    TMainForm& form = openShown();
    QAccessibleInterface* row = accessible(form.PageControl->tabBar());
    const auto tabs = [&] {
        QStringList focused, selected;
        for (QAccessibleInterface* tab : offeredTabs(form)) {
            if (tab->state().focused)
                focused << tab->text(QAccessible::Name);
            if (tab->state().selected)
                selected << tab->text(QAccessible::Name);
        }
        QAccessibleInterface* focus = row->focusChild();
        return QStringLiteral("focused %1 selected %2 row's focus %3")
            .arg(focused.join(QLatin1Char('|')), selected.join(QLatin1Char('|')),
                 focus ? focus->text(QAccessible::Name) : QStringLiteral("none"));
    };
    form.PageControl->tabBar()->setFocus();
    EXPECT_EQ(tabs(), QStringLiteral("focused Информация selected Информация row's focus "
                                     "Информация"));
    form.e_Race->setFocus();
    EXPECT_EQ(tabs(), QStringLiteral("focused  selected Информация row's focus none"));
    keyToFocus(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(form.PageControl->currentWidget(), form.TabSearch);
    ASSERT_TRUE(form.TabSearch->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(tabs(), QStringLiteral("focused  selected Поиск row's focus none"));
    form.PageControl->tabBar()->setFocus();
    EXPECT_EQ(tabs(), QStringLiteral("focused Поиск selected Поиск row's focus Поиск"));
}

} // namespace
