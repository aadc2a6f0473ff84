#include "application.h"
#include "main_form.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    return RunProgram(application);
}
