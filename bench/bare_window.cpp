// The floor for start-up: a bare Qt window, shown until the process is ended. With --text it
// shows a line of text, so that the font system is set up as for any window with words in it.
// With --cover it lies over the whole screen, above every window, named "cover".
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const auto option = [&](const char* name) {
        return argc > 1 && std::strcmp(argv[1], name) == 0;
    };
    QApplication app(argc, argv);
    QWidget window;
    window.resize(359, 426);
    if (option("--text")) {
        new QLabel(QStringLiteral("Aktuální čas"), &window);
    }
    if (option("--cover")) {
        window.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        window.setWindowTitle(QStringLiteral("cover"));
        window.setGeometry(window.screen()->geometry());
    }
    window.show();
    return app.exec();
}
