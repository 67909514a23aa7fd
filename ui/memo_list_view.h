#pragma once

#include <QObject>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace vantor::ui {

class LineMemo;

// A memo that shows one of the engine's lists (Memo1, Memo2). The engine keeps the list; the
// memo's text stands in for it once the user has edited it since the list last replaced it (or
// before it ever did), and is read back then, line by line and exactly. A text widget gives its
// lines back changed (a no-break space as a blank, for one), so a memo that was not edited is
// never read. The lines a walk adds reach the memo in one append per handling of events.
class MemoListView : public QObject {
    Q_OBJECT
  public:
    explicit MemoListView(LineMemo& memo);

    // Adds a line at the end at the next flush.
    void queue(const QString& line) { pending_.append(line); }
    void flush();
    // The memo shows these lines and nothing waiting; not edited since.
    void replace(const QStringList& lines);
    // The memo's lines if the user edited it since the last replace or take, the lines queued
    // flushed first; nothing otherwise. A memo emptied is its list emptied, whoever did it: the
    // lines queued reach it after, and stay.
    std::optional<std::vector<std::string>> takeEdit();

  private:
    LineMemo& memo_;
    QStringList pending_;
    bool edited_ = true;
    bool filling_ = false;  // the program writes into the memo: no edit of the user's
};

// A memo's lines exactly as it shows them: each line's own text, no blank or separator
// converted, so that the lines the user did not touch come back byte for byte. A break
// character typed (Shift+Enter's line separator, say) becomes "?" as in the engine's lines. A
// final line break ends the last line rather than opening an empty one.
std::vector<std::string> memoLines(const LineMemo& memo);

}  // namespace vantor::ui
