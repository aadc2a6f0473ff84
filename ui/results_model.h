// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/hull_catalogue.h"
#include "catalogue/hull_search.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The rows of the results table as a view over the hits, so that a search with millions of
// hits costs no widget item per cell and four bytes a row: the slot counts of a row are
// worked out when it is drawn. With no hits it shows one blank row.
class TResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns' titles, widths and values are one table in results_model.cpp, which holds
    // this count to its rows.
    static constexpr int ColumnCount = 6;

    // The catalogue and the hits stay the caller's and outlive the model. Each row is looked up
    // in the hits as they stand, so hits emptied behind the model show as nothing, not as
    // memory past their end.
    TResultsModel(const THullCatalogue& catalogue, const std::vector<TSearchHit>& hits,
                  QObject* parent = nullptr);

    // The header row shows the columns' titles from here on; until then it is blank.
    void showTitles();
    // The width in pixels the design gives the column.
    static int designedWidth(int column);
    void clearToBlankRow();
    // Shows the hits as they are now; race and ship-type captions by index, as the search
    // page's boxes show them.
    void showHits(const std::array<QString, RaceCount>& races,
                  const std::array<QString, ShipTypeCount>& types);

    std::size_t hitCount() const;
    // The hit of a row (1-based, as the table counts rows under its header), if it has one.
    std::optional<TSearchHit> hitOfRow(int row) const;
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const THullCatalogue& m_catalogue;
    const std::vector<TSearchHit>& m_hits;
    bool m_showing = false;
    std::array<QString, ColumnCount> m_header;
    std::array<QString, RaceCount> m_races;
    std::array<QString, ShipTypeCount> m_types;
};
