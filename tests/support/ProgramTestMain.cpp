#include "support/ProgramTestMain.h"
#include "app/Application.h"
#include "support/TestMain.h"

RecordingDialogs& ApplicationDialogs() {
    static RecordingDialogs dialogs;
    return dialogs;
}

// For tests of what the program's own application object adds.
int main(int argc, char** argv) {
    return RunTests<SomnivoApplication>(argc, argv, ApplicationDialogs());
}
