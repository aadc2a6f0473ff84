// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The information page: one base hull under one series.
#include "catalogue/hull_catalogue.h"
#include "ui/accessibility.h"
#include "ui/captions.h"
#include "ui/catalogue_text.h"
#include "ui/controls.h"
#include "ui/main_form.h"
#include "ui/number_text.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

namespace {

// The coordinates are relative to the parent, which also owns the box and deletes it.
QGroupBox* groupBox(const QString& caption, QWidget* parent, int x, int y, int w, int h) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(x, y, w, h);
    return box;
}

QComboBox* dropDownList(QGroupBox* parent, const QStringList& items) {
    auto* list = new TDropDownList(parent);
    list->setAccessibleName(parent->title());
    list->setGeometry(6, 20, 145, 21);
    list->addItems(items);
    return list;
}

// The geometry is that of the edit field alone. TLabeledEdit hangs its caption to the left, so the
// caption's right edge falls at 240 - 5 = 235. An empty hint leaves the field without a tooltip.
TLabeledEdit* resultField(const QString& caption, QWidget* parent, int top, const QString& hint) {
    auto* field = new TLabeledEdit(caption, parent);
    field->setReadOnly(true);
    field->setGeometry(240, top, 41, 21);
    if (!hint.isEmpty())
        field->setToolTip(hint);
    return field;
}

QLabel* percentSign(QWidget* parent, int x, int y) {
    auto* label = new QLabel(QStringLiteral("%"), parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, 8, 13);
    fitToText(label); // labels size themselves to their text, so the sign is never cut
    return label;
}

// The equipment group holds one box a row, 17 high at a pitch of 16 from 17 below its top edge,
// and keeps 7 pixels below the last.
constexpr int equipmentRowTop(int row) {
    return 17 + 16 * row;
}
constexpr int EquipmentGroupHeight = equipmentRowTop(EquipmentCount - 1) + 17 + 7;

TReadOnlyCheckBox* equipmentBox(const QString& caption, QWidget* parent, int row) {
    auto* box = new TReadOnlyCheckBox(caption, parent);
    box->setGeometry(8, equipmentRowTop(row), 103, 17);
    return box;
}

} // namespace

void TMainForm::buildInfoPage() {
    TabInfo = new QWidget;
    TabInfo->setObjectName(QStringLiteral("TabInfo"));
    PageControl->addPage(TabInfo, QStringLiteral("Информация"));

    GroupBox1 = groupBox(QStringLiteral("Изображение"), TabInfo, 4, 4, 93, 105);
    Image1 = new QLabel(GroupBox1);
    Image1->setGeometry(8, 20, 75, 75);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    GroupBox2 = groupBox(QStringLiteral("Раса"), TabInfo, 4, 112, 157, 50);
    e_Race = dropDownList(GroupBox2, captions::texts(captions::Races));
    GroupBox3 = groupBox(QStringLiteral("Тип корабля"), TabInfo, 4, 166, 157, 50);
    e_Type = dropDownList(GroupBox3, captions::texts(captions::ShipTypes));
    GroupBox4 = groupBox(QStringLiteral("Серия"), TabInfo, 4, 220, 157, 50);
    e_Mod = dropDownList(GroupBox4, {});

    GroupBox5 = groupBox(QStringLiteral("Описание"), TabInfo, 104, 4, 305, 105);
    // A description is data: text that looks like markup is shown as it stands, never laid out.
    DescrText = new TPlainLabel(GroupBox5);
    DescrText->setGeometry(8, 16, 289, 81);
    DescrText->setWordWrap(true);
    DescrText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = DescrText->font();
    bold.setBold(true);
    DescrText->setFont(bold);

    const QString rarityHint =
        QStringLiteral("Число показывает, во сколько раз эта модель встречается реже базовой");
    eWeapons = resultField(QStringLiteral("Оружие"), TabInfo, 120, {});
    eArtf = resultField(QStringLiteral("Артефакты"), TabInfo, 144, {});
    eCapacity = resultField(
        QStringLiteral("Вместимость"), TabInfo, 168,
        QStringLiteral("Доля (в процентах) вместимости корпуса от объёма базовой модели"));
    Label1 = percentSign(TabInfo, 284, 172);
    ePrice = resultField(QStringLiteral("Цена"), TabInfo, 192,
                         QStringLiteral("Доля (в процентах) цены корпуса от цены базовой модели"));
    Label2 = percentSign(TabInfo, 284, 196);
    eTime = resultField(QStringLiteral("Время появл."), TabInfo, 216,
                        QStringLiteral("Примерное время появления корпуса в продаже. 0 - начало "
                                       "игры, 50 - середина, а 100 - почти конец"));
    eProbability = resultField(QStringLiteral("Вероятность появления"), TabInfo, 240, rarityHint);
    eProbability->setLabelSize(65, 26);
    ePercent = new QLineEdit(TabInfo);
    ePercent->setReadOnly(true);
    ePercent->setGeometry(288, 240, 33, 21);
    ePercent->setToolTip(rarityHint);
    ePercent->setAccessibleName(QStringLiteral("Вероятность появления, %"));
    placeCaret(ePercent);
    Label3 = percentSign(TabInfo, 324, 244);

    EqBox = groupBox(QStringLiteral("Оборудование"), TabInfo, 296, 112, 113, EquipmentGroupHeight);
    for (int e = 0; e < EquipmentCount; ++e)
        this->*EquipmentBoxes[e] = equipmentBox(captions::text(captions::Equipment[e]), EqBox, e);

    // OnSelect: only what the user picks, never a change made by code.
    connect(e_Race, &QComboBox::activated, this, bound(&TMainForm::e_TypeChange, e_Race));
    connect(e_Type, &QComboBox::activated, this, bound(&TMainForm::e_TypeChange, e_Type));
    connect(e_Mod, &QComboBox::activated, this, bound(&TMainForm::e_ModSelect, e_Mod));
}

// Finds the picture at race * ShipTypeCount + type, so with six types race 2 and type 3 give 15.
// loadHullPictures must have stored the paths in the same order.
void TMainForm::DrawHullPicture() {
    const int index = e_Race->currentIndex() * ShipTypeCount + e_Type->currentIndex();
    if (m_image1Bitmap.isNull()) {
        // Made once and kept for later calls. It is sized in device pixels: at a ratio of 2 it
        // holds 150 x 150 pixels but still takes up 75 x 75 in the layout.
        m_image1Bitmap = QPixmap(Image1->size() * qApp->devicePixelRatio());
        m_image1Bitmap.setDevicePixelRatio(qApp->devicePixelRatio());
        m_image1Bitmap.fill(Qt::transparent);
    }
    if (index >= 0 && index < static_cast<int>(ImageList1.size())) {
        // Decoded (on first use) before the painter takes the bitmap.
        const QPixmap& picture = ImageList1[static_cast<std::size_t>(index)];
        // The painter lives only in this block, so it has finished with the bitmap before the
        // label receives it.
        QPainter painter(&m_image1Bitmap);
        painter.drawPixmap(0, 0, picture);
    }
    Image1->setPixmap(m_image1Bitmap);
    Image1->setAccessibleName(
        QStringLiteral("Корпус: %1, %2").arg(e_Race->currentText(), e_Type->currentText()));
    // Paints at once instead of waiting for the event loop, so the picture changes before the
    // series are looked up.
    Image1->repaint();
}

// Refreshes from the general to the particular: picture, series list, then the figures of the
// first series. FormCreate also calls it to fill the page at start, and the sender is not used.
void TMainForm::e_TypeChange(QObject*) {
    DrawHullPicture();
    TStringList names;
    Catalogue.FillSeriesList(e_Race->currentIndex(), e_Type->currentIndex(), names);
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& name : names)
        items.append(fromCatalogueText(name));
    e_Mod->clear();
    e_Mod->addItems(items);
    e_Mod->setCurrentIndex(items.isEmpty() ? -1 : 0);
    // Setting the index in code does not emit activated, so the figures are refreshed by a direct
    // call.
    e_ModSelect(e_Mod);
}

// The row in this list is not a series number, because the list is filled anew for each race and
// type. The name is converted back to catalogue text and looked up instead.
void TMainForm::e_ModSelect(QObject*) {
    const int series = Catalogue.indexOfSeriesName(toCatalogueText(e_Mod->currentText()));
    ShowHullInfo(e_Race->currentIndex(), e_Type->currentIndex(), series);
}

// Sets the description first and the figures only if the catalogue can compute the hull. If it
// cannot while the series list has entries, the figures stay as they were.
void TMainForm::ShowHullInfo(int race, int shipType, int series) {
    // Guards the index below: a series of -1 or past the end gives a blank description.
    const bool known =
        series >= 0 && series < static_cast<int>(Catalogue.SeriesDescriptions.size());
    DescrText->setText(
        known ? fromCatalogueText(Catalogue.SeriesDescriptions[static_cast<std::size_t>(series)])
              : QString());

    TEffectiveHull hull{};
    if (!Catalogue.ComputeEffectiveHull(race, shipType, series, hull)) {
        // No series applies (a catalogue cut short by a read error): show an empty page rather
        // than the previous hull's figures under a blank description.
        if (e_Mod->count() == 0) {
            // The element type is spelled out because ePercent is a plain QLineEdit while the
            // others are TLabeledEdit, and a bare list of mixed pointer types would not compile.
            for (QLineEdit* field : std::initializer_list<QLineEdit*>{
                     eWeapons, eArtf, eCapacity, ePrice, eTime, eProbability, ePercent})
                field->clear();
            for (const auto box : EquipmentBoxes)
                (this->*box)->setChecked(false);
        }
        return;
    }

    eWeapons->setText(QString::number(hull.Weapons));
    eArtf->setText(QString::number(hull.Artifacts));
    eCapacity->setText(QString::number(hull.Capacity));
    ePrice->setText(QString::number(hull.Price));
    eTime->setText(QString::number(hull.Time));
    // The figure is a "one in so many" rarity: 4 is shown as 1/4, with 25 in the percent field,
    // and 1 is shown without a fraction.
    eProbability->setText(hull.Rarity == 1 ? QStringLiteral("1")
                                           : QStringLiteral("1/") + QString::number(hull.Rarity));
    if (hull.Rarity == 0) {
        ePercent->clear(); // no rarity of 0 is meaningful; show no division by it
    } else {
        // Rounds the percentage to one decimal by counting tenths, with ties going to the even
        // tenth. Rarity 3 gives 33.33..., 333 tenths and 33.3; rarity 16 gives 6.25, 62 tenths and
        // 6.2.
        const double v = 100.0 / hull.Rarity;
        const double n = numtext::roundHalfEven(v / 0.1);
        ePercent->setText(numtext::formatGeneral(n * 0.1));
    }

    // Sets every box, ticked or not, so nothing remains from the hull shown before.
    for (int e = 0; e < EquipmentCount; ++e)
        (this->*EquipmentBoxes[e])->setChecked(equipmentValue(hull, TEquipment(e)) > 0);
}

// Race is the outer loop and type the inner one, which puts race r and type t at r * ShipTypeCount
// + t, as DrawHullPicture expects. It only hands over paths and must run before the first draw.
void TMainForm::loadHullPictures() {
    std::vector<QString> paths;
    for (int race = 0; race < RaceCount; ++race) {
        for (int type = 0; type < ShipTypeCount; ++type)
            paths.push_back(QStringLiteral(":/hulls/hull_r%1_t%2.png").arg(race).arg(type));
    }
    ImageList1.setSources(std::move(paths), qApp->devicePixelRatio());
}
