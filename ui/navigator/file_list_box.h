#pragma once

#include <QList>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QStringListModel;

namespace vantor::ui {

class DirectoryListBox;

// The file list: the regular, not hidden files of its directory whose names match one of the
// mask's ";"-separated patterns (case ignored), sorted by name. The directory is read on a
// thread of its own, so that a huge or hanging directory never holds up the window: the list
// fills in when the reading ends, and what needs the whole list waits for it while handling
// events.
class FileListBox : public QListView {
    Q_OBJECT

  public:
    // The names of a directory's files (hidden ones left out), sorted; run on a reading thread.
    using Reader = std::function<QStringList(const QString& dir)>;

    // Starts at the process's current directory with the mask "*.*".
    explicit FileListBox(QWidget* parent = nullptr);
    ~FileListBox() override;
    // Takes effect from the next re-read.
    void setReader(Reader reader);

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

    // Starts reading the directory again; the list is empty until the reading ends.
    void reread();
    bool isListed() const { return listed_ == requested_; }
    // Handles events until the last re-read has filled the list.
    void waitUntilListed();

    // After every re-read and every selection, the edit shows the selected file's name, or the
    // mask when none is selected, and that text is selected.
    void setEditLink(QLineEdit* edit);
    QLineEdit* editLink() const;

    // Of the completed listing: they wait for it.
    int fileCount();
    QStringList fileNames();
    // The row of the file shown as `name`, or -1.
    int rowOf(const QString& name) const;

  signals:
    // A re-read's listing is in the list.
    void listed();

  private:
    friend class DirectoryListBox;

    void storeMask(const QString& mask);
    void updateEditLink();
    void selectFile(const QString& name);
    void takeListing(quint64 generation, QStringList names);

    struct Mailbox;

    std::shared_ptr<Mailbox> mailbox_;  // shared with the reading threads
    QStringListModel* model_;
    Reader reader_;
    QString directory_;  // "/" separated
    QString mask_;
    QList<QString> patterns_;
    QPointer<QLineEdit> edit_;
    QPointer<DirectoryListBox> directoryList_;
    bool reading_ = false;
    quint64 reads_ = 0;
    quint64 requested_ = 0;  // re-reads started
    quint64 listed_ = 0;     // the last one whose listing is in
};

}  // namespace vantor::ui
