#include <QApplication>

#include "support/TestMain.h"

// For tests that make windows.
int main(int argc, char** argv) {
    return RunTests<QApplication>(argc, argv);
}
