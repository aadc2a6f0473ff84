// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/keys.h"

#include <QAccessible>
#include <QTableView>

// The string grid of the results page: the current row opens on a double-click anywhere on
// the table (header and blank area included) and on Enter.
class TResultsGrid : public QTableView, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit TResultsGrid(QWidget* parent);
    ~TResultsGrid() override;

    // The current row, tab-separated under the column names, as users of tables expect.
    QString currentRowText() const;
    // Wider only, so a width the user dragged stays while the cell's text fits it.
    void widenColumnToFit(int column, int row);
    void setSelectionModel(QItemSelectionModel* selection) override;

    TKeyPressHandler OnKeyPress;

signals:
    void doubleClicked(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void accessibilityActiveChanged(bool active) override;
    void revealHeader();
    void tellOfCurrentCell();
    void keepCurrentRowSelected(const QItemSelection& selected);

    bool m_headerWaiting = false;
    bool m_keepingCurrent = false;
    // A double-click counts only where its first press, too, went to the table.
    bool m_pressedSinceShown = false;
};
