// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// What the window tells a screen reader of its own accord: the closed list's new item, the tab
// row's current tab, tabs that come and go, and a page handed out anew as it is shown. Qt tells
// nothing while no reader listens, and under the offscreen platform none ever does: this
// program runs on a display and a bus where one can (tests/atspi/with_reader_bus.sh), and the
// tests' handler takes what Qt would send the reader.
#include "tests/ui/window_fixture.h"

#include "tests/support/named_case.h"
#include "ui/page_control.h"

#include <QAccessible>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTabBar>

namespace {

using support::PrintTo;

// One event as the reader got it: what it is, of what, and the object it names.
struct TToldEvent {
    QAccessible::Event Type;
    QObject* Object;
    int Child;
    QAccessible::Role Role;
    QString Name;
    QString Description;
};

std::vector<TToldEvent>& told() {
    static std::vector<TToldEvent> events;
    return events;
}

void record(QAccessibleEvent* event) {
    // An event of an object gone names nothing a reader could ask of.
    QAccessibleInterface* named =
        event->type() == QAccessible::ObjectDestroyed ? nullptr : event->accessibleInterface();
    told().push_back({event->type(), event->object(), event->child(),
                      named ? named->role() : QAccessible::NoRole,
                      named ? named->text(QAccessible::Name) : QString(),
                      named ? named->text(QAccessible::Description) : QString()});
}

class ReaderEvents : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QAccessible::installUpdateHandler(record);
        // Qt lets a reader listen once its bridge has reached the accessibility bus.
        QDeadlineTimer deadline(20000);
        while (!QAccessible::isActive() && !deadline.hasExpired())
            QTest::qWait(10);
        ASSERT_TRUE(QAccessible::isActive())
            << "no reader can listen on the platform " << qPrintable(qApp->platformName());
        told().clear();
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        told().clear();
        WindowTest::TearDown();
    }

    // The window shown and active, with no window manager to activate it.
    TMainForm& openActive(const std::filesystem::path& block = ownExecutablePath()) {
        TMainForm& form = open(block);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    // The events of a type told since the last call.
    static std::vector<TToldEvent> takeTold(QAccessible::Event type) {
        QCoreApplication::processEvents();
        std::vector<TToldEvent> of;
        for (const TToldEvent& e : told()) {
            if (e.Type == type)
                of.push_back(e);
        }
        told().clear();
        return of;
    }
};

// --- The closed list -------------------------------------------------------------------------

struct TListKeyCase {
    const char* Name;
    std::vector<Qt::Key> Keys;
    const char* Item; // the item the last key chose
};

class ClosedList : public ReaderEvents, public testing::WithParamInterface<TListKeyCase> {};

// The new item is told of as the list's new value, and the list keeps the focus: no item of the
// hidden list of items is told of as focused, or where-am-I would find that item, not the list.
// The list is named by its item, which Orca speaks, and described by its caption, which Orca
// reads after the item where it tells of the list whole.
TEST_P(ClosedList, TellsOfTheNewItemAsTheListsValue) {
    TMainForm& form = openActive();
    QComboBox* list = form.e_Race;
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    QCoreApplication::processEvents();
    told().clear();
    std::vector<TToldEvent> focus, value; // value: of the last key
    for (const Qt::Key key : GetParam().Keys) {
        // A letter as the keyboard types it; Qt's key of a Cyrillic letter is its capital.
        const QString letter = key > 0x400 ? QString(QChar(key)).toLower() : QString();
        QTest::sendKeyEvent(QTest::Click, form.windowHandle(), key, letter, Qt::NoModifier);
        QCoreApplication::processEvents();
        value.clear();
        for (const TToldEvent& e : told()) {
            (e.Type == QAccessible::Focus ? focus : value).push_back(e);
        }
        std::erase_if(value, [list](const TToldEvent& e) {
            return e.Type != QAccessible::ValueChanged || e.Object != list;
        });
        told().clear();
    }
    ASSERT_FALSE(list->view()->isVisible());
    const QString item = QString::fromUtf8(GetParam().Item);
    ASSERT_EQ(list->currentText(), item);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(focus.empty()) << "told of " << focus.size() << " focus moves, the first to "
                               << (focus.empty() ? "" : focus[0].Name.toStdString());
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].Object, list);
    EXPECT_EQ(value[0].Role, QAccessible::ComboBox);
    EXPECT_EQ(value[0].Name, item);
    EXPECT_EQ(value[0].Description, QStringLiteral("Раса"));
}

const TListKeyCase ListKeyCases[] = {
    {"Down", {Qt::Key_Down}, "Пеленги"},
    {"DownTwiceThenUp", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "Пеленги"},
    {"End", {Qt::Key_End}, "Гаальцы"},
    {"EndThenHome", {Qt::Key_End, Qt::Key_Home}, "Малоки"},
    // Qt finds a typed letter's item through the hidden list of items.
    {"Letter", {static_cast<Qt::Key>(0x041B)}, "Люди"},
};
INSTANTIATE_TEST_SUITE_P(Keys, ClosedList, testing::ValuesIn(ListKeyCases), support::CaseName);

TEST_F(ReaderEvents, ClosedListChangedByCodeOrWithoutFocusTellsOfNoFocus) {
    TMainForm& form = openActive();
    form.PageControl->tabBar()->setFocus();
    takeTold(QAccessible::Focus);
    form.e_Race->setCurrentIndex(2);
    for (const TToldEvent& e : takeTold(QAccessible::Focus))
        EXPECT_NE(e.Object, form.e_Race->view()) << "child " << e.Child;
}

// --- The fields ------------------------------------------------------------------------------

// A field that comes by Tab is told of as focused before anything of its caret: Orca takes a
// caret move of a field it does not know as focused for the focus itself and says nothing, and an
// empty field, which has nothing else to say, went unnamed. Also on the way back.
TEST_F(ReaderEvents, AFieldTakingTheFocusIsToldOfBeforeItsCaret) {
    TTempDir dir;
    TBlockFixture block;
    block.TruncateTo = block.baseRecordAt(3); // every field empty
    TMainForm& form = openActive(block.write(dir / "exe"));
    ASSERT_EQ(Boxes.size(), 1u);
    const std::pair<QWidget*, Qt::Key> moves[] = {{form.e_Mod, Qt::Key_Tab},
                                                  {form.eWeapons, Qt::Key_Tab},
                                                  {form.eArtf, Qt::Key_Tab},
                                                  {form.eArtf, Qt::Key_Backtab},
                                                  {form.eProbability, Qt::Key_Tab}};
    for (const auto& [from, key] : moves) {
        from->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        told().clear();
        QTest::keyClick(form.windowHandle(), key);
        QWidget* field = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(field)) << controlName(field);
        SCOPED_TRACE(controlName(field));
        ASSERT_TRUE(static_cast<QLineEdit*>(field)->text().isEmpty());
        QCoreApplication::processEvents();
        std::vector<QAccessible::Event> of;
        for (const TToldEvent& e : told()) {
            if (e.Object == field &&
                (e.Type == QAccessible::Focus || e.Type == QAccessible::TextCaretMoved))
                of.push_back(e.Type);
        }
        ASSERT_FALSE(of.empty());
        EXPECT_EQ(of[0], QAccessible::Focus) << "the caret told of first";
    }
}

// --- The results table -----------------------------------------------------------------------

// Back on its page, the table tells of its current cell as focused, as a move by the arrow keys
// does: Qt tells of the table alone, and where-am-I found no row.
TEST_F(ReaderEvents, ResultsTableTellsOfItsCurrentCellWhenItTakesTheFocus) {
    TMainForm& form = openActive();
    form.setActivePage(form.TabSearch);
    form.StartSearchBtn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(form.SearchResults->hasFocus());
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    QTest::keyClick(form.windowHandle(), Qt::Key_Right);
    const QModelIndex current = form.SearchResults->currentIndex();
    ASSERT_EQ(current.row(), 1);
    takeTold(QAccessible::Focus);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_PageDown}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Ctrl+Tab" : "Ctrl+PgDown");
        QTest::keyClick(form.windowHandle(), key, Qt::ControlModifier);
        QTest::keyClick(form.windowHandle(), Qt::Key_PageUp, Qt::ControlModifier);
        ASSERT_TRUE(form.SearchResults->hasFocus());
        std::vector<TToldEvent> cells;
        for (const TToldEvent& e : takeTold(QAccessible::Focus)) {
            if (e.Object == form.SearchResults && e.Child >= 0)
                cells.push_back(e);
        }
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].Role, QAccessible::Cell);
        EXPECT_EQ(cells[0].Name, current.data().toString());
        EXPECT_EQ(form.SearchResults->currentIndex(), current) << "the row stays";
    }
}

// --- The tab row -----------------------------------------------------------------------------

TEST_F(ReaderEvents, TabRowTellsOfItsCurrentTabWhenItTakesTheFocus) {
    TMainForm& form = openActive();
    QTabBar* bar = form.PageControl->tabBar();
    for (QWidget* page : {form.TabSearch, form.TabAbout, form.TabInfo}) {
        form.e_Race->setFocus(); // off the tab row, wherever the page
        form.setActivePage(page);
        takeTold(QAccessible::Focus);
        bar->setFocus(Qt::BacktabFocusReason);
        const std::vector<TToldEvent> focus = takeTold(QAccessible::Focus);
        const QString caption = bar->tabText(bar->currentIndex());
        SCOPED_TRACE(caption.toStdString());
        ASSERT_FALSE(focus.empty());
        // Qt tells of the row; the tab row then tells of its current tab.
        const TToldEvent& tab = focus.back();
        EXPECT_EQ(tab.Object, bar);
        EXPECT_EQ(tab.Child, bar->currentIndex());
        EXPECT_EQ(tab.Role, QAccessible::PageTab);
        EXPECT_EQ(tab.Name, caption);
    }
}

TEST_F(ReaderEvents, TabsThatComeAndGoAreToldOfAtTheirPlace) {
    TMainForm& form = openActive();
    TPageControl* pages = form.PageControl;
    ASSERT_FALSE(pages->isTabVisible(form.TabResults));
    takeTold(QAccessible::ObjectCreated);
    pages->setTabVisible(form.TabResults, true);
    const int place = pages->indexOf(form.TabResults);
    std::vector<TToldEvent> came;
    for (const TToldEvent& e : takeTold(QAccessible::ObjectCreated)) {
        if (e.Object == pages->tabBar())
            came.push_back(e);
    }
    ASSERT_EQ(came.size(), 1u);
    EXPECT_EQ(came[0].Child, place);
    EXPECT_EQ(came[0].Role, QAccessible::PageTab);
    EXPECT_EQ(came[0].Name, pages->tabText(place));

    pages->setTabVisible(form.TabResults, false);
    std::vector<TToldEvent> gone;
    for (const TToldEvent& e : takeTold(QAccessible::ObjectDestroyed)) {
        if (e.Object == pages->tabBar())
            gone.push_back(e);
    }
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].Child, place);
    // Setting a tab's visibility to what it is tells nothing.
    pages->setTabVisible(form.TabResults, false);
    pages->setTabVisible(form.TabInfo, true);
    for (const auto type : {QAccessible::ObjectCreated, QAccessible::ObjectDestroyed}) {
        for (const TToldEvent& e : takeTold(type))
            EXPECT_NE(e.Object, pages->tabBar()) << "event " << int(type);
    }
}

// --- The page renewal ------------------------------------------------------------------------

// The ids a reader knows the page's controls and the page by.
std::vector<QAccessible::Id> idsOf(QWidget* page) {
    QList<QWidget*> controls = page->findChildren<QWidget*>();
    controls.append(page);
    std::vector<QAccessible::Id> ids;
    for (QWidget* control : std::as_const(controls)) {
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control))
            ids.push_back(QAccessible::uniqueId(a));
    }
    return ids;
}

TEST_F(ReaderEvents, PageShownIsHandedOutAsNewObjects) {
    TMainForm& form = openActive();
    const std::vector<QAccessible::Id> searchBefore = idsOf(form.TabSearch);
    const std::vector<QAccessible::Id> infoBefore = idsOf(form.TabInfo);
    ASSERT_GT(searchBefore.size(), 10u);
    takeTold(QAccessible::ObjectDestroyed);
    form.PageControl->tabBar()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(form.PageControl->currentWidget(), form.TabSearch);

    // The reader is told the page went and came, and knows none of its old objects.
    std::vector<QObject*> order;
    for (const TToldEvent& e : told()) {
        if ((e.Type == QAccessible::ObjectDestroyed || e.Type == QAccessible::ObjectCreated) &&
            e.Object == form.TabSearch)
            order.push_back(e.Type == QAccessible::ObjectDestroyed ? nullptr : e.Object);
    }
    EXPECT_EQ(order, (std::vector<QObject*>{nullptr, form.TabSearch}));
    for (const QAccessible::Id id : searchBefore)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "id " << id;
    const std::vector<QAccessible::Id> searchAfter = idsOf(form.TabSearch);
    EXPECT_EQ(searchAfter.size(), searchBefore.size());
    for (const QAccessible::Id id : searchAfter) {
        EXPECT_EQ(std::count(searchBefore.cbegin(), searchBefore.cend(), id), 0)
            << "id " << id << " handed out again";
    }
    // The page left keeps its objects.
    EXPECT_EQ(idsOf(form.TabInfo), infoBefore);
}

} // namespace
