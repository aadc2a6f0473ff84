// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The results page: the numbered table of hits, and the jump from a row to its hull.
#include "catalogue/hull_search.h"
#include "ui/application.h"
#include "ui/catalogue_text.h"
#include "ui/main_form.h"
#include "ui/results_grid.h"
#include "ui/results_model.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Draws a cell's text as it is: a row number cut to "1…" reads as another number.
class TWholeTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

void TMainForm::buildResultsPage() {
    TabResults = new QWidget;
    TabResults->setObjectName(QStringLiteral("TabResults"));
    PageControl->addPage(TabResults, QStringLiteral("Результаты"));

    SearchResultsModel = new TResultsModel(Catalogue, SearchHits, this);
    SearchResults = new TResultsGrid(TabResults);
    // Hidden before the model comes, so that the numbers are never measured.
    SearchResults->verticalHeader()->hide();
    SearchResults->setModel(SearchResultsModel);
    SearchResults->setAccessibleName(QStringLiteral("Результаты поиска"));
    SearchResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    SearchResults->setSelectionMode(QAbstractItemView::SingleSelection);
    SearchResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SearchResults->setTabKeyNavigation(true);
    SearchResults->setShowGrid(true);
    SearchResults->setWordWrap(false);
    SearchResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum first: the default is clamped to it, and a style with a larger one (the native
    // Windows style) would otherwise win.
    SearchResults->verticalHeader()->setMinimumSectionSize(18);
    SearchResults->verticalHeader()->setDefaultSectionSize(18);
    QHeaderView* header = SearchResults->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(8);
    header->setFixedHeight(18);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        header->resizeSection(c, TResultsModel::designedWidth(c));
    SearchResults->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SearchResults->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    SearchResults->setItemDelegateForColumn(0, new TWholeTextDelegate(SearchResults));

    // The table fills the page.
    auto* layout = new QVBoxLayout(TabResults);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SearchResults);

    connect(SearchResultsModel, &QAbstractItemModel::modelReset, this, [this] {
        runHandler([this] {
            SearchResults->setCurrentIndex(SearchResultsModel->index(0, 0));
            // The last row holds the largest number.
            SearchResults->widenColumnToFit(0, SearchResultsModel->rowCount() - 1);
        });
    });
    connect(SearchResults, &TResultsGrid::doubleClicked, this,
            bound(&TMainForm::SearchResultsDblClick, SearchResults));
    SearchResults->OnKeyPress = boundKey(&TMainForm::SearchResultsKeyPress);
}

void TMainForm::SearchResultsDblClick(QObject*) {
    // The table's own rows decide: its blank row stands for no hull, whatever SearchHits kept.
    const std::optional<TSearchHit> hit =
        SearchResultsModel->hitOfRow(SearchResults->currentIndex().row() + 1);
    if (!hit)
        return;
    e_Race->setCurrentIndex(hit->RaceIndex);
    e_Type->setCurrentIndex(hit->TypeIndex);
    e_TypeChange(e_Type);
    const QString name = fromCatalogueText(Catalogue.SeriesNames.at(hit->SeriesIndex));
    const int item = e_Mod->findText(name, Qt::MatchFixedString);
    if (item >= 0)
        e_Mod->setCurrentIndex(item);
    e_ModSelect(e_Mod);
    setActivePage(TabInfo);
}

void TMainForm::SearchResultsKeyPress(QObject* sender, char16_t& key) {
    if (key == 13)
        SearchResultsDblClick(sender);
}
