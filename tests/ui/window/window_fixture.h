#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "settings/settings.h"
#include "support/temp_dir.h"
#include "ui/tform1.h"

namespace vantor::test {

// A temporary folder holding the program's folder prog/ (with the settings file beside a
// program file that need not exist) and whatever tree a test makes.
class ProgramFolder {
  public:
    ProgramFolder() { root.dir("prog"); }
    std::string dir() const { return root.str() + "/prog"; }
    QString qdir() const { return QString::fromStdString(dir()); }
    std::string path(const std::string& rel) const { return root.str() + "/" + rel; }
    SettingsPaths paths() const { return settingsPathsFor(dir() + "/vantor"); }
    std::string iniFile() const { return paths().iniFile; }
    void writeSettings(const std::string& keys) const {
        root.write("prog/vantor.ini", "[GENERAL]\n" + keys);
    }
    std::string settingsText() const { return readFile(iniFile()); }

    TempDir root;
};

// What start-up takes, with the run's two pauses of a second shortened to nothing: nothing the
// tests check happens during them.
inline ui::StartupEnvironment testEnvironment(const SettingsPaths& paths, QSize screen,
                                              QString programFile = "/opt/prog/VANTOR.exe") {
    ui::StartupEnvironment environment{paths, screen, std::move(programFile)};
    environment.pauseLength = std::chrono::milliseconds(0);
    return environment;
}

// The window as the program opens it, shown and active; start-up's last steps may still wait for
// the file list.
inline std::unique_ptr<ui::TForm1> showWindow(ui::StartupEnvironment environment) {
    auto w = std::make_unique<ui::TForm1>(std::move(environment));
    w->show();
    w->activateWindow();  // no window manager does it under Xvfb
    if (!QTest::qWaitForWindowActive(w.get()))
        throw std::runtime_error("window not active");
    return w;
}

// The same once start-up has ended.
inline std::unique_ptr<ui::TForm1> openWindow(const SettingsPaths& paths,
                                              QSize screen = {1920, 1080}) {
    auto w = showWindow(testEnvironment(paths, screen));
    if (!QTest::qWaitFor([&] { return w->startedUp(); }))
        throw std::runtime_error("start-up did not end");
    return w;
}

template <typename T>
T* control(const ui::TForm1& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        throw std::runtime_error(std::string("no control ") + name);
    return c;
}

inline QString labelText(const ui::TForm1& w, const char* name) {
    return control<QLabel>(w, name)->text();
}

inline void click(const ui::TForm1& w, const char* name) {
    QTest::mouseClick(control<QWidget>(w, name), Qt::LeftButton);
}

// Replaces an edit's text as the user would: a click in it, select all, type.
inline void typeInto(const ui::TForm1& w, const char* name, const QString& text) {
    auto* edit = control<QLineEdit>(w, name);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

// Answers the boxes the window shows as the user would, and records each box. Answers are taken
// in order: a button's text to click it, or "<Enter>" or "<Esc>" to type that key; without one
// the box's default button is clicked.
class BoxAnswerer : public QObject {
  public:
    struct Box {
        QString kind;  // the box's object name
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    explicit BoxAnswerer(QStringList answers = {}) : answers_(std::move(answers)) {
        connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::answer);
        timer_.start(0);
    }

    QList<Box> boxes;
    // Runs once inside the next box, before it is answered.
    std::function<void()> whileOpen;

  private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        Box seen{box->objectName(), box->windowTitle(), box->text(), box->icon(), {}};
        QAbstractButton* chosen = box->defaultButton();
        const QString wanted = answers_.isEmpty() ? QString() : answers_.takeFirst();
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons.append(b->text());
            if (b->text() == wanted)
                chosen = b;
        }
        boxes.append(seen);
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        if (wanted == QLatin1String("<Enter>")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (wanted == QLatin1String("<Esc>")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            QTest::mouseClick(chosen, Qt::LeftButton);
        }
    }

    QStringList answers_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

// Runs `action` at the next time the window handles its events, which in a walk is between two
// entries.
template <typename F>
void atNextEvents(F action) {
    QTimer::singleShot(0, qApp, std::move(action));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

inline QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace vantor::test
