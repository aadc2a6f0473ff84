#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>

#include "ui/about_page.h"
#include "ui/results_model.h"

namespace {

QString field(const QLineEdit* e) {
    return e->text();
}

TEST_F(WindowTest, NormalStartShowsTheFirstHull) {
    TMainForm& form = open();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Кварцелинтовен - типы кораблей"));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabInfo);
    EXPECT_EQ(pageCaptions(form), QStringLiteral("Информация|Поиск|?"));
    EXPECT_EQ(form.e_Race->currentText(), QStringLiteral("Малоки"));
    EXPECT_EQ(form.e_Type->currentText(), QStringLiteral("Рейнджер"));

    TStringList expected;
    Catalogue.FillSeriesList(0, 0, expected);
    ASSERT_EQ(form.e_Mod->count(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(form.e_Mod->itemText(i),
                  fromCatalogueText(expected[static_cast<std::size_t>(i)]));
    EXPECT_EQ(form.e_Mod->currentText(), QStringLiteral("Трантболл"));
    EXPECT_EQ(form.DescrText->text(), fromCatalogueText(Catalogue.SeriesDescriptions[0]));

    const QStringList fields = {field(form.eWeapons), field(form.eArtf), field(form.eCapacity),
                                field(form.ePrice),   field(form.eTime), field(form.eProbability),
                                field(form.ePercent)};
    EXPECT_EQ(fields, (QStringList{"4", "2", "100", "100", "0", "1", "100"}));
    const std::vector<bool> ticks = {form.cbRadar->isChecked(),  form.cbScanner->isChecked(),
                                     form.cbDroid->isChecked(),  form.cbTractor->isChecked(),
                                     form.cbShield->isChecked(), form.cbAfterburn->isChecked()};
    EXPECT_EQ(ticks, (std::vector<bool>{true, true, true, true, true, false}));
    ASSERT_EQ(form.ImageList1.size(), 30u);
    EXPECT_TRUE(samePixels(form.Image1->pixmap(), form.ImageList1[0]));

    const auto* header = form.SearchResultsModel;
    QStringList titles;
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        titles << header->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"№", "Раса", "Корпус", "Серия", "Оружие", "Артефакты"}));
    EXPECT_EQ(header->rowCount(), 1) << "one blank row";
}

// The window asks for a face that is installed, so Qt draws it without looking for fallbacks,
// and building it leaves the application's font, which boxes and hints use, as it found it.
TEST_F(WindowTest, WindowFaceIsInstalledAndTheApplicationsFontStays) {
    const QFont before = QApplication::font();
    TMainForm& form = open();
    EXPECT_EQ(QApplication::font(), before);
    const QFontInfo face(form.font());
    EXPECT_EQ(face.family(), form.font().family());
    EXPECT_EQ(face.pixelSize(), 11);
    EXPECT_TRUE(QFontDatabase::families().contains(form.font().family()));
}

TEST_F(WindowTest, WindowHasAFixedSizeAndNoMaximize) {
    TMainForm& form = open();
    EXPECT_EQ(form.minimumSize(), QSize(421, 306));
    EXPECT_EQ(form.maximumSize(), QSize(421, 306));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(WindowTest, PickingRaceTypeAndSeries) {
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

TEST_F(WindowTest, DamagedBlockShowsOneBoxAndEndsTheProgram) {
    TTempDir dir;
    TBlockFixture block;
    block.Trailer = 0;
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], DamagedBox);
    EXPECT_TRUE(TApplication::instance()->terminated());
    EXPECT_EQ(TApplication::instance()->terminateCode(), 1);
    EXPECT_EQ(form.e_Mod->count(), 0) << "no later start-up step ran";
    EXPECT_EQ(form.SearchResultsModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString());
    // The end request is for the event loop, which ends at once with the failure status.
    EXPECT_EQ(QApplication::exec(), 1);
}

TEST_F(WindowTest, DamagedProgramExitsWithAFailureStatus) {
    TTempDir dir;
    TBlockFixture block;
    block.Magic[0] = 'q';
    Catalogue.clear();
    EXPECT_EQ(runProgram(*TApplication::instance(), block.write(dir / "exe")), 1);
    ASSERT_EQ(Boxes.size(), 1u) << "the damaged-file box and nothing after it";
    EXPECT_EQ(Boxes[0], DamagedBox);
}

TEST_F(WindowTest, ReadErrorShowsTheErrorBoxAndTheWindowRunsOn) {
    TTempDir dir;
    TBlockFixture block;
    block.addSeries("A", "a.", TBlockFixture::series(31, 63));
    block.TruncateTo = 39 + 12 * 30; // the base records run out
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], errorBox("Read beyond end of file."));
    EXPECT_TRUE(samePixels(form.Image1->pixmap(), form.ImageList1[0]));
    EXPECT_EQ(form.e_Mod->count(), 0);
    EXPECT_TRUE(form.eWeapons->text().isEmpty());
    EXPECT_TRUE(form.DescrText->text().isEmpty());
    EXPECT_EQ(form.SearchResultsModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString());

    // A base hull that the load reached but no series applies to: an empty page, no error.
    form.e_Race->setCurrentIndex(1);
    form.e_TypeChange(form.e_Race);
    EXPECT_EQ(form.e_Mod->count(), 0);
    EXPECT_TRUE(form.ePercent->text().isEmpty());
    EXPECT_FALSE(form.cbRadar->isChecked());
    EXPECT_EQ(Boxes.size(), 1u);

    Form.reset(); // FormDestroy after a failed load
    EXPECT_TRUE(Catalogue.SeriesHulls.empty());
    EXPECT_TRUE(Catalogue.SeriesNames.empty());
    EXPECT_TRUE(SearchHits.empty());
}

TEST_F(WindowTest, MissingFileIsReportedInTheErrorBox) {
    TTempDir dir;
    open(dir / "missing");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], errorBox("File not found."));
}

TEST_F(WindowTest, AboutLinksOpenTheirAddresses) {
    TMainForm& form = open();
    form.PageControl->setCurrentWidget(form.TabAbout);
    form.show();
    QTest::mouseClick(form.Label5, Qt::LeftButton);
    QTest::mouseClick(form.Label6, Qt::LeftButton);
    QTest::mouseClick(form.Label4, Qt::LeftButton);
    QTest::mouseClick(form.Image2, Qt::LeftButton);
    QTest::mouseClick(form.Label5, Qt::LeftButton);
    EXPECT_EQ(Addresses, (std::vector<QString>{QString::fromUtf8(GameSiteAddress),
                                               QStringLiteral("mailto:") +
                                                   QString::fromUtf8(AuthorMailAddress) +
                                                   QStringLiteral("?subject=\"Quarzelinthoven\""),
                                               QString::fromUtf8(GameSiteAddress)}));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabAbout);
    EXPECT_EQ(form.Label5->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form.Label5->toolTip(), QString::fromUtf8(GameSiteAddress));
    EXPECT_TRUE(form.Label6->toolTip().isEmpty());
    EXPECT_EQ(form.Label6->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Boxes.empty());
}

// Each link's handler fails once; the signal is sent straight, with no event around it whose
// dispatch could catch what escapes: the handler's own guard must show it.
TEST_F(WindowTest, AFailingHandlerIsShownInTheErrorBoxAndTheWindowGoesOn) {
    TMainForm& form = open();
    form.PageControl->setCurrentWidget(form.TabAbout);
    bool fail = true;
    desktop::setOpenAddressHook([&](const QString& address) {
        if (std::exchange(fail, false))
            throw std::runtime_error("No program opens the address");
        Addresses.push_back(address);
    });
    for (TClickLabel* link : {form.Label5, form.Label6}) {
        SCOPED_TRACE(link->text().toStdString());
        fail = true;
        Boxes.clear();
        Addresses.clear();
        EXPECT_NO_THROW(emit link->clicked(link));
        EXPECT_EQ(Boxes, (std::vector{errorBox("No program opens the address.")}));
        EXPECT_TRUE(Addresses.empty());
        emit link->clicked(link);
        EXPECT_EQ(Addresses.size(), 1u) << "the next click opens the address";
    }
}

TEST_F(WindowTest, AboutPictureShowsThePageThroughItsBackground) {
    TMainForm& form = open();
    form.show();
    form.setActivePage(form.TabAbout);
    const QImage picture = form.Image2->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(picture.pixel(0, 99)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(50, 50)), 255) << "the motif itself stays opaque";
}

} // namespace
