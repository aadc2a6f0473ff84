// The information page: picking a hull, and the texts it shows of the hull's series.
#include "tests/ui/window_fixture.h"

#include <QComboBox>

namespace {

class InfoPage : public WindowTest {};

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

} // namespace
