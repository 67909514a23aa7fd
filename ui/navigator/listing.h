#pragma once

#include <QPointer>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

#include "ui/navigator/name_list.h"

class QObject;

namespace vantor::ui {

// Gives `take` each subdirectory and each regular file of `dir`, hidden ones left out, links
// counted as what they point to; runs on a reading thread. An empty reader stands for the
// system's (paths::readEntries).
using EntryReader = std::function<void(
    const QString& dir, const std::function<void(QStringView name, bool directory)>& take)>;

// The readings of a list of the navigator, each on a thread of its own, so that a directory that
// is slow or hangs never holds up the window; the list fills in when its listing comes.
//
// Requests made before the reading starts, at the next handling of events, make one reading: of
// what the list wants then. A listing overtaken by a later request is dropped. Lists that share
// their readings (share()) read a directory that both want at once in one pass. A directory being
// read gets no second reader: the next reading of it waits for the one in flight. At most
// kMaxReaders threads read at once for the lists that share, the next reading waiting for one of
// them; a reader still blocked when its lists go is left to end on its own, unwaited.
class Listings {
  public:
    static constexpr int kMaxReaders = 3;

    // What a list wants of a reading.
    struct Job {
        QString dir;
        bool directories = false;                       // the kind of entries it shows
        std::function<bool(QStringView name)> accepts;  // on the reading thread; empty: all
    };

    // `prepare` gives the job when a reading starts; `deliver` takes the last request's listing,
    // sorted; both on `context`'s thread.
    Listings(QObject* context, std::function<Job()> prepare, std::function<void(NameList)> deliver);
    ~Listings();
    Listings(const Listings&) = delete;
    Listings& operator=(const Listings&) = delete;

    // From the next reading on, this list's readings are made with `other`'s, and its reader is
    // theirs.
    void share(const Listings& other);
    // Takes effect from the next reading, for every list that shares them.
    void setReader(EntryReader reader);

    // A fresh listing is wanted.
    void request();
    // Of the last request.
    quint64 generation() const { return requested_; }
    bool isListed() const { return !pending_ && listed_ == requested_; }
    // Handles events until the last request's listing is in; false when `giveUp` said so first
    // (it is asked before each handling) or no events can be handled.
    bool waitUntilListed(const std::function<bool()>& giveUp = nullptr);

  private:
    struct Mailbox;
    struct Pool;

    void start();
    void take(quint64 generation, NameList names);

    std::shared_ptr<Mailbox> mailbox_;  // where this list's listings are posted
    std::shared_ptr<Pool> pool_;        // readers, with the lists that share them
    QPointer<QObject> context_;
    std::function<Job()> prepare_;
    std::function<void(NameList)> deliver_;
    bool pending_ = false;  // requested, not started
    quint64 requested_ = 0;
    quint64 listed_ = 0;
};

}  // namespace vantor::ui
