#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/navigator/listing.h"

namespace vantor::ui::test {

// Every Qt Test class of this program registers itself; main() runs them in turn.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& registeredTests();

template <class T>
bool registerTest() {
    registeredTests().push_back([] { return std::make_unique<T>(); });
    return true;
}

inline QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.generic_string());
}

// Test tables write "%1" for the temporary tree.
inline QString under(QString text, const QString& tree) {
    return text.replace(u"%1"_qs, tree);
}

// The entry shown as `text`; an invalid index for none.
inline QModelIndex entryShowing(const QAbstractItemView& list, const QString& text) {
    const QAbstractItemModel* model = list.model();
    return model
        ->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                Qt::MatchFixedString | Qt::MatchCaseSensitive)
        .value(0);
}

// The first column, from the left of the list's viewport, where an entry's row is drawn in other
// than the list's background: where its icon or its highlight begins. -1 for an empty row.
inline int leftmostInk(const QAbstractItemView& list, const QModelIndex& entry) {
    const QImage shot = list.viewport()->grab().toImage();
    const QColor background = list.viewport()->palette().color(QPalette::Base);
    const QRect row = list.visualRect(entry);
    const double scale = double(shot.width()) / list.viewport()->width();
    for (int x = 0; x < row.right(); ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (shot.pixelColor(int(x * scale), int(y * scale)) != background)
                return x;
        }
    }
    return -1;
}

// A directory reading that hangs until the test opens the gate, then gives `files` and `dirs`;
// the gate opens at the latest when it goes, so that no thread is left blocked at exit.
class Gate {
  public:
    ~Gate() { open(); }

    EntryReader reader(QStringList files, QStringList dirs = {}) const {
        return [state = state_, files, dirs](const QString&,
                                             const std::function<void(QStringView, bool)>& take) {
            std::unique_lock lock(state->mutex);
            ++state->entered;
            state->changed.wait(lock, [&] { return state->open; });
            for (const QString& name : files)
                take(name, false);
            for (const QString& name : dirs)
                take(name, true);
        };
    }
    // Readings that reached the gate.
    int entered() const {
        const std::lock_guard lock(state_->mutex);
        return state_->entered;
    }
    void open() const {
        const std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->changed.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int entered = 0;
        bool open = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vantor::ui::test

#define VANTOR_REGISTER_TEST(Class) \
    [[maybe_unused]] static const bool Class##Registered = ::vantor::ui::test::registerTest<Class>()
