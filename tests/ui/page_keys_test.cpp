// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The keys that switch pages, pressed as a player presses them (through the window): each goes
// round every page shown in its direction, from wherever the focus is, and leaves the controls
// it passes as they were.
#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"

#include <QComboBox>
#include <QTabBar>
#include <algorithm>
#include <string>

namespace {

using TPage = QWidget* TMainForm::*;

struct TPageKey {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Step;      // +1 to the next page, -1 to the previous one
    bool OnTabRow; // a key of the tab row alone, which stops at its ends as the platform's does
};

const TPageKey SwitchKeys[] = {
    {"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, 1, false},
    {"CtrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, 1, false},
    // X11 reports Shift+Tab as Backtab; other platforms may keep it Tab.
    {"CtrlShiftTab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1, false},
    {"CtrlShiftTabAsTab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1, false},
    {"CtrlPageUp", Qt::Key_PageUp, Qt::ControlModifier, -1, false},
    {"Right", Qt::Key_Right, Qt::NoModifier, 1, true},
    {"Left", Qt::Key_Left, Qt::NoModifier, -1, true},
};

// Where the focus is when the first key comes.
struct TStart {
    const char* Name;
    TPage Page;
    QWidget* (*Control)(const TMainForm&); // null: the tab row
    bool NeedsHits;
};

const TStart Starts[] = {
    {"TabRowOnInformation", &TMainForm::TabInfo, nullptr, false},
    {"TabRowOnSearch", &TMainForm::TabSearch, nullptr, false},
    {"TabRowOnResults", &TMainForm::TabResults, nullptr, true},
    {"TabRowOnAbout", &TMainForm::TabAbout, nullptr, false},
    {"DropDown", &TMainForm::TabInfo, [](const TMainForm& f) -> QWidget* { return f.e_Mod; },
     false},
    {"ReadOnlyField", &TMainForm::TabInfo,
     [](const TMainForm& f) -> QWidget* { return f.eCapacity; }, false},
    {"EditField", &TMainForm::TabSearch, [](const TMainForm& f) -> QWidget* { return f.e1_Artf; },
     false},
    {"ResultsTable", &TMainForm::TabResults,
     [](const TMainForm& f) -> QWidget* { return f.SearchResults; }, true},
    {"Link", &TMainForm::TabAbout, [](const TMainForm& f) -> QWidget* { return f.Label6; }, false},
};

struct TCase {
    TPageKey Key;
    TStart Start;
    bool WithHits; // a search has shown the results page
};

void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.Key.Name << " from " << c.Start.Name << (c.WithHits ? " with hits" : "");
}

std::vector<TCase> cases() {
    std::vector<TCase> all;
    for (const TPageKey& key : SwitchKeys) {
        for (const TStart& start : Starts) {
            if (key.OnTabRow && start.Control)
                continue;
            for (const bool hits : {false, true}) {
                if (hits || !start.NeedsHits)
                    all.push_back({key, start, hits});
            }
        }
    }
    return all;
}

// What the controls hold, which no page key may change.
QString contents(const TMainForm& f) {
    return QStringList{f.e_Race->currentText(),
                       f.e_Type->currentText(),
                       f.e_Mod->currentText(),
                       f.e1_Weapons->text(),
                       f.e1_Artf->text(),
                       QString::number(f.SearchResults->currentIndex().row()),
                       QString::number(f.SearchResults->currentIndex().column())}
        .join(QLatin1Char('|'));
}

QString nameOf(const QWidget* w) {
    if (!w)
        return QStringLiteral("no focus");
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
           QLatin1Char(' ') + w->accessibleName();
}

class PageKeys : public WindowTest, public testing::WithParamInterface<TCase> {};

TEST_P(PageKeys, GoRoundEveryPageShown) {
    const TCase& c = GetParam();
    TMainForm& form = openShown();
    if (c.WithHits) {
        form.StartSearchBtnClick(form.StartSearchBtn);
        ASSERT_TRUE(form.PageControl->isTabVisible(form.TabResults));
        // Away from where a search leaves them: a row past the first, a minimum typed.
        form.SearchResults->setCurrentIndex(form.SearchResultsModel->index(2, 1));
    }
    form.e_Mod->setCurrentIndex(1);
    form.e1_Artf->setText(QStringLiteral("2"));
    form.setActivePage(form.*c.Start.Page);
    QWidget* start = c.Start.Control ? c.Start.Control(form) : form.PageControl->tabBar();
    start->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), start);
    const QString held = contents(form);

    const int pages = form.PageControl->count();
    ASSERT_EQ(pages, c.WithHits ? 4 : 3);
    const int first = form.PageControl->indexOf(form.*c.Start.Page);
    for (int press = 1; press <= pages; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        QTest::keyClick(form.windowHandle(), c.Key.Key, c.Key.Modifiers);
        const int moved = first + press * c.Key.Step;
        const int expected =
            c.Key.OnTabRow ? std::clamp(moved, 0, pages - 1) : (moved % pages + pages) % pages;
        ASSERT_EQ(form.PageControl->currentIndex(), expected)
            << form.PageControl->tabText(form.PageControl->currentIndex()).toStdString();
        QWidget* focus = c.Start.Control ? firstControlOf(form.PageControl->currentWidget())
                                         : form.PageControl->tabBar();
        EXPECT_EQ(QApplication::focusWidget(), focus)
            << nameOf(QApplication::focusWidget()).toStdString() << ", expected "
            << nameOf(focus).toStdString();
        EXPECT_EQ(contents(form), held);
    }
    EXPECT_TRUE(Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, PageKeys, testing::ValuesIn(cases()), [](const auto& info) {
    const TCase& c = info.param;
    return std::string(c.Key.Name) + "From" + c.Start.Name + (c.WithHits ? "WithHits" : "");
});

} // namespace

// A page key pressed while a drop-down's list is open, where the key goes to the list's own
// window: the list closes and the focus goes to the first control of the page shown, as from the
// closed drop-down, not back to whatever held it on that page before.
TEST_F(PageKeys, FromAnOpenListFocusTheFirstControlOfThePageShown) {
    const struct {
        const char* List;
        QComboBox* TMainForm::*Control;
    } lists[] = {
        {"race", &TMainForm::e_Race}, {"type", &TMainForm::e_Type}, {"series", &TMainForm::e_Mod}};
    for (const auto& list : lists) {
        for (const TPageKey& key : SwitchKeys) {
            if (key.OnTabRow)
                continue;
            SCOPED_TRACE(std::string(list.List) + ", " + key.Name);
            TMainForm& form = openShown();
            // Each page away from its first control, so that a focus put back shows.
            form.setActivePage(form.TabSearch);
            form.e1_Artf->setFocus(Qt::TabFocusReason);
            form.setActivePage(form.TabAbout);
            form.Label6->setFocus(Qt::TabFocusReason);
            form.setActivePage(form.TabInfo);
            QComboBox* box = form.*list.Control;
            box->setFocus(Qt::TabFocusReason);
            box->showPopup();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup->windowHandle(), key.Key, key.Modifiers);
            QWidget* shown = key.Step > 0 ? form.TabSearch : form.TabAbout;
            ASSERT_EQ(form.PageControl->currentWidget(), shown);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), firstControlOf(shown))
                << nameOf(QApplication::focusWidget()).toStdString();
        }
    }
}
