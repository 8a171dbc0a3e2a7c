// The floor for start-up: a bare Qt window, shown until the process is ended. With --text it
// shows a line of text, so that the font system is set up as for any window with words in it.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(359, 426);
    if (text) {
        new QLabel(QStringLiteral("Aktuální čas"), &window);
    }
    window.show();
    return app.exec();
}
