// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Resident memory of the whole program over page switches while a screen reader listens: each
// page shown is handed out to readers as new objects, and what that replaces must be given
// back. Runs where a reader can listen (bench/page_switch_memory.sh starts it with a reader
// client on a bus of its own) and prints the resident memory every 100 switches, then the
// growth per switch.
#include "catalogue/block_file.h"
#include "ui/application.h"
#include "ui/main_form.h"
#include "ui/page_control.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTabBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Lets the reader client ask what it asks of the page shown.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    const int switches = argc > 1 ? std::atoi(argv[1]) : 1000;
    TMainForm form(ownExecutablePath());
    form.show();
    form.activateWindow();
    const QDeadlineTimer deadline(30000);
    while (!QAccessible::isActive() && !deadline.hasExpired())
        settle(10);
    if (!QAccessible::isActive()) {
        std::fprintf(stderr, "no screen reader listens: run with bench/page_switch_memory.sh\n");
        return 2;
    }
    form.StartSearchBtnClick(form.StartSearchBtn); // the results page joins the row
    TPageControl* pages = form.PageControl;
    pages->tabBar()->setFocus();
    // First rounds of every page, so that what is made once, and the heap that the renewals'
    // objects come and go in, are made before the count.
    for (int i = 0; i < 300; ++i) {
        pages->setCurrentIndex((pages->currentIndex() + 1) % pages->count());
        settle(2);
    }
    const long first = residentKiB();
    std::printf("switches resident_KiB\n%8d %12ld\n", 0, first);
    long last = first;
    for (int i = 1; i <= switches; ++i) {
        pages->setCurrentIndex((pages->currentIndex() + 1) % pages->count());
        settle(2);
        if (i % 100 == 0) {
            last = residentKiB();
            std::printf("%8d %12ld\n", i, last);
            std::fflush(stdout);
        }
    }
    std::printf("growth: %.0f bytes a switch (%ld KiB over %d switches)\n",
                1024.0 * double(last - first) / switches, last - first, switches);
    return 0;
}
