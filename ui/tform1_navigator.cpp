// The navigator: its set-up at start-up, its refresh and its change handlers.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/filter_combo_box.h"
#include "ui/navigator/paths.h"
#include "ui/tform1.h"

namespace vantor::ui {
namespace {

constexpr const char* kFilter =
    "Tous les fichiers (*.*)|*.*|vidéo mkv|*.mkv|vidéo avi|*.avi|vidéo avi+mkx+vob+etc,,,|"
    "*.mkv;*.avi;*.vob;*.mp4;*.flv;*.ts;*.asf;*.wmv;*.mov;*.mpg;*.rmvb;*.webm;*.nrg";

bool isExistingDirectory(const std::string& path) {
    return paths::isDirectory(paths::fromRaw(path));
}

}  // namespace

void TForm1::InitialiserExplorateur() {
    std::string start = rep_crt_;
    if (!isExistingDirectory(start)) {
        start = rep_exe_;
        rep_crt_ = rep_exe_;
    }
    const QString dir = paths::fromRaw(start);
    if (!isExistingDirectory(start)) {
        showMessage("Le répertoire spécifié n'existe pas : " + start);
        return;
    }
    DriveComboBox1->setDrive(dir.left(1));
    DirectoryListBox1->setDirectory(dir);
    FileListBox1->setFileName(dir);
    DirectoryListBox1->rebuild();
    FileListBox1->reread();
    FilterComboBox1->setFilter(QString::fromUtf8(kFilter));
    FilterComboBox1->setCurrentIndex(0);
    FileListBox1->setEditLink(FileEdit);
    DirectoryListBox1->setFileList(FileListBox1);
}

// The lists read through the environment's hook, which tests use to make a directory hang.
void TForm1::prepareNavigator() {
    if (const auto hook = environment_.beforeRead) {
        const EntryReader reader = [hook](const QString& dir,
                                          const std::function<void(QStringView, bool)>& take) {
            hook(paths::toRaw(dir));
            paths::readEntries(dir, take);
        };
        DirectoryListBox1->setReader(reader);
        FileListBox1->setReader(reader);
    }
    connect(FileListBox1, &FileListBox::listed, this, [this] {
        // A new directory's count is shown with its files, as a double click brings them,
        // without waiting for the mouse to move as Label1 does.
        const bool newDirectory = !paths::same(FileListBox1->directory(), countedDirectory_);
        if ((countWanted_ && FileListBox1->generation() == countGeneration_) ||
            (newDirectory && !countedDirectory_.isEmpty())) {
            showFileCount();
        }
        startupPending_ = false;
    });
}

// Label2 gets the count once the file list is in: at once when it is, else when its listing
// comes, unless the list has been re-read since.
void TForm1::maj_rep_courant() {
    setLabelText(Label1, paths::shown(DirectoryListBox1->directory()));
    rep_crt_ = paths::toRaw(DirectoryListBox1->directory());  // the bytes, for the settings
    countWanted_ = true;
    countGeneration_ = FileListBox1->generation();
    if (FileListBox1->isListed())
        showFileCount();
}

void TForm1::showFileCount() {
    countWanted_ = false;
    countedDirectory_ = FileListBox1->directory();
    setLabelText(Label2, QString::number(FileListBox1->model()->rowCount()) +
                             QStringLiteral(" fichiers dans rep. courant"));
}

// Handles events until the file list is in, unless the program is ending; a wait already
// running stands for a nested one, so that keys repeated during a hang do not pile up waits.
void TForm1::waitForFileList() {
    if (waitingForFiles_)
        return;
    waitingForFiles_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{waitingForFiles_};
    FileListBox1->waitUntilListed([this] { return ending_; });
}

void TForm1::DirectoryListBox1Change() {
    setLabelText(Label9, paths::shown(DirectoryListBox1->directory()));
}

void TForm1::DirectoryListBox1MouseMove() {
    maj_rep_courant();
}

void TForm1::FilterComboBox1Change() {
    maj_rep_courant();
}

}  // namespace vantor::ui
