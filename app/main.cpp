// Vantor: one window, the event loop, and the end of the program when "Quitter" asks for it.
#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/descriptor_budget.h"
#include "platform/thread_start.h"
#ifndef _WIN32
#include <QClipboard>

#include "app/clipboard_keeper.h"
#endif
#include "ui/application.h"
#include "ui/desktop_session.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A settings file past the file-size limit is a failed write and its error box, not the end
    // of the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Under an address-space limit, the readers' heaps would take what the lists need.
    vantor::platform::shareThreadHeaps();
    // Asked before any display is opened, so that it works where there is none.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("vantor " VANTOR_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
#ifndef _WIN32
    if (argc > 1 && std::strcmp(argv[1], vantor::app::kKeeperSwitch) == 0)
        return vantor::app::runClipboardKeeper();
#endif
    // The program takes no other arguments of its own, and none of Qt's either.
    int qtArgc = argc > 0 ? 1 : 0;
    vantor::ui::silenceRuntimeDirWarning();
    QApplication app(qtArgc, argv);
    vantor::ui::installQtFrench(app);
    // The desktop's name for the window, so that its taskbar shows the menu entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantor.Vantor"));

    vantor::ui::StartupEnvironment environment = vantor::ui::currentStartupEnvironment();
    environment.descriptorBudget = vantor::platform::raiseDescriptorLimit();
    vantor::ui::TForm1 form(std::move(environment));
    vantor::ui::nameApplicationAfter(form);
    QObject::connect(&form, &vantor::ui::TForm1::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    form.show();
    const int status = QApplication::exec();
#ifndef _WIN32
    // Qt hands the clipboard to a clipboard manager at its end where one runs; the keeper, which
    // stands back for one, serves it where none does.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && clipboard->ownsClipboard()) {
        vantor::app::keepClipboardAfterExit(clipboard->text().toStdString(),
                                            qEnvironmentVariable("DISPLAY").toStdString());
    }
#endif
    return status;
}
