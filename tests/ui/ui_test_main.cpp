#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"

#include <QTabWidget>

QString pageCaptions(const TMainForm& form) {
    QStringList row;
    for (int i = 0; i < form.PageControl->count(); ++i)
        row << form.PageControl->tabText(i);
    return row.join(QLatin1Char('|'));
}

bool samePixels(const QPixmap& a, const QPixmap& b) {
    const QImage x = a.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.toImage().convertToFormat(QImage::Format_ARGB32);
    return !x.isNull() && x == y;
}

QStringList row(const TMainForm& form, int k) {
    QStringList cells;
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        cells << form.SearchResultsModel->cellText(k, c);
    return cells;
}

int rows(const TMainForm& form) {
    return static_cast<int>(form.SearchResultsModel->hitCount());
}

void untickAll(const std::vector<QCheckBox*>& boxes) {
    for (QCheckBox* box : boxes)
        box->setChecked(false);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TApplication app(argc, argv);
    app.Title = QStringLiteral("Кварцелинтовен - типы корпусов");
    return RUN_ALL_TESTS();
}
