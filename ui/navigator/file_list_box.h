#pragma once

#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace vantor::ui {

class DirectoryListBox;

// The file list: the regular, not hidden files of its directory whose names match one of the
// mask's ";"-separated patterns (case ignored), sorted by name.
class FileListBox : public QListWidget {
    Q_OBJECT

  public:
    // Starts at the process's current directory with the mask "*.*".
    explicit FileListBox(QWidget* parent = nullptr);

    // With the system's separators.
    QString directory() const;
    // Takes the directory (relative to the current one) and re-reads it; a directory that does
    // not exist changes nothing.
    void setDirectory(const QString& dir);

    QString mask() const { return mask_; }
    // A text that differs from the mask is stored and the directory re-read; an equal text
    // changes nothing.
    void setMask(const QString& mask);

    // Splits `pathText` into a directory part and a last part. The directory part (or the
    // current directory) becomes the list's directory, through the linked directory list once
    // linked; a last part with "*" or "?" becomes the mask; one without that names no existing
    // file is one more directory level; an existing file is selected. The list is then re-read.
    void setFileName(const QString& pathText);

    void reread();

    // After every re-read and every selection, the edit shows the selected file's name, or the
    // mask when none is selected, and that text is selected.
    void setEditLink(QLineEdit* edit);
    QLineEdit* editLink() const;

    int fileCount() const { return count(); }

  private:
    friend class DirectoryListBox;

    void storeMask(const QString& mask);
    void updateEditLink();
    void selectFile(const QString& name);

    QString directory_;  // "/" separated
    QString mask_;
    QList<QString> patterns_;
    QPointer<QLineEdit> edit_;
    QPointer<DirectoryListBox> directoryList_;
    bool reading_ = false;
    quint64 reads_ = 0;
};

}  // namespace vantor::ui
