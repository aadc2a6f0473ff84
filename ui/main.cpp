// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    return runProgram(application);
}
