// What users of a desktop program expect beyond the pages themselves: names for screen readers,
// keyboard reach, copying, and crisp pictures on dense screens.
#include "tests/ui/window_fixture.h"

#include "ui/about_page.h"
#include "ui/results_model.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace {

QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(WindowTest, FieldsAreNamedForScreenReaders) {
    TMainForm& form = open();
    const std::pair<QWidget*, const char*> named[] = {
        {form.e_Race, "Раса"},
        {form.e_Type, "Тип корабля"},
        {form.e_Mod, "Серия"},
        {form.eWeapons, "Оружие"},
        {form.eArtf, "Артефакты"},
        {form.eCapacity, "Вместимость"},
        {form.ePrice, "Цена"},
        {form.eTime, "Время появл."},
        {form.eProbability, "Вероятность появления"},
        {form.ePercent, "Вероятность появления, %"},
        {form.Image1, "Корпус: Малоки, Рейнджер"},
        {form.e1_Weapons, "Оружие, не меньше"},
        {form.e1_Artf, "Артефакты, не меньше"},
        {form.StartSearchBtn, "Старт!"},
        {form.SearchResults, "Результаты поиска"},
    };
    for (const auto& [widget, name] : named) {
        // On Linux a drop-down list reports its value as its name and its caption separately.
        const QString reported =
            qobject_cast<QComboBox*>(widget) ? widget->accessibleName() : accessibleName(widget);
        EXPECT_EQ(reported, QString::fromUtf8(name)) << widget->metaObject()->className();
    }

    form.e_Race->setCurrentIndex(4);
    form.e_Type->setCurrentIndex(5);
    form.e_TypeChange(form.e_Type);
    EXPECT_EQ(accessibleName(form.Image1), QStringLiteral("Корпус: Гаальцы, Дипломат"));

    // The table's cells are announced with their column headers.
    form.StartSearchBtnClick(form.StartSearchBtn);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.SearchResults);
    ASSERT_TRUE(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 3);
    ASSERT_TRUE(cell && cell->tableCellInterface());
    const auto headers = cell->tableCellInterface()->columnHeaderCells();
    for (QAccessibleInterface* header : headers)
        QAccessible::registerAccessibleInterface(header); // Qt 6.4 hands them out unowned
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(QAccessible::Name), QStringLiteral("Серия"));
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Чёрная вдова"));
}

// Every control that takes input is reached by Tab, in the designed order.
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
    EXPECT_EQ(reached(form.TabInfo, form.e_Race),
              (std::vector<QWidget*>{form.e_Race, form.e_Type, form.e_Mod, form.eWeapons,
                                     form.eArtf, form.eCapacity, form.ePrice, form.eTime,
                                     form.eProbability, form.ePercent}));
    EXPECT_EQ(reached(form.TabSearch, form.cbMalok),
              (std::vector<QWidget*>{
                  form.cbMalok,      form.cbPeleng,      form.cbHuman,    form.cbFayan,
                  form.cbGhaal,      form.AnyRaceBtn,    form.cbRanger,   form.cbMilitary,
                  form.cbPirate,     form.cbTransport,   form.cbLiner,    form.cbDipl,
                  form.AnyTypeBtn,   form.e1_Weapons,    form.e1_Artf,    form.cb1Radar,
                  form.cb1Scanner,   form.cb1Droid,      form.cb1Tractor, form.cb1Shield,
                  form.cb1Afterburn, form.StartSearchBtn}));
    EXPECT_EQ(reached(form.TabAbout, form.Label5),
              (std::vector<QWidget*>{form.Label5, form.Label6}));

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
    EXPECT_TRUE(samePixels(
        about, withBottomLeftTransparent(QPixmap(QStringLiteral(":/about/about") + suffix))));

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

} // namespace

namespace {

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
