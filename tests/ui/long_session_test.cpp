// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// A long seeded session of user input on the real window, checking after every action that
// the window still tells the truth about the catalogue.
//
// Every run does 2,000 actions from a fixed seed. Replay a failure with what it prints:
//   HULLREF_SESSION_SEED=<seed> HULLREF_SESSION_ACTIONS=<n> ./session_tests
// The long run, by hand before a release, with a few seeds:
//   HULLREF_SESSION_ACTIONS=10000 HULLREF_SESSION_SEED=<seed> ./session_tests
#include "tests/ui/long_session.h"

namespace session {

// Unset means the default; anything but a whole number is a mistake worth stopping for.
std::optional<std::uint64_t> environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    // An empty variable counts as unset and gives the fallback.
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    // Base 0 lets the prefix choose the notation: 20 is twenty, 0x20 is thirty-two, and 020, with
    // its leading zero, is read as octal sixteen.
    const unsigned long long value = std::strtoull(text, &end, 0);
    // strtoull leaves end at the first character it could not use: the a of "12a", the first
    // letter of "abc". Both give nullopt.
    if (*end != '\0')
        return std::nullopt;
    return value;
}

// 100 / rarity to a tenth, a half to the even tenth, in exact integer arithmetic.
QString expectedPercent(unsigned rarity) {
    if (rarity == 0)
        return {};
    // Counts in tenths of a percent, so 100 / rarity becomes 1000 / rarity, with a remainder that
    // tells exactly how to round. Rarity 7 gives 142 and rest 6; twice 6 is above 7, so it goes up
    // to 143, shown as 14,3. Rarity 16 gives 62 and rest 8, an exact half, and 62 is even, so it
    // stays at 6,2.
    const unsigned whole = 1000 / rarity;
    const unsigned rest = 1000 % rarity;
    unsigned tenths = whole;
    if (2 * rest > rarity || (2 * rest == rarity && whole % 2 == 1))
        ++tenths;
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0)
        text += QLocale().decimalPoint() + QString::number(tenths % 10);
    return text;
}

void LongSession::runSession(std::uint64_t seed, std::uint64_t actions) {
    m_random.seed(seed);
    // The program's own language, whose decimal comma the percentage must show.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TMainForm& form = openShown();
    ASSERT_TRUE(Boxes.empty());

    m_raceBoxes = boxesOf(form, RaceBoxes);
    m_typeBoxes = boxesOf(form, TypeBoxes);
    m_equipmentBoxes = boxesOf(form, RequiredEquipmentBoxes);
    for (QCheckBox* box : m_raceBoxes)
        m_raceCaptions << box->text();
    for (QCheckBox* box : m_typeBoxes)
        m_typeCaptions << box->text();
    // The fields start with their designed texts, not yet validated.
    m_minimums = {{form.e1_Weapons, 1, 5, 1, 1}, {form.e1_Artf, 0, 4, 0, 0}};
    ASSERT_EQ(form.e1_Weapons->text(), QStringLiteral("1"));
    ASSERT_EQ(form.e1_Artf->text(), QStringLiteral("0"));
    TExitWatch watch(m_minimums);
    for (TMinimum& m : m_minimums)
        m.Field->installEventFilter(&watch);
    // After the window's own handler: the page then still holds what the search used.
    QObject::connect(form.StartSearchBtn, &QPushButton::clicked, &form, [this] { onStart(); });

    checkInvariants();
    ASSERT_FALSE(HasFailure()) << "the window is wrong as it opens";
    for (std::uint64_t i = 0; i < actions; ++i) {
        // These describe a single action: checkBoxes holds the number of message boxes against the
        // empty searches of the current action, so counts carried over from an earlier one would
        // make it fail.
        m_step.clear();
        m_startsThisAction = 0;
        m_emptyStartsThisAction = 0;
        // The count printed is i + 1 because the failing action must be part of the replay: a
        // failure at i = 41 needs 42 actions, numbered 0 to 41.
        SCOPED_TRACE(testing::Message() << "replay: HULLREF_SESSION_SEED=" << seed
                                        << " HULLREF_SESSION_ACTIONS=" << i + 1);
        const TAction action = pickAction();
        ++m_performed[static_cast<std::size_t>(action)];
        perform(action);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ADD_FAILURE() << "a popup stayed open";
            popup->close();
        }
        // An ASSERT inside a helper returns from that helper alone, so the loop has to ask
        // HasFailure itself. The first failure ends the session, which keeps follow-on errors out
        // of the report.
        if (!HasFailure())
            checkInvariants();
        if (HasFailure()) {
            ADD_FAILURE() << "the failing action, " << i << ": " << m_step;
            break;
        }
    }
    // The watch is a local object working on m_minimums, so the fields let go of it before it
    // leaves scope.
    for (TMinimum& m : m_minimums)
        m.Field->removeEventFilter(&watch);
    std::cout << "searches with hits " << m_startsWithHits << ", without " << m_startsWithout
              << "; rows opened " << m_rowsOpened << "\n";
    // A session that never reached a kind of input has not tested it.
    if (actions >= DefaultActions && !HasFailure()) {
        // Asked of runs of at least the default length, since a short replay can fairly miss a
        // kind. A new TAction that no table in pickAction offers shows up here.
        for (std::size_t a = 0; a < m_performed.size(); ++a)
            EXPECT_GT(m_performed[a], 0) << "action kind " << a << " never ran";
        EXPECT_GT(m_startsWithHits, 0);
        EXPECT_GT(m_startsWithout, 0);
    }
}

// Draws the next action by weight from the table of the page now shown, so clicks on the controls
// of another page are not offered. Changing tabs and random keys are in all four tables, which
// lets the session move on from any page.
LongSession::TAction LongSession::pickAction() {
    struct TWeighted {
        TAction Action;
        int Weight;
    };
    static const std::vector<TWeighted> info = {
        {TAction::ComboKey, 30}, {TAction::ComboPopup, 15}, {TAction::TabBarClick, 12},
        {TAction::SetPage, 4},   {TAction::RandomKey, 10},  {TAction::ClickBlank, 2}};
    static const std::vector<TWeighted> search = {
        {TAction::ClickBox, 22},  {TAction::ClearGroup, 3},  {TAction::AnyButton, 5},
        {TAction::Start, 12},     {TAction::ClickField, 6},  {TAction::ClickLabel, 4},
        {TAction::TypeKeys, 14},  {TAction::Paste, 10},      {TAction::TabKey, 6},
        {TAction::ClickBlank, 3}, {TAction::TabBarClick, 9}, {TAction::SetPage, 3},
        {TAction::RandomKey, 8}};
    static const std::vector<TWeighted> results = {
        {TAction::RowDoubleClick, 14},  {TAction::HeaderDoubleClick, 6},
        {TAction::BlankDoubleClick, 4}, {TAction::TableEnter, 8},
        {TAction::TableArrow, 8},       {TAction::RowClick, 6},
        {TAction::TabBarClick, 10},     {TAction::SetPage, 4},
        {TAction::RandomKey, 6}};
    static const std::vector<TWeighted> about = {
        {TAction::TabBarClick, 10}, {TAction::SetPage, 4}, {TAction::RandomKey, 3}};
    const QWidget* page = Form->PageControl->currentWidget();
    const std::vector<TWeighted>& table = page == Form->TabInfo      ? info
                                          : page == Form->TabSearch  ? search
                                          : page == Form->TabResults ? results
                                                                     : about;
    int total = 0;
    for (const TWeighted& w : table)
        total += w.Weight;
    // The roll runs from 0 to total - 1, and each weight is taken off until the roll falls inside
    // one. On the info page a roll of 50 passes ComboKey (20 left) and ComboPopup (5 left) and
    // lands in the 12 of TabBarClick.
    int roll = below(total);
    for (const TWeighted& w : table) {
        if (roll < w.Weight)
            return w.Action;
        roll -= w.Weight;
    }
    return table.back().Action;
}

void LongSession::perform(TAction action) {
    // Without a default label a compiler can warn of an enumerator that has no case. A new action
    // needs its case here and a weight in pickAction.
    switch (action) {
    case TAction::ComboKey:
        return comboKey();
    case TAction::ComboPopup:
        return comboPopup();
    case TAction::ClickBox:
        return clickBox();
    case TAction::ClearGroup:
        return clearGroup();
    case TAction::AnyButton:
        return anyButton();
    case TAction::Start:
        return clickStart();
    case TAction::ClickField:
        clickField();
        return;
    case TAction::ClickLabel:
        return clickLabel();
    case TAction::TypeKeys:
        return typeKeys();
    case TAction::Paste:
        return paste();
    case TAction::TabKey:
        return tabKey();
    case TAction::ClickBlank:
        return clickBlank();
    case TAction::RowDoubleClick:
        return rowDoubleClick();
    case TAction::HeaderDoubleClick:
        return headerDoubleClick();
    case TAction::BlankDoubleClick:
        return blankDoubleClick();
    case TAction::TableEnter:
        return tableEnter();
    case TAction::TableArrow:
        return tableArrow();
    case TAction::RowClick:
        return rowClick();
    case TAction::TabBarClick:
        return tabBarClick();
    case TAction::SetPage:
        return setPage();
    case TAction::RandomKey:
        return randomKey();
    case TAction::Count:
        break;
    }
}

// --- Checks
// ---------------------------------------------------------------------------------------

void LongSession::checkInvariants() {
    // A fatal failure in one check returns from that check alone, so the others still run and
    // report in the same pass.
    checkInfoPage();
    checkBoxes();
    checkResults();
    checkMinimums();
}

// Works out from the catalogue what the page must show for the chosen race, type and series,
// whichever page is in front.
void LongSession::checkInfoPage() {
    TMainForm& f = *Form;
    const int race = f.e_Race->currentIndex();
    const int type = f.e_Type->currentIndex();
    ASSERT_TRUE(race >= 0 && race < RaceCount) << race;
    ASSERT_TRUE(type >= 0 && type < ShipTypeCount) << type;

    TStringList names;
    Catalogue.FillSeriesList(race, type, names);
    QStringList expectedItems;
    for (const std::string_view name : names)
        expectedItems << fromCatalogueText(name);
    QStringList items;
    for (int i = 0; i < f.e_Mod->count(); ++i)
        items << f.e_Mod->itemText(i);
    ASSERT_EQ(items, expectedItems) << "series list of race " << race << ", type " << type;

    // The combo lists just the series that fit this race and type, so its row is not the
    // catalogue's index; the name is looked up instead.
    const int series = Catalogue.indexOfSeriesName(toCatalogueText(f.e_Mod->currentText()));
    TEffectiveHull hull{};
    ASSERT_TRUE(Catalogue.ComputeEffectiveHull(race, type, series, hull))
        << "the shown series \"" << f.e_Mod->currentText().toStdString() << "\" applies to race "
        << race << ", type " << type;
    EXPECT_EQ(f.DescrText->text(),
              fromCatalogueText(Catalogue.SeriesDescriptions.at(static_cast<std::size_t>(series))));
    EXPECT_EQ(f.eWeapons->text(), QString::number(hull.Weapons));
    EXPECT_EQ(f.eArtf->text(), QString::number(hull.Artifacts));
    EXPECT_EQ(f.eCapacity->text(), QString::number(hull.Capacity));
    EXPECT_EQ(f.ePrice->text(), QString::number(hull.Price));
    EXPECT_EQ(f.eTime->text(), QString::number(hull.Time));
    EXPECT_EQ(f.eProbability->text(),
              hull.Rarity == 1 ? QStringLiteral("1") : QStringLiteral("1/%1").arg(hull.Rarity));
    EXPECT_EQ(f.ePercent->text(), expectedPercent(hull.Rarity)) << "rarity " << hull.Rarity;
    // The values are signed and a box is ticked for those above zero, so zero and negative both
    // mean unticked. int{value} makes a failure print a number where the 8-bit type would print a
    // character.
    const std::pair<QCheckBox*, std::int8_t> equipment[] = {
        {f.cbRadar, hull.Radar},     {f.cbScanner, hull.Scanner}, {f.cbDroid, hull.Droid},
        {f.cbTractor, hull.Tractor}, {f.cbShield, hull.Shield},   {f.cbAfterburn, hull.Afterburn}};
    for (const auto& [box, value] : equipment)
        EXPECT_EQ(box->isChecked(), value > 0) << box->text().toStdString() << " " << int{value};
    EXPECT_TRUE(samePixels(f.Image1->pixmap(),
                           f.ImageList1[static_cast<std::size_t>(race * ShipTypeCount + type)]))
        << "picture of race " << race << ", type " << type;
}

void LongSession::checkBoxes() {
    // Each search without hits in this action owes exactly one NoHitBox, and any other box is an
    // error.
    const int expected = m_emptyStartsThisAction;
    ASSERT_EQ(static_cast<int>(Boxes.size()), expected) << "message boxes";
    for (const desktop::TMessageBox& box : Boxes)
        EXPECT_EQ(box, NoHitBox);
    Boxes.clear();
    if (m_startsThisAction > 0 && m_lastStart->Hits.empty()) {
        EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabSearch);
    }
}

void LongSession::checkResults() {
    TMainForm& f = *Form;
    const bool shown = f.PageControl->isTabVisible(f.TabResults);
    const bool expectShown = m_lastStart && !m_lastStart->Hits.empty();
    ASSERT_EQ(shown, expectShown) << "the results tab shows after a search with hits only";
    if (!shown)
        return;
    ASSERT_EQ(f.SearchResults->model(), f.SearchResultsModel);
    const std::vector<TFoundHull>& hits = m_lastStart->Hits;
    ASSERT_EQ(SearchHits.size(), hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const TSearchHit& a = SearchHits[i];
        const TSearchHit& b = hits[i].Hit;
        ASSERT_TRUE(a.RaceIndex == b.RaceIndex && a.TypeIndex == b.TypeIndex &&
                    a.SeriesIndex == b.SeriesIndex)
            << "SearchHits[" << i << "]";
    }
    // The cells only while the table is on screen: it is a view of the same hits.
    if (f.PageControl->currentWidget() != f.TabResults)
        return;
    ASSERT_EQ(f.SearchResultsModel->rowCount(), static_cast<int>(hits.size()));
    for (int k = 1; k <= static_cast<int>(hits.size()); ++k) {
        const auto& expected = m_expectedRows[static_cast<std::size_t>(k - 1)];
        for (int c = 0; c < TResultsModel::ColumnCount; ++c) {
            ASSERT_EQ(f.SearchResultsModel->cellText(k, c), expected[c])
                << "row " << k << ", column " << c;
        }
    }
    const int k = 1 + below(static_cast<int>(hits.size()));
    const int c = below(TResultsModel::ColumnCount);
    EXPECT_EQ(f.SearchResultsModel->index(k - 1, c).data().toString(),
              m_expectedRows[static_cast<std::size_t>(k - 1)][c])
        << "the table shows row " << k << ", column " << c;
}

void LongSession::checkMinimums() {
    for (const TMinimum& m : m_minimums) {
        // A field with the focus may hold half-typed text, and one never left still has its
        // unvalidated starting text, so neither has to be in range yet.
        if (!m.Left || focus() == m.Field)
            continue;
        const char* name = m.Field == Form->e1_Weapons ? "weapons" : "artifacts";
        // Two separate rules: the expected value lies in the field's range, and the text is that
        // value written plainly, so 05 has to read 5 after the exit.
        EXPECT_TRUE(m.Value >= m.Low && m.Value <= m.High) << name;
        EXPECT_EQ(m.Field->text(), QString::number(m.Value)) << name << " field once left";
    }
}

} // namespace session

namespace {

using namespace session;

TEST_F(LongSession, RandomInputKeepsTheWindowTruthful) {
    const auto seed = environmentNumber("HULLREF_SESSION_SEED", DefaultSeed);
    const auto actions = environmentNumber("HULLREF_SESSION_ACTIONS", DefaultActions);
    ASSERT_TRUE(seed.has_value()) << "HULLREF_SESSION_SEED is no number";
    ASSERT_TRUE(actions.has_value()) << "HULLREF_SESSION_ACTIONS is no number";
    std::cout << "session seed " << *seed << ", " << *actions << " actions\n";
    runSession(*seed, *actions);
}

} // namespace
