#include "ui/application.h"

#include <QApplication>
#include <QScreen>

#include "settings/settings.h"

namespace vantor::ui {

StartupEnvironment currentStartupEnvironment() {
    return StartupEnvironment{
        currentSettingsPaths(),
        QGuiApplication::primaryScreen()->size(),
        QCoreApplication::applicationFilePath(),
    };
}

void nameApplicationAfter(const TForm1& form) {
    QApplication::setApplicationName(form.applicationTitle());
    QApplication::setWindowIcon(form.windowIcon());
}

}  // namespace vantor::ui
