// The program's start-up as app/main.cpp does it, ending once the window has been painted.
#include <QApplication>
#include <QScreen>

#include "bench/first_paint.h"
#include "settings/settings.h"
#include "ui/tform1.h"

int main(int argc, char** argv) {
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);

    vantor::ui::StartupEnvironment environment{
        vantor::currentSettingsPaths(),
        QGuiApplication::primaryScreen()->size(),
        QCoreApplication::applicationFilePath(),
    };
    vantor::ui::TForm1 form(std::move(environment));
    QApplication::setApplicationName(form.applicationTitle());
    QApplication::setWindowIcon(form.windowIcon());
    vantor::bench::quitAtFirstPaint(form);
    form.show();
    return QApplication::exec();
}
