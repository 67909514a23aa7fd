// The reference for the window's start-up: a Qt Widgets program that shows one empty window of
// the same size and ends once it is painted, with the same translation of Qt's texts loaded.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "bench/first_paint.h"
#include "ui/desktop_session.h"

int main(int argc, char** argv) {
    int qtArgc = argc > 0 ? 1 : 0;
    vantor::ui::silenceRuntimeDirWarning();
    QApplication app(qtArgc, argv);
    vantor::ui::installQtFrench(app);
    QWidget window;
    window.resize(1607, 750);
    vantor::bench::quitAtFirstPaint(window);
    window.show();
    return QApplication::exec();
}
