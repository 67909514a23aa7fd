#include "ui/application.h"

#include <QApplication>
#include <QScreen>

#include "settings/settings.h"

#ifdef VANTOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace vantor::ui {

StartupEnvironment currentStartupEnvironment() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    StartupEnvironment environment{
        currentSettingsPaths(),
        screen->size(),
        QCoreApplication::applicationFilePath(),
    };
    environment.availableArea = screen->availableGeometry();
    return environment;
}

void nameApplicationAfter(const TForm1& form) {
    QApplication::setApplicationName(form.applicationTitle());
    QApplication::setWindowIcon(form.windowIcon());
}

FontConfigWarmUp::FontConfigWarmUp() {
#ifdef VANTOR_HAVE_FONTCONFIG
    // The library loads its default configuration once per process, safely from any thread;
    // Qt's own first call then finds it loaded.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace vantor::ui
