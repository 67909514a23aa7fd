// The program's start-up as app/main.cpp does it, ending once the window has been painted.
#include <QApplication>

#include <utility>

#include "bench/first_paint.h"
#include "platform/descriptor_budget.h"
#include "ui/application.h"
#include "ui/desktop_session.h"

int main(int argc, char** argv) {
    int qtArgc = argc > 0 ? 1 : 0;
    vantor::ui::silenceRuntimeDirWarning();
    QApplication app(qtArgc, argv);
    vantor::ui::installQtFrench(app);

    vantor::ui::StartupEnvironment environment = vantor::ui::currentStartupEnvironment();
    environment.descriptorBudget = vantor::platform::raiseDescriptorLimit();
    vantor::ui::TForm1 form(std::move(environment));
    vantor::ui::nameApplicationAfter(form);
    vantor::bench::quitAtFirstPaint(form);
    form.show();
    return QApplication::exec();
}
