// An error that a handler throws ends in the error box, not in the event loop: a desktop folder
// that the system fails to give stands for any failure below the window.
#include <stdexcept>

#include "platform/desktop.h"
#include "ui/navigator/directory_list_box.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {
bool desktopFails = false;
}  // namespace

// Linked in place of the platform's own, which this program then leaves out.
std::string vantor::platform::desktopDirectory() {
    if (desktopFails)
        throw std::runtime_error("Le bureau est introuvable");
    return {};
}

class GuardTest : public QObject {
    Q_OBJECT

  private slots:
    void errorInAHandlerShowsTheErrorBox();
};

void GuardTest::errorInAHandlerShowsTheErrorBox() {
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    auto* list = control<ui::DirectoryListBox>(*w, "DirectoryListBox1");
    desktopFails = true;
    BoxAnswerer boxes;
    click(*w, "Button4");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("errorBox"));
    QCOMPARE(boxes.boxes[0].text, QString("Le bureau est introuvable."));
    QCOMPARE(boxes.boxes[0].title, QString("Vantor"));
    // The command left off where it failed, and the window goes on.
    QCOMPARE(list->directory(), folder.qdir());
    desktopFails = false;
    click(*w, "Button5");
    QVERIFY(control<QWidget>(*w, "Memo3")->isVisible());
}

QTEST_MAIN(GuardTest)
#include "guard_test.moc"
