#include "ui/results_model.h"

#include "ui/main_form.h"

TResultsModel::TResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TResultsModel::setHeaderTexts(const std::array<QString, ColumnCount>& texts) {
    m_header = texts;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void TResultsModel::clearToBlankRow() {
    beginResetModel();
    m_hits = nullptr;
    m_count = 0;
    endResetModel();
}

void TResultsModel::setHits(const std::vector<TSearchHit>& hits,
                            const std::array<QString, RaceCount>& races,
                            const std::array<QString, ShipTypeCount>& types) {
    beginResetModel();
    m_hits = &hits;
    m_count = hits.size();
    m_races = races;
    m_types = types;
    endResetModel();
}

int TResultsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return m_count == 0 ? 1 : static_cast<int>(m_count);
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TResultsModel::cellText(int row, int column) const {
    if (row < 1 || !m_hits || static_cast<std::size_t>(row) > m_count)
        return {};
    const TSearchHit& hit = (*m_hits)[static_cast<std::size_t>(row - 1)];
    switch (column) {
    case 0:
        return QString::number(row);
    case 1:
        return m_races[hit.RaceIndex];
    case 2:
        return m_types[hit.TypeIndex];
    case 3:
        return fromCatalogueText(Catalogue.SeriesNames.at(hit.SeriesIndex));
    case 4:
    case 5: {
        TEffectiveHull hull{};
        if (!Catalogue.ComputeEffectiveHull(hit.RaceIndex, hit.TypeIndex, hit.SeriesIndex, hull))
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
