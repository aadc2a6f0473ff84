// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The program's start-up up to its first painted window, then out.
#include "bench/first_paint.h"
#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TQuitAfterFirstPaint quitter;
    application.installEventFilter(&quitter);
    const int status = runProgram(application);
    // Ending without a paint is a failure, so that a broken start-up cannot pass as a fast one.
    return quitter.painted() ? status : 3;
}
