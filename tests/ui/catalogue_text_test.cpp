// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Catalogue texts are data: whatever markup they look like, the window shows them as they stand.
#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

class CatalogueText : public WindowTest {};

std::string repeated(const std::string& part, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// Texts that a rich-text layout would crash on, hang on, load files for or restyle.
std::vector<std::string> hostileTexts() {
    const std::string cell = "<table><tr><td>";
    return {
        repeated(cell, 0xFFFF / cell.size()), // as long as a text of the block can be
        repeated(cell, 20),
        "<img src=\"/dev/zero\">",
        "<img src=\"/etc/passwd\">",
        "<b>x</b>",
        "&amp;",
    };
}

bool paints(QWidget* page) {
    const QPixmap shot = page->grab();
    return !shot.isNull() && shot.size() == page->size() * shot.devicePixelRatio();
}

TEST_F(CatalogueText, CatalogueTextsThatLookLikeMarkupShowLiterally) {
    const std::vector<std::string> texts = hostileTexts();
    ASSERT_LE(texts[0].size(), 0xFFFFu);
    TTempDir dir;
    TBlockFixture block;
    for (const std::string& text : texts)
        block.addSeries(text, text, TBlockFixture::series(1, 1));
    TMainForm& form = open(block.write(dir / "exe"));
    ASSERT_TRUE(Boxes.empty());
    form.show();
    ASSERT_EQ(form.e_Mod->count(), static_cast<int>(texts.size()));

    for (int i = 0; i < form.e_Mod->count(); ++i) {
        const QString text = fromCatalogueText(texts[static_cast<std::size_t>(i)]);
        SCOPED_TRACE(text.left(40).toStdString());
        form.e_Mod->setCurrentIndex(i);
        form.e_ModSelect(form.e_Mod);
        EXPECT_EQ(form.e_Mod->currentText(), text);
        EXPECT_EQ(form.DescrText->text(), text);
        EXPECT_EQ(form.DescrText->textFormat(), Qt::PlainText);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(form.DescrText)->text(QAccessible::Name),
                  text);
        EXPECT_TRUE(paints(form.TabInfo));
        QApplication::processEvents();
    }

    // No label of the window lays its text out as markup, whatever it shows.
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }

    // The results table's series column, as drawn and as a screen reader reads it.
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_EQ(form.SearchResultsModel->hitCount(), texts.size());
    EXPECT_TRUE(paints(form.TabResults));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.SearchResults);
    ASSERT_TRUE(table && table->tableInterface());
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        const QString text = fromCatalogueText(texts[static_cast<std::size_t>(row)]);
        EXPECT_EQ(form.SearchResultsModel->cellText(row + 1, 3), text);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 3);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(QAccessible::Name), text);
    }
}

} // namespace
