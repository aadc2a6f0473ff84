#pragma once

#include "catalogue/hull_search.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

// The rows of the results table as a view over the hits, so that a search with millions of
// hits costs no widget item per cell and four bytes a row: the slot counts of a row are
// worked out when it is drawn. With no hits it shows one blank row.
class TResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 6;

    explicit TResultsModel(QObject* parent = nullptr);

    void setHeaderTexts(const std::array<QString, ColumnCount>& texts);
    void clearToBlankRow();
    // Race and ship-type captions by index, as the search page's boxes show them.
    // The hits stay the caller's and must outlive their showing.
    void setHits(const std::vector<TSearchHit>& hits, const std::array<QString, RaceCount>& races,
                 const std::array<QString, ShipTypeCount>& types);

    std::size_t hitCount() const { return m_count; }
    // The texts of one row (1-based, as the table counts rows under its header).
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::array<QString, ColumnCount> m_header;
    const std::vector<TSearchHit>* m_hits = nullptr;
    std::size_t m_count = 0;
    std::array<QString, RaceCount> m_races;
    std::array<QString, ShipTypeCount> m_types;
};
