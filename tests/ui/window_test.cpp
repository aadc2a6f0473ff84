// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ui/about_page.h"
#include "ui/results_model.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

QString field(const QLineEdit* e) {
    return e->text();
}

// Of a picture's outline, the pixels that show and touch one that does not, the share that is
// translucent.
double translucentOutline(const QPixmap& picture) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const auto clear = [&](int x, int y) {
        return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) == 0;
    };
    int outline = 0, translucent = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha == 0 ||
                !(clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
                continue;
            ++outline;
            translucent += alpha < 255;
        }
    return outline == 0 ? 0.0 : double(translucent) / outline;
}

TEST_F(WindowTest, NormalStartShowsTheFirstHull) {
    TMainForm& form = open();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(form.windowTitle(), WindowCaption);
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
    // Never a raster face: Qt would draw it from a strike of another size, without Cyrillic.
    EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(form.font().family()));
    const QFontMetrics metrics(form.font());
    QString missing;
    for (char16_t c = u'А'; c <= u'я'; ++c) {
        if (!metrics.inFont(QChar(c)))
            missing += QChar(c);
    }
    EXPECT_TRUE(missing.isEmpty()) << "drawn by another face: " << missing.toStdString();
}

#ifdef _WIN32
// Qt makes the program aware of each monitor's density as it starts, as the program's manifest
// declares (version 2 of that awareness, where Windows has it: Wine's is the first).
TEST_F(WindowTest, QtMakesTheProgramAwareOfEachMonitorsDensity) {
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}
#endif

TEST_F(WindowTest, WindowHasAFixedSizeAndNoMaximize) {
    TMainForm& form = open();
    EXPECT_EQ(form.minimumSize(), QSize(421, 306));
    EXPECT_EQ(form.maximumSize(), QSize(421, 306));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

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
    EXPECT_EQ(TApplication::instance()->Run(), 1);
    EXPECT_FALSE(TApplication::instance()->terminated()) << "the request was served";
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
    block.addSeries("A", "a.", TBlockFixture::series(AllRacesMask, AllShipTypesMask));
    block.TruncateTo = block.baseRecordAt(12); // the base records run out
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], errorBox(errorBoxText(ShortReadText).toStdString()));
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
    EXPECT_EQ(Boxes[0], errorBox(errorBoxText(FileNotFoundText).toStdString()));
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

// Every control that takes input is reached by Tab, in the designed order.
// An error that escapes while the event loop runs is shown, and the program runs on: the loop
// dispatches what comes after it and ends only when asked. One error escapes the dispatch of an
// event that no handler guards, one a handler's own guard.
TEST_F(WindowTest, AnEscapedErrorIsShownAndTheProgramRunsOn) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabAbout);
    desktop::setOpenAddressHook(
        [](const QString&) { throw std::runtime_error("No program opens the address"); });
    // Each step starts the next from the loop, a pass later, so that an end asked for by one
    // step ends the loop before the next.
    std::vector<std::string> ran;
    const std::function<void()> after = [&] {
        ran.push_back("after");
        QApplication::exit(7);
    };
    const std::function<void()> handler = [&] {
        ran.push_back("handler");
        QTimer::singleShot(0, after);
        QTest::mouseClick(form.Label5, Qt::LeftButton);
    };
    QTimer::singleShot(0, [&] {
        ran.push_back("event");
        QTimer::singleShot(0, handler);
        throw std::runtime_error("Out of memory");
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(ran, (std::vector<std::string>{"event", "handler", "after"}));
    EXPECT_EQ(Boxes,
              (std::vector{errorBox("Out of memory."), errorBox("No program opens the address.")}));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(WindowTest, EveryControlIsReachedByKeyboard) {
    TMainForm& form = openShown();
    const auto reached = [&](QWidget* page, QWidget* first) {
        form.setActivePage(page);
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> order;
        for (int i = 0; i < 40; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (!now || !page->isAncestorOf(now) ||
                std::find(order.begin(), order.end(), now) != order.end())
                break;
            order.push_back(now);
            QTest::keyClick(now, Qt::Key_Tab);
        }
        return order;
    };
    EXPECT_EQ(
        controlNames(reached(form.TabInfo, form.e_Race)),
        controlNames({form.e_Race, form.e_Type, form.e_Mod, form.eWeapons, form.eArtf,
                      form.eCapacity, form.ePrice, form.eTime, form.eProbability, form.ePercent}));
    // Each group's boxes in the catalogue's order, its button after them.
    std::vector<QWidget*> search;
    const auto add = [&](const std::vector<QCheckBox*>& boxes) {
        search.insert(search.end(), boxes.begin(), boxes.end());
    };
    add(boxesOf(form, RaceBoxes));
    search.push_back(form.AnyRaceBtn);
    add(boxesOf(form, TypeBoxes));
    search.insert(search.end(), {form.AnyTypeBtn, form.e1_Weapons, form.e1_Artf});
    add(boxesOf(form, RequiredEquipmentBoxes));
    search.push_back(form.StartSearchBtn);
    EXPECT_EQ(controlNames(reached(form.TabSearch, form.cbMalok)), controlNames(search));
    EXPECT_EQ(controlNames(reached(form.TabAbout, form.Label5)),
              controlNames({form.Label5, form.Label6}));

    // The links open from the keyboard too.
    form.Label5->setFocus();
    QTest::keyClick(form.Label5, Qt::Key_Return);
    form.Label6->setFocus();
    QTest::keyClick(form.Label6, Qt::Key_Space);
    ASSERT_EQ(Addresses.size(), 2u);
    EXPECT_EQ(Addresses[0], QString::fromUtf8(GameSiteAddress));
    EXPECT_TRUE(Addresses[1].startsWith(QStringLiteral("mailto:")));
}

TEST_F(WindowTest, CopyPutsTheCurrentRowOrTheSelectionOnTheClipboard) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn);
    QTest::keyClick(form.SearchResults, Qt::Key_Down);
    QTest::keyClick(form.SearchResults, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringLiteral(
            "№\tРаса\tКорпус\tСерия\tОружие\tАртефакты\n2\tМалоки\tРейнджер\tМангуст\t4\t4\n"));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabResults) << "copying opens nothing";

    form.setActivePage(form.TabInfo);
    QGuiApplication::clipboard()->clear();
    form.ePercent->setFocus();
    form.ePercent->selectAll();
    QTest::keyClick(form.ePercent, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form.ePercent->text());
    form.eCapacity->setFocus();
    form.eCapacity->setSelection(0, 2);
    QTest::keyClick(form.eCapacity, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form.eCapacity->text().left(2));
    EXPECT_EQ(form.eCapacity->text(), QStringLiteral("100")) << "still read-only";
}

// Run at ratio 1 with the suite and again with QT_SCALE_FACTOR=2.
TEST_F(WindowTest, PicturesAreDrawnFromSourcesOfTheScreensDensity) {
    TMainForm& form = open();
    const qreal ratio = form.devicePixelRatioF();
    const int scale = ratio >= 2.0 ? 2 : 1;
    ASSERT_TRUE(ratio == 1.0 || ratio == 2.0) << ratio;
    const QString suffix = scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png");

    const QPixmap hull = form.Image1->pixmap();
    EXPECT_EQ(hull.size(), QSize(75, 75) * scale);
    EXPECT_EQ(hull.devicePixelRatio(), scale);
    EXPECT_TRUE(samePixels(hull, QPixmap(QStringLiteral(":/hulls/hull_r0_t0") + suffix)));

    // The About picture is decoded when its page is first shown.
    EXPECT_TRUE(form.Image2->pixmap().isNull());
    form.show();
    form.setActivePage(form.TabAbout);
    const QPixmap about = form.Image2->pixmap();
    EXPECT_EQ(about.size(), QSize(100, 100) * scale);
    EXPECT_EQ(about.devicePixelRatio(), scale);
    EXPECT_TRUE(samePixels(about, QPixmap(QStringLiteral(":/about/about") + suffix)));
    // The page shows through the picture's antialiased outline, whatever the page's colour: a
    // picture antialiased against white and keyed by that colour keeps an opaque pale ring.
    EXPECT_EQ(qAlpha(about.toImage().pixel(0, about.height() - 1)), 0);
    EXPECT_GT(translucentOutline(about), 0.8);

    const QPixmap tick = form.StartSearchBtn->icon().pixmap(QSize(18, 18), ratio);
    EXPECT_EQ(tick.size(), QSize(18, 18) * scale);
    EXPECT_TRUE(samePixels(tick, QPixmap(QStringLiteral(":/tick/tick") + suffix)));
    const QPixmap greyed =
        form.StartSearchBtn->icon().pixmap(QSize(18, 18), ratio, QIcon::Disabled);
    EXPECT_TRUE(samePixels(greyed, QPixmap(QStringLiteral(":/tick/tick_disabled") + suffix)));

    // The window icon offers every size it has; each is drawn from its own file, and a size
    // between them from the next larger file, at the screen's density.
    const QIcon windowIcon = form.windowIcon();
    const QList<QSize> iconSizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    EXPECT_EQ(windowIcon.availableSizes(), iconSizes);
    for (int size : {16, 24, 32, 48, 64, 128}) {
        const QPixmap icon = windowIcon.pixmap(QSize(size, size), ratio);
        EXPECT_EQ(icon.size(), QSize(size, size) * scale) << size;
        const int pixels = size * scale;
        const auto file = std::find_if(iconSizes.begin(), iconSizes.end(),
                                       [&](const QSize& s) { return s.width() >= pixels; });
        if (file->width() == pixels) {
            const QString path = pixels == 256
                                     ? QStringLiteral(":/icons/hullref.png")
                                     : QStringLiteral(":/icons/hullref_%1.png").arg(pixels);
            EXPECT_TRUE(samePixels(icon, QPixmap(path))) << size;
        }
    }
}

// Every caption fits the size its control was given, on every page.
TEST_F(WindowTest, NothingIsClipped) {
    TMainForm& form = open();
    // Every page as the user sees it: a page that is laid out when first shown is shown once.
    form.show();
    form.setActivePage(form.TabAbout);
    form.StartSearchBtnClick(form.StartSearchBtn);
    QStringList clipped;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QString name = w->metaObject()->className() + QStringLiteral(" ");
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : label->sizeHint().width() <= label->width() &&
                                        label->sizeHint().height() <= label->height() + 2;
            if (!fits)
                clipped << name + label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            const int needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                               box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                               box->fontMetrics().horizontalAdvance(box->text());
            if (needed > box->width())
                clipped << name + box->text();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            if (button->fontMetrics().horizontalAdvance(button->text()) + icon + 8 >
                button->width())
                clipped << name + button->text();
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                if (list->fontMetrics().horizontalAdvance(list->itemText(i)) > list->width() - 24)
                    clipped << name + list->itemText(i);
            }
        }
    }
    for (int c = 0; c < TResultsModel::ColumnCount; ++c) {
        const QString title =
            form.SearchResultsModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int margin = form.style()->pixelMetric(QStyle::PM_HeaderMargin);
        if (form.SearchResults->horizontalHeader()->fontMetrics().horizontalAdvance(title) +
                2 * margin >
            form.SearchResults->columnWidth(c))
            clipped << QStringLiteral("header ") + title;
    }
    // Every series fits wherever it can show: its description, its name in the series list
    // and in the results' series column.
    const QFontMetrics cell = form.SearchResults->fontMetrics();
    for (int i = 0; i < Catalogue.seriesCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        const QString name = fromCatalogueText(Catalogue.SeriesNames[index]);
        form.DescrText->setText(fromCatalogueText(Catalogue.SeriesDescriptions[index]));
        if (form.DescrText->heightForWidth(form.DescrText->width()) > form.DescrText->height())
            clipped << QStringLiteral("description of ") + name;
        if (form.e_Mod->fontMetrics().horizontalAdvance(name) > form.e_Mod->width() - 24)
            clipped << QStringLiteral("series list ") + name;
        if (cell.horizontalAdvance(name) + 6 > form.SearchResults->columnWidth(3))
            clipped << QStringLiteral("results ") + name;
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral(", ")).toStdString();
}

} // namespace
