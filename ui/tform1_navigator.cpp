// The navigator: its set-up at start-up, its refresh and its change handlers.
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "ui/navigator/checks.h"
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

// Start-up waits this long at most for what a directory is, before the window shows.
constexpr std::chrono::milliseconds kStartupWait{250};

}  // namespace

// What `path` is, if its check answers while start-up may wait for it.
std::optional<platform::PathKind> TForm1::startupKind(const std::string& path) const {
    const auto check = Check::kindOf(paths::fromRaw(path), environment_.beforeCheck);
    if (!check->waitQuietly(kStartupWait))
        return std::nullopt;
    return check->answer().kind;
}

// A start directory whose check has not answered in time (a mount that does not answer) is
// taken for the directory it names: the window shows at once, the navigator on it, its lists
// waiting for their listing as for any directory that hangs. Should its answer come later and
// say it is none, the navigator moves to the first folder, as it would have at once.
void TForm1::InitialiserExplorateur() {
    std::string start = rep_crt_;
    std::optional<platform::PathKind> kind = startupKind(start);
    if (kind && *kind != platform::PathKind::Directory) {
        start = environment_.paths.firstFolder();
        rep_crt_ = start;
        kind = startupKind(start);
    }
    // A relative stored path is taken from the navigator's directory, as setDirectory() takes it.
    const QString dir = paths::resolve(QDir::fromNativeSeparators(DirectoryListBox1->directory()),
                                       paths::fromRaw(start));
    if (kind && *kind != platform::PathKind::Directory) {
        showMessage("Le répertoire spécifié n'existe pas : " + start);
        return;
    }
    if (!kind) {
        Check::kindOf(dir, environment_.beforeCheck)
            ->whenAnswered(this, [this, dir, start](const CheckAnswer& answer) {
                if (answer.kind == platform::PathKind::Directory ||
                    QDir::fromNativeSeparators(DirectoryListBox1->directory()) != dir ||
                    start == environment_.paths.firstFolder())
                    return;
                guarded([&] {
                    DirectoryListBox1->setDirectory(
                        paths::fromRaw(environment_.paths.firstFolder()));
                    maj_rep_courant();
                });
            });
    }
    DriveComboBox1->setDrive(dir.left(1));
    DirectoryListBox1->openKnown(dir);
    FileListBox1->takeDirectory(dir);  // the start directory given as a file-path text
    DirectoryListBox1->rebuild();
    FileListBox1->reread();
    FilterComboBox1->setFilter(QString::fromUtf8(kFilter));
    FilterComboBox1->setCurrentIndex(0);
    FileListBox1->setEditLink(FileEdit);
    DirectoryListBox1->setFileList(FileListBox1);
}

// The lists read through the environment's hook, which tests use to make a directory hang.
void TForm1::prepareNavigator() {
    DirectoryListBox1->setCheckHook(environment_.beforeCheck);
    FileListBox1->setCheckHook(environment_.beforeCheck);
    DriveComboBox1->setCheckHook(environment_.beforeCheck);
    DriveComboBox1->readVolumes(environment_.beforeCheck, environment_.volumeTable);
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

// Handles events until the file list is in, unless the program is ending or the user stops
// (STOP, Esc); a wait already running stands for a nested one, so that keys repeated during a
// hang do not pile up waits.
void TForm1::waitForFileList() {
    if (waitingForFiles_)
        return;
    waitingForFiles_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{waitingForFiles_};
    const int abandoned = abandonedWaits();
    FileListBox1->waitUntilListed(
        [this, abandoned] { return ending_ || abandonedWaits() != abandoned; });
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
