// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The search page: minimum requirements, and the search that fills the results page.
#include "catalogue/hull_search.h"
#include "ui/application.h"
#include "ui/captions.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/main_form.h"
#include "ui/number_text.h"
#include "ui/pictures.h"
#include "ui/results_model.h"
#include "ui/search_layout.h"
#include "ui/window_texts.h"

#include <QGroupBox>
#include <QIcon>
#include <QPushButton>

namespace {

using namespace searchlayout;

void place(QWidget* control, const TPlace& at) {
    control->setGeometry(at.Left, at.Top, at.Width, at.Height);
}

TCheckBox* tickedBox(const QString& caption, QWidget* parent, int row, int width, int tag) {
    auto* box = new TCheckBox(caption, parent);
    box->setGeometry(BoxLeft, rowTop(row), width, BoxHeight);
    box->setChecked(true);
    box->Tag = tag;
    return box;
}

TCheckBox* equipmentBox(const QString& caption, QWidget* parent, int row, const QString& hint) {
    auto* box = new TCheckBox(caption, parent);
    box->setGeometry(BoxLeft, rowTop(row), 130, BoxHeight);
    box->setChecked(true);
    box->setToolTip(hint);
    return box;
}

TLabeledEdit* minimumField(const QString& caption, QWidget* parent, int top, const QString& text) {
    auto* field = new TLabeledEdit(caption, parent);
    field->setGeometry(220, top, 29, 21);
    field->setText(text);
    return field;
}

QIcon tickIcon() {
    // The @2x sources serve screens of double density.
    return iconFromFiles(
        {{QStringLiteral(":/tick/tick.png"), QSize(18, 18)},
         {QStringLiteral(":/tick/tick@2x.png"), QSize(36, 36)},
         {QStringLiteral(":/tick/tick_disabled.png"), QSize(18, 18), QIcon::Disabled},
         {QStringLiteral(":/tick/tick_disabled@2x.png"), QSize(36, 36), QIcon::Disabled}});
}

// The indices, from their tags, of the ticked boxes of a group, in the order of its children.
std::vector<int> tickedTags(const QGroupBox* group) {
    std::vector<int> tags;
    for (QObject* child : group->children()) {
        // The cast gives null for children of other classes, such as the button that shares the
        // group, and so skips them.
        const auto* box = qobject_cast<TCheckBox*>(child);
        if (box && box->isChecked())
            tags.push_back(box->Tag);
    }
    return tags;
}

QString captionOfTag(const QGroupBox* group, int tag) {
    for (QObject* child : group->children()) {
        const auto* box = qobject_cast<TCheckBox*>(child);
        if (box && box->Tag == tag)
            return box->text();
    }
    // An empty string when no box bears the tag.
    return {};
}

// The hourglass for as long as the search runs, however it ends.
class TWaitCursor {
public:
    // Borrows the window, which must outlive this object.
    explicit TWaitCursor(QWidget* window) : m_window(window) {
        m_window->setCursor(Qt::WaitCursor);
    }
    // Sets the plain arrow, not the cursor the window had before. Running in the destructor, it
    // covers the early return for an empty result as well.
    ~TWaitCursor() { m_window->setCursor(Qt::ArrowCursor); }
    // A copy would put the arrow back when it died, while the search was still running.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    QWidget* m_window;
};

} // namespace

void TMainForm::buildSearchPage() {
    TabSearch = new QWidget;
    TabSearch->setObjectName(QStringLiteral("TabSearch"));
    PageControl->addPage(TabSearch, QStringLiteral("Поиск"));

    RaceBox = new QGroupBox(QStringLiteral("Раса"), TabSearch);
    place(RaceBox, RaceGroup);
    for (int r = 0; r < RaceCount; ++r)
        this->*RaceBoxes[r] = tickedBox(captions::text(captions::Races[r]), RaceBox, r, 70, r);
    AnyRaceBtn = new TButton(QStringLiteral("Любая"), RaceBox);
    AnyRaceBtn->setGeometry(BoxLeft, buttonTop(RaceCount), 73, ButtonHeight);

    TypeBox = new QGroupBox(QStringLiteral("Тип корабля"), TabSearch);
    place(TypeBox, TypeGroup);
    for (int t = 0; t < ShipTypeCount; ++t)
        this->*TypeBoxes[t] = tickedBox(captions::text(captions::ShipTypes[t]), TypeBox, t, 75, t);
    AnyTypeBtn = new TButton(QStringLiteral("Любой"), TypeBox);
    AnyTypeBtn->setGeometry(BoxLeft, buttonTop(ShipTypeCount), 73, ButtonHeight);

    e1_Weapons =
        minimumField(QStringLiteral("Оружие, не меньше"), TabSearch, 8, QStringLiteral("1"));
    e1_Artf =
        minimumField(QStringLiteral("Артефакты, не меньше"), TabSearch, 32, QStringLiteral("0"));

    const QString equipmentHint = QStringLiteral("Отметьте требуемое оборудование");
    Eq1Box = new QGroupBox(QStringLiteral("Оборудование"), TabSearch);
    place(Eq1Box, EquipmentGroup);
    Eq1Box->setToolTip(equipmentHint);
    for (int e = 0; e < EquipmentCount; ++e)
        this->*RequiredEquipmentBoxes[e] =
            equipmentBox(captions::text(captions::RequiredEquipment[e]), Eq1Box, e, equipmentHint);

    StartSearchBtn = new TButton(tickIcon(), QStringLiteral("Старт!"), TabSearch);
    place(StartSearchBtn, StartButton);
    StartSearchBtn->setIconSize(QSize(18, 18));

    connect(AnyRaceBtn, &QPushButton::clicked, this,
            bound(&TMainForm::AnyRaceBtnClick, AnyRaceBtn));
    connect(AnyTypeBtn, &QPushButton::clicked, this,
            bound(&TMainForm::AnyRaceBtnClick, AnyTypeBtn));
    for (TLabeledEdit* field : {e1_Weapons, e1_Artf}) {
        field->OnKeyPress = boundKey(&TMainForm::e1_WeaponsKeyPress);
        connect(field->EditLabel, &TClickLabel::clicked, this,
                bound(&TMainForm::e1_WeaponsSubLabelClick, field->EditLabel));
    }
    connect(e1_Weapons, &TLabeledEdit::exited, this, bound(&TMainForm::e1_WeaponsExit, e1_Weapons));
    connect(e1_Artf, &TLabeledEdit::exited, this, bound(&TMainForm::e1_ArtfExit, e1_Artf));
    connect(StartSearchBtn, &QPushButton::clicked, this,
            bound(&TMainForm::StartSearchBtnClick, StartSearchBtn));
}

// Serves both the race and the type button: the group is whatever holds the sender, so each button
// must stay a direct child of its group box. It only ticks, never unticks.
void TMainForm::AnyRaceBtnClick(QObject* sender) {
    const QObject* group = sender->parent();
    for (QObject* child : group->children()) {
        if (auto* box = qobject_cast<TCheckBox*>(child))
            box->setChecked(true);
    }
}

void TMainForm::e1_WeaponsKeyPress(QObject*, char16_t& key) {
    // 8 is backspace. Other keys that are not digits are zeroed through the reference; the range
    // of the number is dealt with when the field is left.
    if (key != 8 && (key < u'0' || key > u'9'))
        key = 0;
}

namespace {

// The fallback's text is its value's, so the field ends showing what it stores either way.
void storeValidatedMinimum(TLabeledEdit* field, std::int32_t fallback, std::int32_t low,
                           std::int32_t high) {
    const std::int32_t value = numtext::validateMinimum(field->text(), fallback, low, high);
    field->setText(QString::number(value));
    // The search takes the minimum from Tag, not from the text, so both are written together.
    field->Tag = value;
}

} // namespace

void TMainForm::e1_WeaponsExit(QObject*) {
    storeValidatedMinimum(e1_Weapons, 1, 1, 5);
}

void TMainForm::e1_ArtfExit(QObject*) {
    storeValidatedMinimum(e1_Artf, 0, 0, 4);
}

void TMainForm::e1_WeaponsSubLabelClick(QObject* sender) {
    // The static cast relies on this slot being connected to labels only. A label without a buddy,
    // or with one of another class, yields null and the click does nothing.
    auto* field = qobject_cast<TLabeledEdit*>(static_cast<QLabel*>(sender)->buddy());
    if (!field)
        return;
    field->selectAll();
    field->setFocus(Qt::MouseFocusReason);
}

void TMainForm::StartSearchBtnClick(QObject*) {
    TWaitCursor hourglass(this);

    SearchResultsModel->clearToBlankRow();
    PageControl->setTabVisible(TabResults, true);
    setActivePage(TabResults);

    TSearchCriteria criteria;
    criteria.Races = tickedTags(RaceBox);
    criteria.ShipTypes = tickedTags(TypeBox);
    criteria.MinWeapons = e1_Weapons->Tag;
    criteria.MinArtifacts = e1_Artf->Tag;
    for (int e = 0; e < EquipmentCount; ++e) {
        if ((this->*RequiredEquipmentBoxes[e])->isChecked())
            criteria.RequiredEquipment.insert(TEquipment(e));
    }

    const std::vector<TFoundHull> found = SearchHulls(Catalogue, criteria);
    if (found.empty()) {
        setActivePage(TabSearch);
        PageControl->setTabVisible(TabResults, false);
        desktop::showMessageBox(nullptr, {QMessageBox::Information,
                                          captions::text(windowtexts::NoHitsCaption),
                                          captions::text(windowtexts::NoHitsText),
                                          {QStringLiteral("OK")}});
        return;
    }

    std::array<QString, RaceCount> races;
    std::array<QString, ShipTypeCount> types;
    for (int r : criteria.Races)
        races[static_cast<std::size_t>(r)] = captionOfTag(RaceBox, r);
    for (int t : criteria.ShipTypes)
        types[static_cast<std::size_t>(t)] = captionOfTag(TypeBox, t);

    // The table keeps only where each hit stands; its slot counts are worked out when drawn.
    std::vector<TSearchHit> hits;
    hits.reserve(found.size());
    for (const TFoundHull& f : found)
        hits.push_back(f.Hit);
    SearchHits = std::move(hits);
    SearchResultsModel->showHits(races, types);
}
