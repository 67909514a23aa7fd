#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>

namespace vantor::ui {

class FileListBox;

// The filter list: one entry per description of a filter text; choosing an entry gives its
// masks to the linked file list.
class FilterComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit FilterComboBox(QWidget* parent = nullptr);

    // "description|masks|description|masks..." (a last description without masks gets none):
    // shows the descriptions, selects the first, gives its masks to the file list, then emits
    // changed().
    void setFilter(const QString& filterText);
    QString filter() const { return filter_; }

    void setFileList(FileListBox* list);
    FileListBox* fileList() const;

    // The masks of the selected entry.
    QString mask() const;

  signals:
    // After a user's choice (the masks already given to the file list) or a new filter text.
    // Selecting by code (setCurrentIndex) emits nothing.
    void changed();

  private:
    void apply();

    QString filter_;
    QPointer<FileListBox> fileList_;
};

}  // namespace vantor::ui
