// Commands that run in the middle of a "Traiter", between two entries of its walk.
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <functional>

#include "ui/navigator/directory_list_box.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

class NestedRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void stop();
    void escape();
    void reset();
    void valider();
    void ctrlShortcut();
    void secondTraiterOnTheSameDirectory();
    void secondTraiterOnAnotherDirectory();
    void quitter();
    void closeByTheFrame();

  private:
    QStringList clipboardLines() const {
        QStringList lines = clipboardText().split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    static constexpr int kFiles = 30;
    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<ui::TForm1> w_;
};

// A directory of 30 listable files, the window opened on it.
void NestedRunTest::init() {
    w_.reset();
    folder_ = std::make_unique<ProgramFolder>();
    for (int i = 0; i < kFiles; ++i) {
        folder_->root.file("arbre/f" + std::to_string(100 + i) + ".mkv", 20'000'000);
    }
    folder_->root.dir("autre");
    folder_->root.file("autre/g.mkv", 20'000'000);
    folder_->writeSettings("_rep_crt=" + folder_->path("arbre") + "\n");
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    w_ = openWindow(folder_->paths());
}

void NestedRunTest::stop() {
    BoxAnswerer boxes;
    atNextEvents([this] {
        click(*w_, "Button6");
        QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    });
    click(*w_, "SpeedButton1");
    const QStringList lines = clipboardLines();
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.size() < kFiles);
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i].startsWith(QString::number(i + 1) + "\t=\"/\"\t"));
    }
    QCOMPARE(w_->sheetLines().size(), static_cast<std::size_t>(lines.size()));
    QVERIFY(control<QWidget>(*w_, "Panel3")->isHidden());
    QCOMPARE(labelText(*w_, "Label13"), QString("Terminé"));
    QVERIFY(w_->engine().state().arret_demande);
    QCOMPARE(boxes.boxes.size(), 1);
}

// Esc reaches the run only when the window itself holds the focus.
void NestedRunTest::escape() {
    BoxAnswerer boxes;
    atNextEvents([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    click(*w_, "SpeedButton1");
    QCOMPARE(clipboardLines().size(), kFiles);

    w_->activateWindow();  // as the desktop does once the summary box has gone
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    click(*w_, "SpeedButton_initialisation");
    click(*w_, "Button5");
    QTest::mouseClick(control<QPlainTextEdit>(*w_, "Memo3")->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w_.get());
    atNextEvents([this] { QTest::keyClick(w_.get(), Qt::Key_Escape); });
    click(*w_, "SpeedButton1");
    QVERIFY(clipboardLines().size() < kFiles);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isHidden());
}

// The reset empties the lists the run is filling; the run goes on, numbering from 001 again,
// and copies only what it listed after the reset.
void NestedRunTest::reset() {
    BoxAnswerer boxes;
    int listedBefore = 0;
    // A walk may handle events before its first line while the first directory is read ahead.
    std::function<void()> resetOnceListed = [&] {
        if (w_->scanLines().empty())
            return atNextEvents(resetOnceListed);
        listedBefore = static_cast<int>(w_->scanLines().size());
        click(*w_, "SpeedButton_initialisation");
        QVERIFY(w_->scanLines().empty());
    };
    atNextEvents(resetOnceListed);
    click(*w_, "SpeedButton1");
    QVERIFY(listedBefore > 0);
    const std::vector<std::string> scan = w_->scanLines();
    QCOMPARE(static_cast<int>(scan.size()), kFiles - listedBefore);
    QVERIFY(scan.front().rfind("1-001\t|", 0) == 0);
    QCOMPARE(clipboardLines().size(), kFiles - listedBefore);
    QVERIFY(w_->processedDirs().empty());
    QVERIFY(
        boxes.boxes[0].text.startsWith(QString("   Les %1 résultats").arg(kFiles - listedBefore)));
}

void NestedRunTest::valider() {
    BoxAnswerer boxes;
    // Once a line is listed, as in reset(): a validation before the first line, while the first
    // directory is read ahead, would leave every line to be listed after it.
    std::function<void()> validateOnceListed = [&] {
        if (w_->scanLines().empty())
            return atNextEvents(validateOnceListed);
        typeInto(*w_, "FileEdit", "avi");
        click(*w_, "Button1");
    };
    atNextEvents(validateOnceListed);
    click(*w_, "SpeedButton1");
    // The run keeps the mask list it read at its start.
    QCOMPARE(control<QLineEdit>(*w_, "FileEdit")->text(), QString("*.avi"));
    QVERIFY(!clipboardLines().isEmpty());
    QVERIFY(clipboardLines().size() < kFiles);
    QVERIFY(w_->processedDirs().empty());
}

// Ctrl in the directory list walks it once more at level 0, to its end, before the run goes on;
// the run then sorts, numbers and copies the lines of both walks.
void NestedRunTest::ctrlShortcut() {
    BoxAnswerer boxes;
    atNextEvents([this] {
        auto* list = control<QWidget>(*w_, "DirectoryListBox1");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Control);
        QVERIFY(static_cast<int>(w_->scanLines().size()) >= kFiles);  // walked to its end
    });
    click(*w_, "SpeedButton1");
    const std::vector<std::string> scan = w_->scanLines();
    QCOMPARE(static_cast<int>(scan.size()), 2 * kFiles);
    for (int i = 0; i < 2 * kFiles; ++i) {
        QVERIFY(scan[i].rfind(i < kFiles ? "0-" : "1-", 0) == 0);
    }
    QCOMPARE(clipboardLines().size(), 2 * kFiles);
    QCOMPARE(w_->processedDirs().size(), std::size_t{1});
}

void NestedRunTest::secondTraiterOnTheSameDirectory() {
    BoxAnswerer boxes;
    atNextEvents([this] {
        click(*w_, "Button6");
        click(*w_, "SpeedButton1");  // refused, after clearing the stop flag again
    });
    click(*w_, "SpeedButton1");
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[0].text,
             QString("le répertoire %1  a déjà été traité  ").arg(labelText(*w_, "Label1")));
    QVERIFY(boxes.boxes[1].text.startsWith(QString("   Les %1 résultats").arg(kFiles)));
    QCOMPARE(clipboardLines().size(), kFiles);
}

// With the navigator on another directory, a complete run of it takes place inside the first.
void NestedRunTest::secondTraiterOnAnotherDirectory() {
    BoxAnswerer boxes;
    const QString other = QString::fromStdString(folder_->path("autre"));
    atNextEvents([&] {
        auto* list = control<ui::DirectoryListBox>(*w_, "DirectoryListBox1");
        list->setDirectory(other);
        QTest::mouseMove(list, {30, 30});
        QTRY_COMPARE(labelText(*w_, "Label1"), other);
        click(*w_, "SpeedButton1");
    });
    click(*w_, "SpeedButton1");
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(w_->processedDirs().size(), std::size_t{2});
    QCOMPARE(w_->processedDirs()[1], other.toStdString());
    // The first run went on walking the directory it started with.
    QCOMPARE(clipboardLines().size(), kFiles + 1);
}

void NestedRunTest::quitter() {
    BoxAnswerer boxes;
    QSignalSpy quit(w_.get(), &ui::TForm1::quitRequested);
    bool written = false;
    atNextEvents([&] {
        click(*w_, "SpeedButton2");
        written = !folder_->settingsText().empty();
    });
    click(*w_, "SpeedButton1");
    QVERIFY(written);
    QCOMPARE(quit.count(), 1);
    QVERIFY(w_->ending());
    QVERIFY(boxes.boxes.isEmpty());  // the summary box closed at once
    QVERIFY(clipboardLines().size() < kFiles);
    QCOMPARE(labelText(*w_, "Label13"), QString("Terminé"));
}

void NestedRunTest::closeByTheFrame() {
    BoxAnswerer boxes;
    atNextEvents([this] { w_->close(); });
    click(*w_, "SpeedButton1");
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(!w_->engine().state().arret_demande);
    QCOMPARE(clipboardLines().size(), kFiles);  // the run went on to its end
}

QTEST_MAIN(NestedRunTest)
#include "nested_run_test.moc"
