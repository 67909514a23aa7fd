// The window during a processing run: how long an event may wait while the walk runs, and the
// walk's time against the same run behind vantor-liste's console window, in one process.
//
//     window_walk [--runs N] [--window-only | --open-only] [--event-interval MS]
//                 [--time-handling] DIR
//
// The window is the program's own, opened on DIR through its settings file, with the mask
// list *.mkv; "Traiter" is clicked as a user would. A timer of 1 ms stands for the user's input:
// the longest time between two of its ticks while the walk runs is the longest that an event
// waited. The walk is timed from the start of the mask's walk to the handling of events that
// follows its end, in both windows; the run's two pauses of a second lie outside. --window-only
// runs the window alone, for its peak memory; --open-only opens it on DIR and runs nothing, for the
// memory that the navigator takes before any walk. --event-interval lets the window handle its
// events at most every MS milliseconds in place of its own pace: a what-if for tuning, not the
// program. --time-handling also reports the longest single handling of the window's events
// during the walk, at the price of two clock reads per entry.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/console_window.h"
#include "cli/output.h"
#include "engine/engine.h"
#include "platform/locale.h"
#include "platform/thread_start.h"
#include "settings/settings.h"
#include "ui/tform1.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// When the walk of a run starts and ends, as either window sees it.
struct WalkClock {
    Clock::time_point start{}, end{};
    bool walking = false;
    void maskLabel(const std::string& text) {
        if (!text.empty() && text[0] == '*' && !walking && start == Clock::time_point{}) {
            start = Clock::now();
            walking = true;
        }
    }
    void scanReadBack() {
        if (walking) {
            end = Clock::now();
            walking = false;
        }
    }
    double walkMs() const { return ms(end - start); }
};

class BenchForm : public vantor::ui::TForm1 {
  public:
    using TForm1::TForm1;
    WalkClock clock;
    std::vector<std::string> messages;
    std::chrono::milliseconds eventInterval{0};

    bool betweenEntries(vantor::WalkMoment moment) override {
        if (timeHandling && clock.walking) {
            const Clock::time_point t0 = Clock::now();
            const bool stop = handle(moment);
            longestHandling = std::max(longestHandling, ms(Clock::now() - t0));
            return stop;
        }
        return handle(moment);
    }
    bool timeHandling = false;
    double longestHandling = 0;

    void walkStarted(const std::string& mask) override {
        TForm1::walkStarted(mask);
        clock.maskLabel("*" + mask);
    }
    bool walkEnded() override {
        const bool stop = TForm1::walkEnded();
        clock.scanReadBack();
        return stop;
    }

  protected:
    // The summary box would wait for a click; the run is over by then.
    void showMessage(const std::string& text) override { messages.push_back(text); }

  private:
    bool handle(vantor::WalkMoment moment) {
        if (eventInterval.count() == 0 || moment == vantor::WalkMoment::Waiting)
            return TForm1::betweenEntries(moment);
        const Clock::time_point now = Clock::now();
        if (now - lastEvents_ < eventInterval)
            return false;
        QCoreApplication::processEvents();
        lastEvents_ = Clock::now();
        return false;
    }

    Clock::time_point lastEvents_{};
};

class BenchConsole : public vantor::cli::ConsoleWindow {
  public:
    using ConsoleWindow::ConsoleWindow;
    WalkClock clock;

    void walkStarted(const std::string& mask) override { clock.maskLabel("*" + mask); }
    bool walkEnded() override {
        const bool stop = ConsoleWindow::walkEnded();
        clock.scanReadBack();
        return stop;
    }
    void runEnded(const vantor::RunOutcome&) override {}
    // Counted, not printed.
    void copyToClipboard(const std::vector<std::string>& lines) override {
        sheetCount = lines.size();
    }
    std::size_t sheetCount = 0;
};

struct Knobs {
    int runs = 11;
    bool windowOnly = false;
    bool openOnly = false;
    int eventIntervalMs = 0;
    bool timeHandling = false;
};

struct WindowRun {
    double walkMs = 0;
    double maxGapMs = 0;
    int gapsOver16 = 0;
    double longestHandlingMs = 0;
    std::size_t lines = 0;
};

WindowRun runWindow(const QString& dir, const QString& programDir, const Knobs& knobs) {
    // The settings file points the navigator at DIR, as a previous session would have left it.
    const vantor::SettingsPaths paths =
        vantor::settingsPathsFor((programDir + "/vantor").toStdString());
    {
        QFile ini(QString::fromStdString(paths.iniFile));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write("[GENERAL]\n_rep_crt=" + dir.toUtf8() + "\n");
    }
    BenchForm form(vantor::ui::StartupEnvironment{paths, QGuiApplication::primaryScreen()->size(),
                                                  programDir + "/vantor"});
    form.eventInterval = std::chrono::milliseconds(knobs.eventIntervalMs);
    form.timeHandling = knobs.timeHandling;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fputs("window_walk: the window was never exposed\n", stderr);
    form.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(QStringLiteral("*.mkv"));

    WindowRun r;
    if (knobs.openOnly)
        return r;
    Clock::time_point last{};
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!form.clock.walking)
            return;
        const Clock::time_point now = Clock::now();
        const double gap = ms(now - std::max(last, form.clock.start));
        r.maxGapMs = std::max(r.maxGapMs, gap);
        r.gapsOver16 += gap > 16.0;
        last = now;
    });
    ticks.start(1);
    QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    ticks.stop();
    // The wait from the last tick to the walk's end counts too.
    const double tail = ms(form.clock.end - std::max(last, form.clock.start));
    r.maxGapMs = std::max(r.maxGapMs, tail);
    r.gapsOver16 += tail > 16.0;
    r.walkMs = form.clock.walkMs();
    r.longestHandlingMs = form.longestHandling;
    r.lines = form.sheetLines().size();
    return r;
}

struct ConsoleRun {
    double walkMs = 0;
    std::size_t lines = 0;
};

ConsoleRun runConsole(const std::string& dir) {
    vantor::cli::Output out(false);
    BenchConsole window(vantor::ScanOptions{}, out, false, false);
    vantor::EngineConfig config;
    config.decimalSeparator = vantor::platform::decimalSeparator();
    vantor::Engine engine(window, config);
    engine.setDirectoryShown(dir);
    engine.SpeedButton1Click(dir, "*.mkv");
    return ConsoleRun{window.clock.walkMs(), window.sheetCount};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program's own entry does.
    vantor::platform::shareThreadHeaps();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Knobs k;
    QString dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            k.runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--event-interval") == 0 && i + 1 < argc)
            k.eventIntervalMs = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--window-only") == 0)
            k.windowOnly = true;
        else if (std::strcmp(argv[i], "--open-only") == 0)
            k.openOnly = true;
        else if (std::strcmp(argv[i], "--time-handling") == 0)
            k.timeHandling = true;
        else
            dir = QDir(QString::fromLocal8Bit(argv[i])).absolutePath();
    }
    if (dir.isEmpty()) {
        std::fputs(
            "usage: window_walk [--runs N] [--window-only | --open-only] [--event-interval MS] "
            "[--time-handling] DIR\n",
            stderr);
        return 2;
    }
    QTemporaryDir programDir;
    if (!programDir.isValid())
        return 1;
    if (k.openOnly) {
        runWindow(dir, programDir.path(), k);
        return 0;
    }

    std::vector<double> windowMs, consoleMs, ratios, gaps, handlings;
    int over16 = 0;
    std::size_t windowLines = 0, consoleLines = 0;
    for (int i = 0; i < k.runs; ++i) {
        // Each pair in the other order from the last, so that neither always runs second.
        ConsoleRun c;
        if (!k.windowOnly && i % 2 == 1)
            c = runConsole(dir.toStdString());
        const WindowRun w = runWindow(dir, programDir.path(), k);
        if (!k.windowOnly && i % 2 == 0)
            c = runConsole(dir.toStdString());
        windowMs.push_back(w.walkMs);
        gaps.push_back(w.maxGapMs);
        handlings.push_back(w.longestHandlingMs);
        over16 += w.gapsOver16;
        windowLines = w.lines;
        if (!k.windowOnly) {
            consoleMs.push_back(c.walkMs);
            ratios.push_back(w.walkMs / c.walkMs);
            consoleLines = c.lines;
        }
    }
    std::printf("runs %d, lines listed: window %zu", k.runs, windowLines);
    if (!k.windowOnly)
        std::printf(", console %zu", consoleLines);
    std::printf("\nwindow walk: median %.0f ms\n", median(windowMs));
    std::printf(
        "longest wait of an event: %.1f ms (median over runs %.1f ms), waits over 16 ms: "
        "%d\n",
        *std::max_element(gaps.begin(), gaps.end()), median(gaps), over16);
    if (k.timeHandling)
        std::printf("longest single handling of events: %.1f ms (median over runs %.1f ms)\n",
                    *std::max_element(handlings.begin(), handlings.end()), median(handlings));
    if (!k.windowOnly)
        std::printf("console walk: median %.0f ms; window / console: median %.2fx\n",
                    median(consoleMs), median(ratios));
    return 0;
}
