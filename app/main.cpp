// Vantor: one window, the event loop, and the end of the program when "Quitter" asks for it.
#include <QApplication>

#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "platform/descriptor_budget.h"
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
#ifndef _WIN32
    if (argc > 1 && std::strcmp(argv[1], vantor::app::kKeeperSwitch) == 0)
        return vantor::app::runClipboardKeeper();
#endif
    std::vector<char*> qtArguments;
    if (const auto status = vantor::app::answerCommandLine(argc, argv, qtArguments))
        return *status;
    int qtArgc = static_cast<int>(qtArguments.size()) - 1;
    vantor::ui::silenceRuntimeDirWarning();
    QApplication app(qtArgc, qtArguments.data());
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
