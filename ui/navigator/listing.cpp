#include "ui/navigator/listing.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "ui/navigator/paths.h"

namespace vantor::ui {

// Where a list's listings go: nowhere once the list is gone or has asked for a later one.
struct Listings::Mailbox {
    std::mutex mutex;
    Listings* owner = nullptr;
    QObject* context = nullptr;
    quint64 latest = 0;

    bool wants(quint64 generation) {
        const std::lock_guard lock(mutex);
        return owner != nullptr && latest == generation;
    }
    void post(quint64 generation, NameList names) {
        const std::lock_guard lock(mutex);
        if (owner == nullptr || latest != generation)
            return;
        // Qt drops the call if the list goes before it is delivered.
        QMetaObject::invokeMethod(
            context,
            [owner = owner, generation, names = std::move(names)]() mutable {
                owner->take(generation, std::move(names));
            },
            Qt::QueuedConnection);
    }
};

// The readers of the lists that share them. Locked before a mailbox, never after.
struct Listings::Pool : std::enable_shared_from_this<Pool> {
    struct Part {
        std::shared_ptr<Mailbox> mailbox;
        quint64 generation;
        Job job;
        NameList names;  // filled on the reading thread
    };
    struct Reading {
        QString dir;
        std::vector<Part> parts;  // one for each list that waits for it
    };

    std::mutex mutex;
    EntryReader reader;
    std::vector<QString> busy;    // directories being read
    std::deque<Reading> waiting;  // not started, in the order asked
    int readers = 0;
    bool dispatchPosted = false;

    bool isBusy(const QString& dir) const {
        return std::find(busy.begin(), busy.end(), dir) != busy.end();
    }

    // The list's request joins a reading of the same directory that has not started; its earlier
    // one, not started either, is overtaken. The readings start once the lists that asked in the
    // same handling of events have all asked, so that a directory they all want is read once.
    void submit(Part part) {
        {
            const std::lock_guard lock(part.mailbox->mutex);
            part.mailbox->latest = part.generation;
        }
        const std::lock_guard lock(mutex);
        for (Reading& r : waiting) {
            std::erase_if(r.parts, [&](const Part& p) { return p.mailbox == part.mailbox; });
        }
        std::erase_if(waiting, [](const Reading& r) { return r.parts.empty(); });
        const auto same = std::find_if(waiting.begin(), waiting.end(),
                                       [&](const Reading& r) { return r.dir == part.job.dir; });
        if (same != waiting.end()) {
            same->parts.push_back(std::move(part));
        } else {
            QString dir = part.job.dir;
            waiting.push_back({std::move(dir), {}});
            waiting.back().parts.push_back(std::move(part));
        }
        if (dispatchPosted)
            return;
        dispatchPosted = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pool = weak_from_this()] {
                if (const auto p = pool.lock())
                    p->dispatch();
            },
            Qt::QueuedConnection);
    }

    void dispatch() {
        const std::lock_guard lock(mutex);
        dispatchPosted = false;
        while (readers < kMaxReaders) {
            std::optional<Reading> next = takeNext();
            if (!next)
                return;
            ++readers;
            std::thread(&Pool::read, shared_from_this(), std::move(*next), reader).detach();
        }
    }

    // The first waiting reading of a directory not being read, its overtaken parts dropped.
    std::optional<Reading> takeNext() {
        for (auto r = waiting.begin(); r != waiting.end();) {
            std::erase_if(r->parts, [](Part& p) { return !p.mailbox->wants(p.generation); });
            if (r->parts.empty()) {
                r = waiting.erase(r);
            } else if (isBusy(r->dir)) {
                ++r;
            } else {
                Reading taken = std::move(*r);
                waiting.erase(r);
                busy.push_back(taken.dir);
                return taken;
            }
        }
        return std::nullopt;
    }

    // A reader's thread: its reading, then whichever waits for a reader.
    static void read(std::shared_ptr<Pool> pool, Reading reading, EntryReader reader) {
        for (;;) {
            const auto take = [&](QStringView name, bool directory) {
                for (Part& p : reading.parts) {
                    if (p.job.directories == directory && (!p.job.accepts || p.job.accepts(name)))
                        p.names.append(name);
                }
            };
            if (reader)
                reader(reading.dir, take);
            else
                paths::readEntries(reading.dir, take);
            for (Part& p : reading.parts) {
                if (!p.mailbox->wants(p.generation))
                    continue;
                p.names.sort();
                p.mailbox->post(p.generation, std::move(p.names));
            }
            const std::lock_guard lock(pool->mutex);
            pool->busy.erase(std::find(pool->busy.begin(), pool->busy.end(), reading.dir));
            std::optional<Reading> next = pool->takeNext();
            if (!next) {
                --pool->readers;
                return;
            }
            reading = std::move(*next);
            reader = pool->reader;
        }
    }
};

Listings::Listings(QObject* context, std::function<Job()> prepare,
                   std::function<void(NameList)> deliver)
    : mailbox_(std::make_shared<Mailbox>()),
      pool_(std::make_shared<Pool>()),
      context_(context),
      prepare_(std::move(prepare)),
      deliver_(std::move(deliver)) {
    mailbox_->owner = this;
    mailbox_->context = context;
}

Listings::~Listings() {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->owner = nullptr;
    mailbox_->context = nullptr;
}

void Listings::share(const Listings& other) {
    pool_ = other.pool_;
}

void Listings::setReader(EntryReader reader) {
    const std::lock_guard lock(pool_->mutex);
    pool_->reader = std::move(reader);
}

void Listings::request() {
    if (pending_)
        return;
    pending_ = true;
    ++requested_;
    // Qt drops the call if the list goes first.
    QMetaObject::invokeMethod(
        context_, [this] { start(); }, Qt::QueuedConnection);
}

void Listings::start() {
    if (!pending_)
        return;
    pending_ = false;
    pool_->submit({mailbox_, requested_, prepare_(), {}});
}

void Listings::take(quint64 generation, NameList names) {
    if (generation != requested_ || pending_)
        return;
    listed_ = generation;
    deliver_(std::move(names));
}

bool Listings::waitUntilListed(const std::function<bool()>& giveUp) {
    start();
    while (!isListed()) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr || (giveUp && giveUp()))
            return false;
        QCoreApplication::sendPostedEvents();
        if (!isListed())
            dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace vantor::ui
