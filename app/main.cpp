// Vantor: one window, the event loop, and the end of the program when "Quitter" asks for it.
#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/descriptor_budget.h"
#ifndef _WIN32
#include <unistd.h>
#include <QClipboard>
#include <QDialog>
#include <QSocketNotifier>

#include <memory>

#include "app/clipboard_keeper.h"
#include "platform/ending_signals.h"
#endif
#include "ui/application.h"
#include "ui/desktop_session.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A settings file past the file-size limit is a failed write and its error box, not the end
    // of the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Asked before any display is opened, so that it works where there is none.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("vantor " VANTOR_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
#ifndef _WIN32
    if (argc > 1 && std::strcmp(argv[1], vantor::app::kKeeperSwitch) == 0)
        return vantor::app::runClipboardKeeper(argc, argv);
    // Caught from the start, so that one that comes during start-up is handled once the loop
    // runs.
    const int endingSignals = vantor::platform::catchEndingSignals();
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
#ifndef _WIN32
    // SIGTERM, SIGINT or SIGHUP ends the window as its close box does: nothing is saved, a
    // running run goes on to its end, and the clipboard goes to the keeper below. The boxes
    // open at that moment are closed as by their close box, so that nothing waits for the
    // user. A second signal ends the program at once.
    std::unique_ptr<QSocketNotifier> signalled;
    if (endingSignals >= 0) {
        signalled = std::make_unique<QSocketNotifier>(endingSignals, QSocketNotifier::Read);
        QObject::connect(signalled.get(), &QSocketNotifier::activated, &form,
                         [&form, endingSignals] {
                             char number = 0;
                             while (::read(endingSignals, &number, 1) > 0) {
                             }
                             form.close();
                             for (QWidget* w : QApplication::topLevelWidgets()) {
                                 if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible())
                                     box->reject();
                             }
                         });
    }
#endif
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
