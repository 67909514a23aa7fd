// The second reference for the window's start-up: the minimal window with one line of text in
// it, in the window's own font, so that it pays what any window with text pays (fontconfig's
// first match, FreeType's glyphs) and nothing of Vantor's controls.
#include <QApplication>
#include <QFont>
#include <QLabel>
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
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    window.setFont(font);
    QLabel line(QStringLiteral("répertoire courant"), &window);
    line.move(36, 48);
    vantor::bench::quitAtFirstPaint(window);
    window.show();
    return QApplication::exec();
}
