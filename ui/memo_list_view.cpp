#include "ui/memo_list_view.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/line_memo.h"

namespace vantor::ui {
namespace {

// A character that the engine writes as "?" in its lines, since it breaks a line or a cell; the
// tab, which separates the columns, is the user's to type.
bool breaksLines(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029 ||
           u == 0xFDD0 || u == 0xFDD1;
}

}  // namespace

std::vector<std::string> memoLines(const LineMemo& memo) {
    // toPlainText would turn a no-break space into a blank: each block's own text is read.
    const QTextDocument* doc = memo.document();
    if (doc->isEmpty())
        return {};
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        for (QChar& c : line) {
            if (breaksLines(c))
                c = u'?';
        }
        out.push_back(line.toStdString());
    }
    if (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

MemoListView::MemoListView(LineMemo& memo) : QObject(&memo), memo_(memo) {
    connect(&memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            edited_ = true;
    });
}

void MemoListView::flush() {
    if (pending_.isEmpty())
        return;
    const QScopedValueRollback<bool> filling(filling_, true);
    memo_.appendLines(pending_);
    pending_.clear();
}

void MemoListView::replace(const QStringList& lines) {
    pending_.clear();
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        memo_.replaceLines(lines);
    }
    edited_ = false;
}

std::optional<std::vector<std::string>> MemoListView::takeEdit() {
    if (!edited_)
        return std::nullopt;
    edited_ = false;
    flush();
    return memoLines(memo_);
}

}  // namespace vantor::ui
