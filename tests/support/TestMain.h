#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Runs the tests of a program on an application object of the given kind: QCoreApplication
// where no test makes a window, QApplication where one does. Tests run without a display.
template <class Application>
int RunTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No test may touch the user's own automatic play list.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
