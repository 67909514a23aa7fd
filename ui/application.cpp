/*
 * Collects the settings paths, screen measurements and program file that a window starts from, and
 * copies a window's title back to the application as its name.
 */
#include "ui/application.h"

#include <QApplication>
#include <QScreen>

#include "settings/settings.h"

namespace vantor::ui {

StartupEnvironment currentStartupEnvironment() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    StartupEnvironment environment{
        currentSettingsPaths(),
        screen->size(),
        QCoreApplication::applicationFilePath(),
    };
    // Unlike the full size above, this leaves out what the desktop reserves, such as a taskbar.
    environment.availableArea = screen->availableGeometry();
    return environment;
}

void nameApplicationAfter(const TForm1& form) {
    QApplication::setApplicationName(form.applicationTitle());
}

}  // namespace vantor::ui
