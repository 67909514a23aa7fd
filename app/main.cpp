// Vantor: one window, the event loop, and the end of the program when "Quitter" asks for it.
#include <QApplication>

#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "platform/descriptor_budget.h"
#include "platform/thread_start.h"
#ifndef _WIN32
#include <unistd.h>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include "app/clipboard_keeper.h"
#include "platform/ending_signals.h"
#endif
#include "ui/application.h"
#include "ui/desktop_session.h"
#include "ui/toolkit_ahead.h"

#ifndef _WIN32
namespace {

// SIGTERM, SIGINT or SIGHUP ends the window as its close box does: nothing is saved, a running
// run goes on to its end, and the clipboard goes to the keeper. The boxes open at that moment,
// start-up's included, are closed as by their close box, so that nothing waits for the user; a
// box that start-up shows afterwards is closed as it comes. A second signal ends the program at
// once (platform/ending_signals.h).
class EndOnSignal : public QObject {
  public:
    explicit EndOnSignal(int fd) : notifier_(fd, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this, fd] {
            char number = 0;
            while (::read(fd, &number, 1) > 0) {
            }
            asked_ = true;
            end();
            if (!window_)
                closer_.start(20);
        });
        connect(&closer_, &QTimer::timeout, this, [this] {
            closeBoxes();
            if (window_)
                closer_.stop();
        });
    }
    // The window, once made; one asked to end before is closed at once.
    void watch(QWidget* window) {
        window_ = window;
        if (asked_)
            end();
    }
    bool asked() const { return asked_; }

  private:
    void end() {
        if (window_)
            window_->close();
        closeBoxes();
    }
    static void closeBoxes() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible())
                box->reject();
        }
    }

    QSocketNotifier notifier_;
    QTimer closer_;
    QPointer<QWidget> window_;
    bool asked_ = false;
};

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A settings file past the file-size limit is a failed write and its error box, not the end
    // of the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Under an address-space limit, the readers' heaps would take what the lists need.
    vantor::platform::shareThreadHeaps();
#ifndef _WIN32
    if (argc > 1 && std::strcmp(argv[1], vantor::app::kKeeperSwitch) == 0)
        return vantor::app::runClipboardKeeper(argc, argv);
    // Caught from the start: one that comes during start-up is handled by the first event loop
    // that runs, a start-up box's included.
    const int endingSignals = vantor::platform::catchEndingSignals();
#endif
    std::vector<char*> qtArguments;
    if (const auto status = vantor::app::answerCommandLine(argc, argv, qtArguments))
        return *status;
    int qtArgc = static_cast<int>(qtArguments.size()) - 1;
    const std::size_t half = vantor::platform::raiseDescriptorLimit();
    vantor::ui::silenceRuntimeDirWarning();
    vantor::ui::ToolkitAhead ahead;
    QApplication app(qtArgc, qtArguments.data());
    ahead.applicationMade();
    vantor::ui::installQtFrench(app);
    // The desktop's name for the window, so that its taskbar shows the menu entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantor.Vantor"));

#ifndef _WIN32
    std::unique_ptr<EndOnSignal> endOnSignal;
    if (endingSignals >= 0)
        endOnSignal = std::make_unique<EndOnSignal>(endingSignals);
#endif
    vantor::ui::StartupEnvironment environment = vantor::ui::currentStartupEnvironment();
    // The toolkit holds some descriptors at rest, its display's among them, and opens more as it
    // goes (an event descriptor for each of its threads, pipes): the walks leave it both, so
    // that a low limit at which the window starts never ends it in a run.
    constexpr std::size_t kToolkitMargin = 16;
    environment.descriptorBudget = vantor::platform::budgetBeside(
        half, vantor::platform::openDescriptorCount(), kToolkitMargin);
    vantor::ui::TForm1 form(std::move(environment));
    vantor::ui::nameApplicationAfter(form);
    QObject::connect(&form, &vantor::ui::TForm1::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
#ifndef _WIN32
    if (endOnSignal)
        endOnSignal->watch(&form);
    const bool endedInStartup = endOnSignal && endOnSignal->asked();
#else
    const bool endedInStartup = false;
#endif
    int status = 0;
    if (!endedInStartup) {
        form.show();
        status = QApplication::exec();
    }
    ahead.finish();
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
