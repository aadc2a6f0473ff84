// A long seeded session of user input on the real window, checking after every action that
// the window still tells the truth about the catalogue.
//
// Every run does 2,000 actions from a fixed seed. Replay a failure with what it prints:
//   HULLREF_SESSION_SEED=<seed> HULLREF_SESSION_ACTIONS=<n> ./session_tests
// The long run, by hand before a release, with a few seeds:
//   HULLREF_SESSION_ACTIONS=10000 HULLREF_SESSION_SEED=<seed> ./session_tests
#include "window_fixture.h"

#include "results_model.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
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

// Failures show texts, not their bytes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr std::uint64_t DefaultSeed = 0x5EED2024;
constexpr std::uint64_t DefaultActions = 2000;

// Unset means the default; anything but a whole number is a mistake worth stopping for.
std::optional<std::uint64_t> environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (*end != '\0')
        return std::nullopt;
    return value;
}

// The conversion the minimum fields promise, written out apart from the window's own.
std::optional<std::int32_t> convertMinimum(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > std::int64_t{INT32_MAX} + (negative ? 1 : 0))
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// 100 / rarity to a tenth, a half to the even tenth, in exact integer arithmetic.
QString expectedPercent(unsigned rarity) {
    if (rarity == 0)
        return {};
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

// What one minimum field must hold: the value it was validated to when last left.
struct TMinimum {
    TLabeledEdit* Field;
    std::int32_t Low;
    std::int32_t High;
    std::int32_t Fallback;
    std::int32_t Value;
    bool Left = false;

    void leave() {
        Value = std::clamp(convertMinimum(Field->text()).value_or(Fallback), Low, High);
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
    std::vector<QStringList> m_expectedRows;
    int m_startsThisAction = 0;
    int m_emptyStartsThisAction = 0;
    std::array<int, static_cast<std::size_t>(TAction::Count)> m_performed{};
    int m_startsWithHits = 0;
    int m_startsWithout = 0;
    int m_rowsOpened = 0;
};

void LongSession::runSession(std::uint64_t seed, std::uint64_t actions) {
    m_random.seed(seed);
    // The program's own language, whose decimal comma the percentage must show.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TMainForm& form = openShown();
    ASSERT_TRUE(Boxes.empty());

    m_raceBoxes = {form.cbMalok, form.cbPeleng, form.cbHuman, form.cbFayan, form.cbGhaal};
    m_typeBoxes = {form.cbRanger,    form.cbMilitary, form.cbPirate,
                   form.cbTransport, form.cbLiner,    form.cbDipl};
    m_equipmentBoxes = {form.cb1Radar,   form.cb1Scanner, form.cb1Droid,
                        form.cb1Tractor, form.cb1Shield,  form.cb1Afterburn};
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
        m_step.clear();
        m_startsThisAction = 0;
        m_emptyStartsThisAction = 0;
        SCOPED_TRACE(testing::Message() << "replay: HULLREF_SESSION_SEED=" << seed
                                        << " HULLREF_SESSION_ACTIONS=" << i + 1);
        const TAction action = pickAction();
        ++m_performed[static_cast<std::size_t>(action)];
        perform(action);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ADD_FAILURE() << "a popup stayed open";
            popup->close();
        }
        if (!HasFailure())
            checkInvariants();
        if (HasFailure()) {
            ADD_FAILURE() << "the failing action, " << i << ": " << m_step;
            break;
        }
    }
    for (TMinimum& m : m_minimums)
        m.Field->removeEventFilter(&watch);
    std::cout << "searches with hits " << m_startsWithHits << ", without " << m_startsWithout
              << "; rows opened " << m_rowsOpened << "\n";
    // A session that never reached a kind of input has not tested it.
    if (actions >= DefaultActions && !HasFailure()) {
        for (std::size_t a = 0; a < m_performed.size(); ++a)
            EXPECT_GT(m_performed[a], 0) << "action kind " << a << " never ran";
        EXPECT_GT(m_startsWithHits, 0);
        EXPECT_GT(m_startsWithout, 0);
    }
}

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
    int roll = below(total);
    for (const TWeighted& w : table) {
        if (roll < w.Weight)
            return w.Action;
        roll -= w.Weight;
    }
    return table.back().Action;
}

void LongSession::perform(TAction action) {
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

// --- Helpers ------------------------------------------------------------------------------------

bool LongSession::focusByTab(QWidget* target) {
    for (int i = 0; i < 60 && focus() != target; ++i) {
        QWidget* from = focus() ? focus() : Form.get();
        QTest::keyClick(from, Qt::Key_Tab);
    }
    return focus() == target;
}

TLabeledEdit* LongSession::focusedMinimum() const {
    for (const TMinimum& m : m_minimums) {
        if (focus() == m.Field)
            return m.Field;
    }
    return nullptr;
}

std::vector<QWidget*> LongSession::visiblePages() const {
    std::vector<QWidget*> pages;
    for (int i = 0; i < Form->PageControl->count(); ++i) {
        if (Form->PageControl->isTabVisible(i))
            pages.push_back(Form->PageControl->widget(i));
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
        m_expectedRows.push_back({QString::number(k + 1), m_raceCaptions[hit.RaceIndex],
                                  m_typeCaptions[hit.TypeIndex],
                                  fromCatalogueText(Catalogue.SeriesNames.at(hit.SeriesIndex)),
                                  QString::number(hull.Weapons), QString::number(hull.Artifacts)});
    }
    m_step += " [Start: " + std::to_string(start.Hits.size()) + " hits]";
    m_lastStart = std::move(start);
}

void LongSession::scrollToRow(int k) {
    Form->SearchResults->scrollTo(Form->SearchResultsModel->index(k - 1, 0));
}

QPoint LongSession::rowPoint(int k) {
    const QModelIndex index = Form->SearchResultsModel->index(k - 1, below(6));
    return Form->SearchResults->visualRect(index).center();
}

void LongSession::expectOpened(int k) {
    ASSERT_GE(k, 1);
    ASSERT_LE(static_cast<std::size_t>(k), m_expectedRows.size());
    const TSearchHit hit = m_lastStart->Hits[static_cast<std::size_t>(k - 1)].Hit;
    const QStringList& row = m_expectedRows[static_cast<std::size_t>(k - 1)];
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
    const TKey keys[] = {{Qt::Key_Down, "Down", std::min(before + 1, last)},
                         {Qt::Key_Up, "Up", std::max(before - 1, 0)},
                         {Qt::Key_Home, "Home", 0},
                         {Qt::Key_End, "End", last},
                         {Qt::Key_PageDown, "PageDown", -2},
                         {Qt::Key_PageUp, "PageUp", -2}};
    const TKey& key = keys[below(6)];
    m_step += std::string(" ") + key.Name + " from " + std::to_string(before);
    QTest::keyClick(combo, key.Key);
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
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible()) << "F4 opens the list";
    const int pick = below(combo->count());
    m_step += " item " + std::to_string(pick);
    view->scrollTo(view->model()->index(pick, 0));
    const QPoint at = view->visualRect(view->model()->index(pick, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(view->isVisible()) << "the pick closes the list";
    EXPECT_EQ(combo->currentIndex(), pick);
}

// --- Actions on the search page ------------------------------------------------------------------

void LongSession::clickBox() {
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

void LongSession::clearGroup() {
    const int which = below(3);
    const std::vector<QCheckBox*>& group = which == 0   ? m_raceBoxes
                                           : which == 1 ? m_typeBoxes
                                                        : m_equipmentBoxes;
    m_step = "untick every box of group " + std::to_string(which);
    for (QCheckBox* box : group) {
        if (box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    }
}

void LongSession::anyButton() {
    const bool races = below(2) == 0;
    QPushButton* button = races ? Form->AnyRaceBtn : Form->AnyTypeBtn;
    m_step = races ? "click AnyRace" : "click AnyType";
    const auto ticks = [](const std::vector<QCheckBox*>& boxes) {
        std::vector<bool> t;
        for (QCheckBox* b : boxes)
            t.push_back(b->isChecked());
        return t;
    };
    const std::vector<bool> others = ticks(races ? m_typeBoxes : m_raceBoxes);
    const std::vector<bool> equipment = ticks(m_equipmentBoxes);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(ticks(races ? m_raceBoxes : m_typeBoxes),
              std::vector<bool>((races ? m_raceBoxes : m_typeBoxes).size(), true));
    EXPECT_EQ(ticks(races ? m_typeBoxes : m_raceBoxes), others);
    EXPECT_EQ(ticks(m_equipmentBoxes), equipment);
}

void LongSession::clickStart() {
    m_step = "click Start";
    QTest::mouseClick(Form->StartSearchBtn, Qt::LeftButton);
    ASSERT_EQ(m_startsThisAction, 1) << "the click runs the search once";
    if (!m_lastStart->Hits.empty()) {
        EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabResults);
        EXPECT_EQ(currentRow(), 1) << "row 1 is current after a search";
    }
}

TLabeledEdit* LongSession::clickField() {
    TLabeledEdit* field = m_minimums[static_cast<std::size_t>(below(2))].Field;
    m_step += "click field " + std::string(field == Form->e1_Weapons ? "weapons" : "artifacts");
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
    EXPECT_EQ(field->selectedText(), field->text());
}

void LongSession::typeKeys() {
    TLabeledEdit* field = focusedMinimum();
    if (!field) {
        field = clickField();
        m_step += ", then ";
    }
    if (!field)
        return;
    m_step += "type";
    const int count = 1 + below(6);
    for (int i = 0; i < count; ++i) {
        const QString before = field->text();
        QString expected = before;
        const int roll = below(20);
        if (roll < 8) {
            const char digit = static_cast<char>('0' + below(10));
            m_step += std::string(" '") + digit + "'";
            const int from =
                field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            const int length = field->hasSelectedText() ? field->selectedText().size() : 0;
            expected.replace(from, length, QChar(u'0' + (digit - '0')));
            QTest::keyClick(field, digit);
        } else if (roll < 11) {
            m_step += " Backspace";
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
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        } else if (roll < 16) {
            const bool enter = below(2) == 0;
            m_step += enter ? " Enter" : " Ctrl+V";
            if (enter)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = moves[below(4)];
            const bool select = below(2) == 0;
            m_step += select ? " Shift+move" : " move";
            QTest::keyClick(field, key, select ? Qt::ShiftModifier : Qt::NoModifier);
        }
        ASSERT_EQ(focus(), field) << "typing keeps the focus";
        EXPECT_EQ(field->text(), expected) << "typed into \"" << before.toStdString() << "\"";
    }
}

void LongSession::paste() {
    TLabeledEdit* field = focusedMinimum();
    if (!field) {
        field = clickField();
        m_step += ", then ";
    }
    if (!field)
        return;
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
    if (below(4) == 0)
        text += texts[below(static_cast<int>(texts.size()))];
    const QString before = field->text();
    if (below(2) == 0) {
        m_step += "paste over all: \"" + text.toStdString() + "\"";
        field->setText(text);
        EXPECT_EQ(field->text(), text);
    } else {
        m_step += "paste at cursor: \"" + text.toStdString() + "\"";
        QString expected = before;
        if (field->hasSelectedText())
            expected.replace(field->selectionStart(), field->selectedText().size(), text);
        else
            expected.insert(field->cursorPosition(), text);
        field->insert(text);
        EXPECT_EQ(field->text(), expected);
    }
}

void LongSession::tabKey() {
    const bool back = below(3) == 0;
    QWidget* from = focus() ? focus() : Form.get();
    m_step = std::string(back ? "Shift+Tab" : "Tab") + " from " + from->metaObject()->className() +
             " " + from->objectName().toStdString();
    QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab);
}

void LongSession::clickBlank() {
    QWidget* page = Form->PageControl->currentWidget();
    QWidget* before = focus();
    // Within a group box, away from its controls: nothing there takes the focus.
    QGroupBox* box = page == Form->TabInfo ? Form->GroupBox1 : Form->Eq1Box;
    const QPoint at = page == Form->TabInfo ? QPoint(88, 100) : QPoint(144, 112);
    m_step = "click blank of " + box->title().toStdString();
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
    const QPoint at = rowPoint(k);
    QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(currentRow(), k);
    QTest::mouseDClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, at);
    expectOpened(k);
}

void LongSession::headerDoubleClick() {
    const int k = currentRow();
    m_step = "double-click header with row " + std::to_string(k) + " current";
    QWidget* header = Form->SearchResults->horizontalHeader()->viewport();
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(2 + below(380), 9));
    expectOpened(k);
}

void LongSession::blankDoubleClick() {
    QWidget* cells = Form->SearchResults->viewport();
    const int rows = static_cast<int>(m_expectedRows.size());
    const QRect last =
        Form->SearchResults->visualRect(Form->SearchResultsModel->index(rows - 1, 0));
    if (last.bottom() + 4 >= cells->height())
        return headerDoubleClick(); // the rows fill the table: no blank area to hit
    const int k = currentRow();
    m_step = "double-click below the rows with row " + std::to_string(k) + " current";
    const QPoint at(2 + below(300), last.bottom() + 2 + below(cells->height() - last.bottom() - 3));
    ASSERT_FALSE(Form->SearchResults->indexAt(at).isValid());
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
    expectOpened(k);
}

void LongSession::tableEnter() {
    if (focus() != Form->SearchResults) {
        const int k = 1 + below(static_cast<int>(m_expectedRows.size()));
        m_step = "click row " + std::to_string(k) + ", then ";
        scrollToRow(k);
        QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, rowPoint(k));
        ASSERT_EQ(focus(), Form->SearchResults);
    }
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
    m_step += "key " + std::to_string(key) + " on the table";
    QTest::keyClick(Form->SearchResults, key, below(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_GE(currentRow(), 1);
    EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabResults);
}

void LongSession::rowClick() {
    const int k = 1 + below(static_cast<int>(m_expectedRows.size()));
    m_step = "click row " + std::to_string(k);
    scrollToRow(k);
    QTest::mouseClick(Form->SearchResults->viewport(), Qt::LeftButton, {}, rowPoint(k));
    EXPECT_EQ(currentRow(), k);
    EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabResults);
}

// --- Actions anywhere
// -----------------------------------------------------------------------------

void LongSession::tabBarClick() {
    const std::vector<QWidget*> pages = visiblePages();
    QWidget* page = pages[static_cast<std::size_t>(below(static_cast<int>(pages.size())))];
    const int index = Form->PageControl->indexOf(page);
    m_step = "click tab " + Form->PageControl->tabText(index).toStdString();
    QTabBar* bar = Form->PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    EXPECT_EQ(Form->PageControl->currentWidget(), page);
}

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
    TKey key = keys[below(static_cast<int>(std::size(keys)))];
    // Space on a list opens it, a pick through its popup being an action of its own; letters
    // search lists and tables by what was typed within a moment, which no replay repeats.
    if ((key.Text || key.Key == Qt::Key_Space) &&
        (qobject_cast<QComboBox*>(to) || qobject_cast<QAbstractItemView*>(to)))
        key = {Qt::Key_Down, 0};
    m_step = "key " + std::to_string(key.Key) + " to " + to->metaObject()->className() + " " +
             to->objectName().toStdString();
    if (key.Text)
        QTest::keyClick(to, key.Text);
    else
        QTest::keyClick(to, key.Key);
}

// --- Checks
// ---------------------------------------------------------------------------------------

void LongSession::checkInvariants() {
    checkInfoPage();
    checkBoxes();
    checkResults();
    checkMinimums();
}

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

    const int series = Catalogue.IndexOfSeriesName(toCatalogueText(f.e_Mod->currentText()));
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
    const int expected = m_emptyStartsThisAction;
    ASSERT_EQ(static_cast<int>(Boxes.size()), expected) << "message boxes";
    for (const desktop::TMessageBox& box : Boxes) {
        EXPECT_EQ(box.Icon, QMessageBox::Information);
        EXPECT_EQ(box.Caption, QStringLiteral("Information"));
        EXPECT_EQ(box.Text, QStringLiteral("Таких не бывает! ;-)"));
    }
    Boxes.clear();
    if (m_startsThisAction > 0 && m_lastStart->Hits.empty()) {
        EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabSearch);
    }
}

void LongSession::checkResults() {
    TMainForm& f = *Form;
    const bool shown = f.PageControl->isTabVisible(f.PageControl->indexOf(f.TabResults));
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
        const QStringList& expected = m_expectedRows[static_cast<std::size_t>(k - 1)];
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
        if (!m.Left || focus() == m.Field)
            continue;
        const char* name = m.Field == Form->e1_Weapons ? "weapons" : "artifacts";
        EXPECT_TRUE(m.Value >= m.Low && m.Value <= m.High) << name;
        EXPECT_EQ(m.Field->text(), QString::number(m.Value)) << name << " field once left";
    }
}

TEST_F(LongSession, RandomInputKeepsTheWindowTruthful) {
    const auto seed = environmentNumber("HULLREF_SESSION_SEED", DefaultSeed);
    const auto actions = environmentNumber("HULLREF_SESSION_ACTIONS", DefaultActions);
    ASSERT_TRUE(seed.has_value()) << "HULLREF_SESSION_SEED is no number";
    ASSERT_TRUE(actions.has_value()) << "HULLREF_SESSION_ACTIONS is no number";
    std::cout << "session seed " << *seed << ", " << *actions << " actions\n";
    runSession(*seed, *actions);
}

} // namespace
