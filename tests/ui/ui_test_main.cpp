// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <string>

QString pageCaptions(const TMainForm& form) {
    QStringList row;
    for (int i = 0; i < form.PageControl->count(); ++i)
        row << form.PageControl->tabText(i);
    return row.join(QLatin1Char('|'));
}

bool samePixels(const QPixmap& a, const QPixmap& b) {
    const QImage x = a.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.toImage().convertToFormat(QImage::Format_ARGB32);
    // The common format keeps storage differences out of the comparison, and two null pictures
    // count as different, so a picture that failed to load cannot pass.
    return !x.isNull() && x == y;
}

QStringList row(const TMainForm& form, int k) {
    QStringList cells;
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        cells << form.SearchResultsModel->cellText(k, c);
    return cells;
}

int rows(const TMainForm& form) {
    // Counts hits, not model rows: the model shows one blank row before a search.
    return static_cast<int>(form.SearchResultsModel->hitCount());
}

void untickAll(const std::vector<QCheckBox*>& boxes) {
    for (QCheckBox* box : boxes)
        box->setChecked(false);
}

std::string controlName(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            name = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            name = label->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            name = group->title();
        else
            name = w->accessibleName();
    }
    return std::string(w->metaObject()->className()) + " \"" + name.toStdString() + "\"";
}

QString controlNames(const std::vector<QWidget*>& controls) {
    QString names;
    for (const QWidget* control : controls)
        names +=
            QLatin1Char('\n') + QString::fromStdString(control ? controlName(control) : "none");
    return names;
}

QCheckBox* checkBoxCaptioned(const QWidget* group, const char* caption) {
    // Direct children only, so a box of the same caption in a nested group is not taken.
    for (QCheckBox* box : group->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        if (box->text() == QString::fromUtf8(caption))
            return box;
    }
    return nullptr;
}

namespace {

// GoogleTest's filter patterns: '*' any run of characters, '?' any one.
bool matches(const char* name, const char* pattern) {
    // The star either ends here or takes one more character and stays: "*b" passes over "a." in
    // "a.b", then matches "b".
    if (*pattern == '*')
        return matches(name, pattern + 1) || (*name && matches(name + 1, pattern));
    if (!*pattern)
        return !*name;
    return *name && (*pattern == '?' || *pattern == *name) && matches(name + 1, pattern + 1);
}

// GoogleTest passes a filter that selects nothing: each pattern the filter names (before its
// negative part) has to select a test, so that a renamed test fails the run that names it.
bool everyPatternSelectsATest() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const std::string positive = filter.substr(0, filter.find('-'));
    bool all = true;
    std::size_t from = 0;
    while (from <= positive.size()) {
        // The last pattern has no colon after it, so it ends at the string's end; from then passes
        // the size and stops the loop. "A.*:B.x" gives 0 to 3, then 4 to 7.
        const std::size_t to = std::min(positive.find(':', from), positive.size());
        const std::string pattern = positive.substr(from, to - from);
        from = to + 1;
        if (pattern.empty())
            continue;
        bool selected = false;
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        for (int i = 0; i < unit.total_test_suite_count() && !selected; ++i) {
            const testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count() && !selected; ++j) {
                const testing::TestInfo& test = *suite.GetTestInfo(j);
                const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
                // A test that the negative part excludes does not count as selected.
                selected = test.should_run() && matches(name.c_str(), pattern.c_str());
            }
        }
        if (!selected) {
            std::fprintf(stderr, "the filter's pattern \"%s\" selects no test\n", pattern.c_str());
            all = false;
        }
    }
    return all;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TApplication app(argc, argv);
    app.Title = ApplicationTitle;
    const int status = RUN_ALL_TESTS();
    return everyPatternSelectsATest() ? status : 1;
}
