#include "ui/results_model.h"

#include "ui/catalogue_text.h"

TResultsModel::TResultsModel(const THullCatalogue& catalogue, const std::vector<TSearchHit>& hits,
                             QObject* parent)
    : QAbstractTableModel(parent), m_catalogue(catalogue), m_hits(hits) {}

void TResultsModel::setHeaderTexts(const std::array<QString, ColumnCount>& texts) {
    m_header = texts;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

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
    endResetModel();
}

std::size_t TResultsModel::hitCount() const {
    return m_showing ? m_hits.size() : 0;
}

std::optional<TSearchHit> TResultsModel::hitOfRow(int row) const {
    if (row < 1 || static_cast<std::size_t>(row) > hitCount())
        return std::nullopt;
    return m_hits[static_cast<std::size_t>(row - 1)];
}

int TResultsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return hitCount() == 0 ? 1 : static_cast<int>(hitCount());
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TResultsModel::cellText(int row, int column) const {
    const std::optional<TSearchHit> hit = hitOfRow(row);
    if (!hit)
        return {};
    switch (column) {
    case 0:
        return QString::number(row);
    case 1:
        return m_races[hit->RaceIndex];
    case 2:
        return m_types[hit->TypeIndex];
    case 3:
        return hit->SeriesIndex < m_catalogue.SeriesNames.size()
                   ? fromCatalogueText(m_catalogue.SeriesNames[hit->SeriesIndex])
                   : QString();
    case 4:
    case 5: {
        TEffectiveHull hull{};
        if (!m_catalogue.ComputeEffectiveHull(hit->RaceIndex, hit->TypeIndex, hit->SeriesIndex,
                                              hull))
            return {};
        return QString::number(column == 4 ? hull.Weapons : hull.Artifacts);
    }
    default:
        return {};
    }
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
