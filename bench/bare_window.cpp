// The floor for start-up: a bare Qt window, shown until the process is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(359, 426);
    window.show();
    return app.exec();
}
