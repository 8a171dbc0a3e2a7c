#include <QCoreApplication>

#include "support/TestMain.h"

// For tests of window-free code.
int main(int argc, char** argv) {
    return RunTests<QCoreApplication>(argc, argv);
}
