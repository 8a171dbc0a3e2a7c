#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Runs the tests of a program on an application object of the given kind: QCoreApplication
// where no test makes a window, QApplication where one does, the program's own where a test needs
// what it adds; `more` goes to its constructor after the arguments. Tests run without a display.
template <class Application, class... More>
int RunTests(int argc, char** argv, More&... more) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No test may touch the user's own automatic play list.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv, more...);
    return RUN_ALL_TESTS();
}
