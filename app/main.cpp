// Vantor: one window, the event loop, and the end of the program when "Quitter" asks for it.
#include <QApplication>

#include <csignal>
#include <utility>

#include "platform/descriptor_budget.h"
#include "ui/application.h"
#include "ui/desktop_session.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A settings file past the file-size limit is a failed write and its error box, not the end
    // of the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The program takes no arguments of its own, and none of Qt's either.
    int qtArgc = argc > 0 ? 1 : 0;
    vantor::ui::silenceRuntimeDirWarning();
    QApplication app(qtArgc, argv);
    vantor::ui::installQtFrench(app);

    vantor::ui::StartupEnvironment environment = vantor::ui::currentStartupEnvironment();
    environment.descriptorBudget = vantor::platform::raiseDescriptorLimit();
    vantor::ui::TForm1 form(std::move(environment));
    vantor::ui::nameApplicationAfter(form);
    QObject::connect(&form, &vantor::ui::TForm1::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    form.show();
    return QApplication::exec();
}
