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

void TForm1::maj_rep_courant() {
    setLabelText(Label1, paths::shown(DirectoryListBox1->directory()));
    rep_crt_ = paths::toRaw(DirectoryListBox1->directory());  // the bytes, for the settings
    setLabelText(Label2, QString::number(FileListBox1->fileCount()) +
                             QStringLiteral(" fichiers dans rep. courant"));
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
