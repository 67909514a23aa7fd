// An error that a handler throws ends in the error box, not in the event loop: a desktop folder
// that the system fails to give stands for any failure below the window. An error raised for the
// user shows its own message; any other is told as unexpected, in the program's words.
#include <functional>
#include <new>
#include <stdexcept>

#include "engine/errors.h"
#include "platform/desktop.h"
#include "ui/navigator/directory_list_box.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {
using Failure = std::function<void()>;
Failure desktopFails;
}  // namespace

// Linked in place of the platform's own, which this program then leaves out.
std::string vantor::platform::desktopDirectory() {
    if (desktopFails)
        desktopFails();
    return {};
}

class GuardTest : public QObject {
    Q_OBJECT

  private slots:
    void errorInAHandlerShowsTheErrorBox_data();
    void errorInAHandlerShowsTheErrorBox();
};

void GuardTest::errorInAHandlerShowsTheErrorBox_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("shown");
    const QString stopped = QStringLiteral(" La commande s'est arrêtée là.");
    const char* icu = "la bibliothèque ICU n'a pas pu être chargée : libicuuc.so.72";
    QTest::newRow("the user's") << Failure([] { throw UserError("Le bureau est introuvable"); })
                                << QString("Le bureau est introuvable.");
    QTest::newRow("memory") << Failure([] { throw std::bad_alloc(); })
                            << "Erreur inattendue : mémoire insuffisante." + stopped;
    QTest::newRow("logic") << Failure([] { throw std::logic_error("un indice hors des bornes"); })
                           << "Erreur inattendue : un indice hors des bornes." + stopped;
    QTest::newRow("below the window") << Failure([icu] { throw std::runtime_error(icu); })
                                      << "Erreur inattendue : " + QString(icu) + "." + stopped;
    QTest::newRow("no text") << Failure([] { throw std::runtime_error(" "); })
                             << "Erreur inattendue." + stopped;
    QTest::newRow("no std::exception")
        << Failure([] { throw 42; }) << "Erreur inattendue." + stopped;
}

void GuardTest::errorInAHandlerShowsTheErrorBox() {
    QFETCH(Failure, failure);
    QFETCH(QString, shown);
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    auto* list = control<ui::DirectoryListBox>(*w, "DirectoryListBox1");
    desktopFails = failure;
    BoxAnswerer boxes;
    click(*w, "Button4");
    desktopFails = nullptr;
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("errorBox"));
    QCOMPARE(boxes.boxes[0].text, shown);
    QCOMPARE(boxes.boxes[0].title, QString("Vantor"));
    // The command left off where it failed, and the window goes on.
    QCOMPARE(list->directory(), folder.qdir());
    click(*w, "Button5");
    QVERIFY(control<QWidget>(*w, "Memo3")->isVisible());
    click(*w, "Button4");  // the same command again, the desktop given: no box
    QCOMPARE(boxes.boxes.size(), 1);
}

QTEST_MAIN(GuardTest)
#include "guard_test.moc"
