// The program's start-up as app/main.cpp does it, ending once the window has been painted; with
// --listes, once start-up has ended and both lists of the navigator are in.
#include <QApplication>
#include <QTimer>

#include <cstring>
#include <utility>

#include "bench/first_paint.h"
#include "platform/descriptor_budget.h"
#include "ui/application.h"
#include "ui/desktop_session.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/toolkit_ahead.h"

// Only the first argument is compared with --listes. Whatever it is, the window is built in the
// same steps, and the two modes differ only in what ends the event loop.
int main(int argc, char** argv) {
    const bool untilListed = argc > 1 && std::strcmp(argv[1], "--listes") == 0;
    // Qt is told of the program's name alone, so --listes never reaches its own option parsing.
    // QApplication keeps a reference to this variable, which therefore has to outlive app.
    int qtArgc = argc > 0 ? 1 : 0;
    vantor::ui::silenceRuntimeDirWarning();
    vantor::ui::ToolkitAhead ahead;
    QApplication app(qtArgc, argv);
    ahead.applicationMade();
    vantor::ui::installQtFrench(app);

    vantor::ui::StartupEnvironment environment = vantor::ui::currentStartupEnvironment();
    environment.descriptorBudget = vantor::platform::raiseDescriptorLimit();
    vantor::ui::TForm1 form(std::move(environment));
    vantor::ui::nameApplicationAfter(form);
    if (untilListed) {
        auto* files = form.findChild<vantor::ui::FileListBox*>("FileListBox1");
        auto* dirs = form.findChild<vantor::ui::DirectoryListBox*>("DirectoryListBox1");
        // Runs at the listed signal of either list and quits only when all three conditions hold
        // at once, so one list alone does not end the measure. The exit is posted with a zero
        // timer, so it takes effect from the event loop and not inside the signal's emission.
        const auto quitOnceIn = [&] {
            if (form.startedUp() && files->isListed() && dirs->isListed())
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        };
        QObject::connect(files, &vantor::ui::FileListBox::listed, &form, quitOnceIn);
        QObject::connect(dirs, &vantor::ui::DirectoryListBox::listed, &form, quitOnceIn);
    } else {
        vantor::bench::quitAtFirstPaint(form);
    }
    // Shown only after the way to quit is in place, so that nothing the window signals from here
    // on is missed.
    form.show();
    const int status = QApplication::exec();
    ahead.finish();
    return status;
}
