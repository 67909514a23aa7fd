#pragma once

#include <QList>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "ui/navigator/checks.h"
#include "ui/navigator/listing.h"

class QLineEdit;

namespace vantor::ui {

class DirectoryListBox;
class NameListModel;

// The file list: the regular, not hidden files of its directory whose names match one of the
// mask's ";"-separated patterns (case ignored), sorted by name. The directory is read on a
// thread of its own (Listings), so that a huge or hanging directory never holds up the window:
// the list fills in when the reading ends, and what needs the whole list waits for it while
// handling events.
class FileListBox : public QListView {
    Q_OBJECT

  public:
    // Starts at the process's current directory with the mask "*.*".
    explicit FileListBox(QWidget* parent = nullptr);
    ~FileListBox() override;
    // Takes effect from the next reading; an empty one is the system's. Once linked to a
    // directory list, the two lists share their readings and their reader.
    void setReader(EntryReader reader);
    // Runs before each check of a path, on the checking thread: tests make one hang.
    void setCheckHook(CheckHook hook) { checkHook_ = std::move(hook); }

    // With the system's separators.
    QString directory() const;
    // Takes the directory (relative to the current one) and re-reads it; a directory that does
    // not exist changes nothing. The paths' checks here and in setFileName() are asked on a
    // checking thread while events are handled; a wait given up changes nothing.
    void setDirectory(const QString& dir);
    // Takes `dir`, a resolved path that the caller found to be a directory, and re-reads it.
    void takeDirectory(const QString& dir);

    QString mask() const { return mask_; }
    // A text that differs from the mask is stored and the directory re-read; an equal text
    // changes nothing.
    void setMask(const QString& mask);

    // Splits `pathText` into a directory part and a last part. The directory part (or the
    // current directory) becomes the list's directory, through the linked directory list once
    // linked; a last part with "*" or "?" becomes the mask; one without that names no existing
    // file is one more directory level; an existing file is selected once listed. The list is
    // then re-read.
    void setFileName(const QString& pathText);

    // Reads the directory again; the list is empty until the reading ends.
    void reread();
    // Of the last re-read, which the listing it waits for answers to.
    quint64 generation() const { return listings_.generation(); }
    bool isListed() const { return listings_.isListed(); }
    // Handles events until the last re-read has filled the list; false when `giveUp`, asked
    // after each handling, said so first.
    bool waitUntilListed(const std::function<bool()>& giveUp = nullptr);

    // After every re-read and every selection, the edit shows the selected file's name, or the
    // mask when none is selected, and that text is selected. A listing asked for before the
    // user's last keystroke in the edit leaves the edit's text alone.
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
    Listings::Job nextReading() const;
    CheckHook checkHook_;
    void takeListing(NameList names);

    NameListModel* model_;
    QString directory_;  // "/" separated
    QString mask_;
    QList<QString> patterns_;
    QString selectWhenListed_;
    QPointer<QLineEdit> edit_;
    QPointer<DirectoryListBox> directoryList_;
    bool filling_ = false;
    bool typedSinceRequest_ = false;  // the user typed into the edit since the last re-read
    quint64 reads_ = 0;
    Listings listings_;  // last, so that it goes first: no listing reaches members gone
};

}  // namespace vantor::ui
