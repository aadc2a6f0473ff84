// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The floor of start-up: a bare window of the program's size, up to its first paint, then out.
#include "bench/first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TQuitAfterFirstPaint quitter;
    application.installEventFilter(&quitter);
    QWidget window;
    window.setFixedSize(421, 306);
    window.show();
    const int status = application.exec();
    return quitter.painted() ? status : 3;
}
