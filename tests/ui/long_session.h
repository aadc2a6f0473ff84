// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// The long seeded session on the real window: the fixture, its actions and its checks.

#include "tests/support/minimum_model.h"
#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace session {

inline constexpr std::uint64_t DefaultSeed = 0x5EED2024;
inline constexpr std::uint64_t DefaultActions = 2000;

// Unset means the default; anything but a whole number is a mistake worth stopping for.
std::optional<std::uint64_t> environmentNumber(const char* name, std::uint64_t fallback);
// 100 / rarity to a tenth, a half to the even tenth, in exact integer arithmetic.
QString expectedPercent(unsigned rarity);

// What one minimum field must hold: the value it was validated to when last left.
struct TMinimum {
    TLabeledEdit* Field;
    std::int32_t Low;
    std::int32_t High;
    std::int32_t Fallback;
    std::int32_t Value;
    bool Left = false;

    void leave() {
        Value = model::validatedMinimum(Field->text().toStdU16String(), Fallback, Low, High);
        Left = true;
    }
};

// Sees each exit from a minimum field before the field itself does, with the text left behind.
class TExitWatch : public QObject {
public:
    explicit TExitWatch(std::vector<TMinimum>& minimums) : m_minimums(minimums) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Neither a popup nor another window is an exit for another control.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                for (TMinimum& m : m_minimums) {
                    if (m.Field == watched)
                        m.leave();
                }
            }
        }
        return false;
    }

private:
    std::vector<TMinimum>& m_minimums;
};

struct TStart {
    TSearchCriteria Criteria;
    std::vector<TFoundHull> Hits;
};

class LongSession : public WindowTest {
protected:
    // The actions, chosen by page.
    enum class TAction {
        ComboKey,
        ComboPopup,
        ClickBox,
        ClearGroup,
        AnyButton,
        Start,
        ClickField,
        ClickLabel,
        TypeKeys,
        Paste,
        TabKey,
        ClickBlank,
        RowDoubleClick,
        HeaderDoubleClick,
        BlankDoubleClick,
        TableEnter,
        TableArrow,
        RowClick,
        TabBarClick,
        SetPage,
        RandomKey,
        Count,
    };

    void runSession(std::uint64_t seed, std::uint64_t actions);

    int below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    TAction pickAction();
    void perform(TAction action);

    // Actions.
    void comboKey();
    void comboPopup();
    void clickBox();
    void clearGroup();
    void anyButton();
    void clickStart();
    TLabeledEdit* clickField();
    void clickLabel();
    void typeKeys();
    void paste();
    void tabKey();
    void clickBlank();
    void rowDoubleClick();
    void headerDoubleClick();
    void blankDoubleClick();
    void tableEnter();
    void tableArrow();
    void rowClick();
    void tabBarClick();
    void setPage();
    void randomKey();

    // Helpers.
    QWidget* focus() const { return Form->focusWidget(); }
    bool focusByTab(QWidget* target);
    TLabeledEdit* focusedMinimum() const;
    TLabeledEdit* minimumToTypeInto(); // the focused minimum field, or one clicked into
    std::vector<QWidget*> visiblePages() const;
    void onStart();
    void scrollToRow(int k);
    QPoint rowPoint(int k);
    int currentRow() const { return Form->SearchResults->currentIndex().row() + 1; }
    void expectOpened(int k);

    // Checks after each action.
    void checkInvariants();
    void checkInfoPage();
    void checkResults();
    void checkBoxes();
    void checkMinimums();

    std::mt19937_64 m_random;
    std::string m_step; // what the current action did, for the failure message
    std::vector<TMinimum> m_minimums;
    std::vector<QCheckBox*> m_raceBoxes, m_typeBoxes, m_equipmentBoxes;
    QStringList m_raceCaptions, m_typeCaptions;
    std::optional<TStart> m_lastStart;
    // What each results row must show, one text a column.
    std::vector<std::array<QString, TResultsModel::ColumnCount>> m_expectedRows;
    int m_startsThisAction = 0;
    int m_emptyStartsThisAction = 0;
    std::array<int, static_cast<std::size_t>(TAction::Count)> m_performed{};
    int m_startsWithHits = 0;
    int m_startsWithout = 0;
    int m_rowsOpened = 0;
};

} // namespace session
