#pragma once

#include <QPointer>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

#include "ui/navigator/name_list.h"

class QObject;

namespace vantor::ui {

// Gives `take` the name of each subdirectory (directories = true) or each file of `dir`, hidden
// ones left out, links counted as what they point to; runs on a reading thread. An empty reader
// stands for the system's (paths::readEntries).
using EntryReader = std::function<void(const QString& dir, bool directories,
                                       const std::function<void(QStringView name)>& take)>;

// The readings of one list of the navigator, each on a thread of its own, so that a directory
// that is slow or hangs never holds up the window; the list fills in when its listing comes.
//
// Requests made before the reading starts, at the next handling of events, make one reading: of
// what the list wants then. A listing overtaken by a later request is dropped. A directory the
// list is already reading gets no second reader: its next reading waits for the one in flight, on
// the same thread. At most kMaxReaders threads read at once, the next request waiting for one of
// them; a reader still blocked when the list goes is left to end on its own, unwaited.
class Listings {
  public:
    static constexpr int kMaxReaders = 3;

    struct Job {
        QString dir;                     // one reader at a time for each
        std::function<NameList()> read;  // on the reading thread
    };

    // `prepare` gives the job when a reading starts; `deliver` takes the last request's listing,
    // both on `context`'s thread.
    Listings(QObject* context, std::function<Job()> prepare, std::function<void(NameList)> deliver);
    ~Listings();
    Listings(const Listings&) = delete;
    Listings& operator=(const Listings&) = delete;

    // A fresh listing is wanted.
    void request();
    // Of the last request.
    quint64 generation() const { return requested_; }
    bool isListed() const { return !pending_ && listed_ == requested_; }
    // Handles events until the last request's listing is in; false when `giveUp` said so first
    // (it is asked after each handling) or no events can be handled.
    bool waitUntilListed(const std::function<bool()>& giveUp = nullptr);

  private:
    struct Shared;
    static void read(std::shared_ptr<Shared> shared, quint64 generation, Job job);
    void start();
    void take(quint64 generation, NameList names);

    std::shared_ptr<Shared> shared_;  // with the reading threads
    QPointer<QObject> context_;
    std::function<Job()> prepare_;
    std::function<void(NameList)> deliver_;
    bool pending_ = false;  // requested, not started
    quint64 requested_ = 0;
    quint64 listed_ = 0;
};

}  // namespace vantor::ui
