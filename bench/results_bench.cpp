// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// What the user waits for after Start with every hull a hit: the search, the table's model and
// the table painted, on generated catalogues of growing size.
#include "bench/bench_blocks.h"
#include "bench/bench_report.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/main_form.h"
#include "ui/results_model.h"

#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// Notes each paint of the watched widget.
class TPaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop until the widget has painted, as the user would see it.
bool waitForPaint(TPaintWatch& watch) {
    watch.painted = false;
    for (int round = 0; round < 1000 && !watch.painted; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return watch.painted;
}

void untickEquipment(TMainForm& form) {
    for (const auto box : RequiredEquipmentBoxes)
        (form.*box)->setChecked(false);
}

// Back to the search page with no results, as before the user's first search.
void resetToSearchPage(TMainForm& form) {
    form.SearchResultsModel->clearToBlankRow();
    SearchHits = std::vector<TSearchHit>();
    form.setActivePage(form.TabSearch);
    form.PageControl->setTabVisible(form.TabResults, false);
    QCoreApplication::processEvents();
}

void BM_SearchAndFillResultsTable(benchmark::State& state) {
    bool boxShown = false;
    desktop::setMessageBoxHook([&](const desktop::TMessageBox&) { boxShown = true; });
    auto form = std::make_unique<TMainForm>(generatedBlockFile(static_cast<int>(state.range(0))));
    if (Catalogue.seriesCount() != state.range(0)) {
        state.SkipWithError("the generated block did not load");
        return;
    }
    form->show();
    TPaintWatch watch;
    form->SearchResults->viewport()->installEventFilter(&watch);
    untickEquipment(*form);
    QCoreApplication::processEvents();

    std::size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetToSearchPage(*form);
        state.ResumeTiming();
        form->StartSearchBtnClick(form->StartSearchBtn);
        if (!waitForPaint(watch)) {
            state.SkipWithError("the results table never painted");
            break;
        }
        hits = form->SearchResultsModel->hitCount();
    }
    if (boxShown || hits == 0 ||
        static_cast<std::size_t>(form->SearchResultsModel->rowCount()) != hits)
        state.SkipWithError("the table does not hold the hits");
    reportCount(state, static_cast<double>(hits), "hits");

    form.reset();
    desktop::setMessageBoxHook({});
}
BENCHMARK(BM_SearchAndFillResultsTable)
    ->Arg(MaximumSeriesCount / 100)
    ->Arg(MaximumSeriesCount / 10)
    ->Arg(MaximumSeriesCount)
    ->ArgName("series")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // No display is needed; an explicit choice of platform still wins.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
