// The floor of the start-up measurement: a bare Qt application with one window and one label,
// up to its event loop. docs/performance.md compares the configurator's start-up with it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto *label = new QLabel("GX114", &window);
    label->move(16, 8);
    window.show();
    return QApplication::exec();
}
