// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The information page: picking a hull, and the texts it shows of the hull's series.
#include "tests/ui/window_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QWindow>
#include <algorithm>

namespace {

class InfoPage : public WindowTest {};

// A typed letter in a closed list picks the next item that starts with it, wrapping round, and
// the page shows that hull, as an arrow key's pick does.
TEST_F(InfoPage, TypedLetterPicksTheNextItemStartingWithIt) {
    TMainForm& form = openShown();
    form.e_Race->setFocus(Qt::TabFocusReason);
    const struct {
        char16_t Letter;
        const char* Race;
    } typed[] = {{u'л', "Люди"}, {u'п', "Пеленги"}, {u'м', "Малоки"}, {u'г', "Гаальцы"}};
    for (const auto& t : typed) {
        const QString letter(QChar(t.Letter));
        QTest::sendKeyEvent(QTest::Click, form.windowHandle(),
                            static_cast<Qt::Key>(letter.toUpper().front().unicode()), letter,
                            Qt::NoModifier);
        EXPECT_EQ(form.e_Race->currentText(), QString::fromUtf8(t.Race));
        EXPECT_FALSE(form.e_Race->view()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form.e_Race);
        EXPECT_EQ(form.Image1->accessibleName(), QStringLiteral("Корпус: ") +
                                                     QString::fromUtf8(t.Race) +
                                                     QStringLiteral(", Рейнджер"));
        QTest::qWait(QApplication::keyboardInputInterval() + 50); // a new search, not a word
    }
}

TEST_F(InfoPage, PickingRaceTypeAndSeries) {
    TMainForm& form = open();
    const struct {
        int Race, Type, Picture;
    } picks[] = {{0, 0, 0}, {1, 0, 6}, {4, 5, 29}, {4, 0, 24}, {2, 3, 15}};
    for (const auto& p : picks) {
        // Like a user: the list changes, then its select event runs.
        form.e_Race->setCurrentIndex(p.Race);
        form.e_TypeChange(form.e_Race);
        form.e_Type->setCurrentIndex(p.Type);
        form.e_TypeChange(form.e_Type);
        EXPECT_TRUE(
            samePixels(form.Image1->pixmap(), form.ImageList1[static_cast<std::size_t>(p.Picture)]))
            << p.Picture;
        TStringList names;
        Catalogue.FillSeriesList(p.Race, p.Type, names);
        EXPECT_EQ(form.e_Mod->count(), static_cast<int>(names.size()));
        EXPECT_EQ(form.e_Mod->currentIndex(), 0) << "the first series, even if the old one applies";
        EXPECT_EQ(form.e_Mod->currentText(),
                  fromCatalogueText(Catalogue.SeriesNames[static_cast<std::size_t>(p.Race)]));
    }

    // Малоки / Военный under "Чёрная вдова": 5 + 2 weapons clamp to 5. A series pick keeps the
    // picture.
    form.e_Race->setCurrentIndex(0);
    form.e_Type->setCurrentIndex(1);
    form.e_TypeChange(form.e_Type);
    const QPixmap before = form.Image1->pixmap();
    form.ImageList1[1].fill(Qt::red); // a redraw would show this
    form.e_Mod->setCurrentIndex(form.e_Mod->findText(QStringLiteral("Чёрная вдова")));
    form.e_ModSelect(form.e_Mod);
    EXPECT_EQ(form.eWeapons->text(), QStringLiteral("5"));
    EXPECT_TRUE(samePixels(form.Image1->pixmap(), before));
    EXPECT_EQ(form.DescrText->text(),
              fromCatalogueText(Catalogue.SeriesDescriptions[static_cast<std::size_t>(
                  Catalogue.indexOfSeriesName(toCatalogueText(QStringLiteral("Чёрная вдова"))))]));

    // Setting a list from code alone changes nothing else.
    form.e_Race->setCurrentIndex(3);
    EXPECT_EQ(form.eWeapons->text(), QStringLiteral("5"));
}

// The six kinds of equipment in record order, with the caption of the page's box for each and
// the window's name for that box.
struct TEquipmentBox {
    const char* Name;
    std::int8_t THullCharacteristics::*Field;
    const char* Caption;
    TReadOnlyCheckBox* TMainForm::*Box;
};
const TEquipmentBox EquipmentKinds[] = {
    {"Radar", &THullCharacteristics::Radar, "Радар", &TMainForm::cbRadar},
    {"Scanner", &THullCharacteristics::Scanner, "Сканер", &TMainForm::cbScanner},
    {"Droid", &THullCharacteristics::Droid, "Дроид", &TMainForm::cbDroid},
    {"Tractor", &THullCharacteristics::Tractor, "Захват", &TMainForm::cbTractor},
    {"Shield", &THullCharacteristics::Shield, "Генератор поля", &TMainForm::cbShield},
    {"Afterburn", &THullCharacteristics::Afterburn, "Форсаж", &TMainForm::cbAfterburn}};

// A box is ticked for a positive value only, and each box shows its own kind: a base hull that
// says nothing of any (0) under a series that says nothing either, under one that removes all,
// and under one series for each kind that gives that kind alone.
TEST_F(InfoPage, EquipmentBoxesTickEachItsOwnKindWhenPositive) {
    TTempDir dir;
    TBlockFixture block;
    for (const TEquipmentBox& kind : EquipmentKinds)
        block.Base[0].*kind.Field = 0;
    block.addSeries("Zero", "0 under 0.", TBlockFixture::series(1, 1));
    THullCharacteristics none = TBlockFixture::series(1, 1);
    for (const TEquipmentBox& kind : EquipmentKinds)
        none.*kind.Field = -1;
    block.addSeries("None", "-1 under 0.", none);
    for (const TEquipmentBox& kind : EquipmentKinds) {
        THullCharacteristics one = TBlockFixture::series(1, 1);
        one.*kind.Field = 1;
        block.addSeries(kind.Name, "1 under 0.", one);
    }
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_TRUE(Boxes.empty());
    ASSERT_EQ(form.e_Mod->count(), 2 + EquipmentCount);
    // Each box as the user finds it, by its caption.
    std::vector<QCheckBox*> shown;
    for (const TEquipmentBox& kind : EquipmentKinds) {
        shown.push_back(checkBoxCaptioned(form.EqBox, kind.Caption));
        ASSERT_NE(shown.back(), nullptr) << kind.Caption;
        EXPECT_EQ(shown.back(), form.*kind.Box) << kind.Caption;
    }

    for (int item = 0; item < form.e_Mod->count(); ++item) {
        const QString series = form.e_Mod->itemText(item);
        SCOPED_TRACE(series.toStdString());
        form.e_Mod->setCurrentIndex(item);
        form.e_ModSelect(form.e_Mod);
        for (std::size_t k = 0; k < shown.size(); ++k)
            EXPECT_EQ(shown[k]->isChecked(), series == QString::fromUtf8(EquipmentKinds[k].Name))
                << EquipmentKinds[k].Caption;
    }
}

// A read error amid the series leaves hulls that some series reach and hulls that none reach.
// Going from one to the other empties the page: no figures of the hull shown before stand
// under the new race beside its picture.
TEST_F(InfoPage, AfterAReadErrorAHullWithoutSeriesShowsAnEmptyPage) {
    TTempDir dir;
    TBlockFixture block;
    THullCharacteristics first = TBlockFixture::series(1, AllShipTypesMask, 4);
    first.Weapons = 1;
    first.Radar = -1;
    block.addSeries("Malok only", "Reached.", first);
    block.addSeries("Everyone", "Cut short.",
                    TBlockFixture::series(AllRacesMask, AllShipTypesMask));
    block.TruncateTo = static_cast<long long>(block.blockBody().size()) - 5; // in its record
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_EQ(Boxes, (std::vector{errorBox(errorBoxText(ShortReadText).toStdString())}));
    ASSERT_EQ(Catalogue.seriesCount(), 2);

    form.e_Race->setCurrentIndex(0);
    form.e_TypeChange(form.e_Race);
    ASSERT_EQ(form.e_Mod->currentText(), QStringLiteral("Malok only"));
    ASSERT_EQ(form.eWeapons->text(), QStringLiteral("4"));
    ASSERT_EQ(form.ePercent->text(), QStringLiteral("25"));
    ASSERT_TRUE(form.cbScanner->isChecked());

    form.e_Race->setCurrentIndex(1);
    form.e_TypeChange(form.e_Race);
    EXPECT_EQ(form.e_Mod->count(), 0);
    EXPECT_TRUE(samePixels(form.Image1->pixmap(), form.ImageList1[6]));
    EXPECT_EQ(form.DescrText->text(), QString());
    for (const QLineEdit* field : std::initializer_list<const QLineEdit*>{
             form.eWeapons, form.eArtf, form.eCapacity, form.ePrice, form.eTime, form.eProbability,
             form.ePercent})
        EXPECT_EQ(field->text(), QString()) << field->accessibleName().toStdString();
    for (const TEquipmentBox& kind : EquipmentKinds)
        EXPECT_FALSE((form.*kind.Box)->isChecked()) << kind.Name;
    EXPECT_EQ(Boxes.size(), 1u) << "no further message";
}

struct TRarityCase {
    int Rarity;
    const char* Probability;
    const char* Percent; // with a point; a comma in a Russian locale
};

class Rarity : public WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(Rarity, ProbabilityAndPercentTexts) {
    const TRarityCase cases[] = {
        {1, "1", "100"},       {2, "1/2", "50"},      {3, "1/3", "33.3"},
        {4, "1/4", "25"},      {5, "1/5", "20"},      {10, "1/10", "10"},
        {20, "1/20", "5"},     {30, "1/30", "3.3"},   {40, "1/40", "2.5"},
        {50, "1/50", "2"},     {70, "1/70", "1.4"},   {90, "1/90", "1.1"},
        {100, "1/100", "1"},   {6, "1/6", "16.7"},    {8, "1/8", "12.5"},
        {16, "1/16", "6.2"},   {80, "1/80", "1.2"},   {400, "1/400", "0.2"},
        {2000, "1/2000", "0"}, {2001, "1/2001", "0"}, {65535, "1/65535", "0"},
        {0, "1/0", ""}};
    TTempDir dir;
    TBlockFixture block;
    for (const auto& c : cases)
        block.addSeries("R" + std::to_string(c.Rarity), "Редкость.",
                        TBlockFixture::series(1, 1, c.Rarity));
    QLocale::setDefault(QLocale(QString::fromUtf8(GetParam())));
    const QChar point = QLocale().decimalPoint().front();
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_EQ(form.e_Mod->count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < form.e_Mod->count(); ++i) {
        form.e_Mod->setCurrentIndex(i);
        form.e_ModSelect(form.e_Mod);
        const auto& c = cases[i];
        EXPECT_EQ(form.eProbability->text(), QString::fromUtf8(c.Probability)) << c.Rarity;
        EXPECT_EQ(form.ePercent->text(),
                  QString::fromUtf8(c.Percent).replace(QLatin1Char('.'), point))
            << c.Rarity;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, Rarity, testing::Values("C", "ru_RU"), [](const auto& info) {
    return std::string(info.param) == "C" ? "Point" : "Russian";
});

// The equipment group's designed places for today's six kinds, which the layout derives from
// that count.
TEST_F(InfoPage, EquipmentBoxesTakeTheirDesignedPlaces) {
    TMainForm& form = open();
    EXPECT_EQ(form.EqBox->geometry(), QRect(296, 112, 113, 121));
    const std::vector<QCheckBox*> boxes = boxesOf(form, EquipmentBoxes);
    for (std::size_t e = 0; e < boxes.size(); ++e)
        EXPECT_EQ(boxes[e]->geometry(), QRect(8, 17 + 16 * int(e), 103, 17))
            << boxes[e]->text().toStdString();
}

// The equipment boxes only show: a player's click, double-click or right click through the
// window, on the box, on its caption or at its far end, changes none of them, nor moves the focus.
TEST_F(InfoPage, EquipmentBoxesStayAsTheHullHasThem) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabInfo);
    const std::vector<QCheckBox*> boxes = boxesOf(form, EquipmentBoxes);
    // Both states shown: a hull with some equipment and without some other.
    ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](auto* b) { return b->isChecked(); }));
    ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](auto* b) { return !b->isChecked(); }));
    QWidget* focused = QApplication::focusWidget();
    QWindow* window = form.windowHandle();
    for (QCheckBox* box : boxes) {
        SCOPED_TRACE(box->text().toStdString());
        const bool shown = box->isChecked();
        for (const QPoint at : {QPoint(6, 8), QPoint(30, 8), QPoint(box->width() - 2, 8)}) {
            const QPoint place = box->mapTo(&form, at);
            QTest::mouseClick(window, Qt::LeftButton, {}, place);
            EXPECT_EQ(box->isChecked(), shown) << "click at " << at.x();
            QTest::mouseDClick(window, Qt::LeftButton, {}, place);
            EXPECT_EQ(box->isChecked(), shown) << "double-click at " << at.x();
            QTest::mouseClick(window, Qt::RightButton, {}, place);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            EXPECT_EQ(box->isChecked(), shown) << "right click at " << at.x();
        }
        EXPECT_FALSE(box->hasFocus());
    }
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(form.PageControl->currentWidget()->objectName(), form.TabInfo->objectName());

    // Nor does the keyboard reach them, where Space would tick one.
    form.e_Race->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_FALSE(std::count(boxes.begin(), boxes.end(), QApplication::focusWidget()))
            << QApplication::focusWidget()->metaObject()->className() << " \""
            << static_cast<QCheckBox*>(QApplication::focusWidget())->text().toStdString()
            << "\" has the focus after " << step + 1 << " Tab";
    }
}

} // namespace
