// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/results_model.h"

#include "ui/catalogue_text.h"

#include <string_view>

namespace {

// What a cell is worked out from.
struct TCell {
    int Row; // 1-based, as the table counts rows under its header
    const TSearchHit& Hit;
    const THullCatalogue& Catalogue;
    const std::array<QString, RaceCount>& Races;
    const std::array<QString, ShipTypeCount>& Types;
};

QString slotCount(const TCell& cell, bool weapons) {
    TEffectiveHull hull{};
    // A hull that cannot be computed leaves the cell blank, which differs from a count of 0.
    if (!cell.Catalogue.ComputeEffectiveHull(cell.Hit.RaceIndex, cell.Hit.TypeIndex,
                                             cell.Hit.SeriesIndex, hull))
        return {};
    return QString::number(weapons ? hull.Weapons : hull.Artifacts);
}

struct TColumn {
    std::u16string_view Title;
    int Width;
    // A plain function pointer, so the functions below capture nothing and get all they need
    // through the cell.
    QString (*Value)(const TCell&);
};

// Column 2 holds the ship type under the title "Корпус", as designed.
constexpr TColumn Columns[] = {
    {u"№", 27, [](const TCell& c) { return QString::number(c.Row); }},
    {u"Раса", 64, [](const TCell& c) { return c.Races[c.Hit.RaceIndex]; }},
    {u"Корпус", 64, [](const TCell& c) { return c.Types[c.Hit.TypeIndex]; }},
    {u"Серия", 122,
     [](const TCell& c) {
         // A series index past the names gives an empty cell instead of a read beyond the list.
         return c.Hit.SeriesIndex < c.Catalogue.SeriesNames.size()
                    ? fromCatalogueText(c.Catalogue.SeriesNames[c.Hit.SeriesIndex])
                    : QString();
     }},
    {u"Оружие", 45, [](const TCell& c) { return slotCount(c, true); }},
    {u"Артефакты", 63, [](const TCell& c) { return slotCount(c, false); }},
};
static_assert(std::size(Columns) == TResultsModel::ColumnCount);

} // namespace

TResultsModel::TResultsModel(const THullCatalogue& catalogue, const std::vector<TSearchHit>& hits,
                             QObject* parent)
    : QAbstractTableModel(parent), m_catalogue(catalogue), m_hits(hits) {}

void TResultsModel::showTitles() {
    for (std::size_t c = 0; c < m_header.size(); ++c)
        m_header[c] =
            QStringView(Columns[c].Title.data(), qsizetype(Columns[c].Title.size())).toString();
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int TResultsModel::designedWidth(int column) {
    return column >= 0 && column < ColumnCount ? Columns[column].Width : 0;
}

// The hits themselves are left alone; only the flag hides them.
void TResultsModel::clearToBlankRow() {
    beginResetModel();
    m_showing = false;
    endResetModel();
}

void TResultsModel::showHits(const std::array<QString, RaceCount>& races,
                             const std::array<QString, ShipTypeCount>& types) {
    beginResetModel();
    m_showing = true;
    m_races = races;
    m_types = types;
    // The reset signal makes the results page select the first row and fit the number column to
    // the last one, so the flag and captions must be in place before it.
    endResetModel();
}

std::size_t TResultsModel::hitCount() const {
    return m_showing ? m_hits.size() : 0;
}

std::optional<TSearchHit> TResultsModel::hitOfRow(int row) const {
    // Row 0 has to be refused here, as row - 1 would wrap to a huge index. With 3 hits, rows 1 to
    // 3 have one and row 4 has none.
    if (row < 1 || static_cast<std::size_t>(row) > hitCount())
        return std::nullopt;
    return m_hits[static_cast<std::size_t>(row - 1)];
}

int TResultsModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children; this is a flat table.
    if (parent.isValid())
        return 0;
    // The one row reported without hits is the blank one: hitOfRow(1) finds nothing then, and its
    // cells come out empty.
    return hitCount() == 0 ? 1 : static_cast<int>(hitCount());
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TResultsModel::cellText(int row, int column) const {
    const std::optional<TSearchHit> hit = hitOfRow(row);
    if (!hit)
        return {};
    if (column < 0 || column >= ColumnCount)
        return {};
    // The cell only refers to the local copy of the hit, which lives until the text has been made.
    return Columns[column].Value({row, *hit, m_catalogue, m_races, m_types});
}

QVariant TResultsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cellText(index.row() + 1, index.column());
}

QVariant TResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return m_header[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TResultsModel::flags(const QModelIndex& index) const {
    // The blank row can be selected as well, so code acting on the current row must ask hitOfRow()
    // whether there is a hit.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
