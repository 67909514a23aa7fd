#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace vantor::ui {

// A memo for the window's lists: the user edits it as any plain text edit, and the program adds
// lines in bulk without the text layout of each. Qt lays a line out whole as soon as it is
// appended (a line of 4 KB costs a fraction of a millisecond); here only the lines that come
// into view are laid out, when the view catches up with what was added, at most every
// kCatchUpInterval while lines keep coming. With a fixed-pitch font the horizontal scroll bar
// reaches the longest line, laid out or not, measured as its characters times the advance.
class LineMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LineMemo(QWidget* parent = nullptr);

    static constexpr std::chrono::milliseconds kCatchUpInterval{40};

    // Appends the lines at the end, one block each, as appendPlainText would one by one.
    void appendLines(const QStringList& lines);
    // Replaces the whole text with the lines, as setPlainText would: no undo back to the text
    // replaced, the caret and the view at the start.
    void replaceLines(const QStringList& lines);
    // Brings the scroll bars up to the lines added, and the view to the end when it showed the
    // end before them.
    void catchUp();
    // True while lines added wait for catchUp.
    bool behind() const { return behind_; }

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    class Layout;
    void fallBehind();
    // Shapes the lines that need it from the positions `from` to `to`.
    void shapeLines(int from, int to);
    template <typename Edit>
    void editShaping(bool shape, Edit&& edit);

    Layout* layout_ = nullptr;
    QTimer catchUpTimer_;
    bool behind_ = false;
    bool keepStart_ = false;  // the text was replaced: the view stays at the start
    std::chrono::steady_clock::time_point lastCatchUp_{};
};

}  // namespace vantor::ui
