#include "ui/navigator/listing.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vantor::ui {

struct Listings::Shared {
    std::mutex mutex;
    Listings* owner = nullptr;  // none once the list is gone
    QObject* context = nullptr;
    quint64 latest = 0;         // the generation the list waits for
    std::vector<QString> busy;  // directories being read
    int readers = 0;
    struct Waiting {
        quint64 generation;
        Job job;
    };
    std::optional<Waiting> waiting;  // the last request, while no reader is free for it

    bool isBusy(const QString& dir) const {
        return std::find(busy.begin(), busy.end(), dir) != busy.end();
    }
};

Listings::Listings(QObject* context, std::function<Job()> prepare,
                   std::function<void(NameList)> deliver)
    : shared_(std::make_shared<Shared>()),
      context_(context),
      prepare_(std::move(prepare)),
      deliver_(std::move(deliver)) {
    shared_->owner = this;
    shared_->context = context;
}

Listings::~Listings() {
    const std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
    shared_->context = nullptr;
    shared_->waiting.reset();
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
    Job job = prepare_();
    const std::lock_guard lock(shared_->mutex);
    shared_->latest = requested_;
    if (shared_->isBusy(job.dir) || shared_->readers >= kMaxReaders) {
        shared_->waiting = Shared::Waiting{requested_, std::move(job)};
        return;
    }
    shared_->waiting.reset();  // overtaken
    shared_->busy.push_back(job.dir);
    ++shared_->readers;
    std::thread(&Listings::read, shared_, requested_, std::move(job)).detach();
}

// A reader's thread: its job, then whichever request waits for a reader.
void Listings::read(std::shared_ptr<Shared> shared, quint64 generation, Job job) {
    for (;;) {
        NameList names = job.read();
        std::unique_lock lock(shared->mutex);
        if (shared->owner != nullptr && generation == shared->latest) {
            QMetaObject::invokeMethod(
                shared->context,
                [owner = shared->owner, generation, names = std::move(names)]() mutable {
                    owner->take(generation, std::move(names));
                },
                Qt::QueuedConnection);
        }
        shared->busy.erase(std::find(shared->busy.begin(), shared->busy.end(), job.dir));
        if (!shared->waiting || shared->isBusy(shared->waiting->job.dir)) {
            --shared->readers;
            return;
        }
        generation = shared->waiting->generation;
        job = std::move(shared->waiting->job);
        shared->waiting.reset();
        shared->busy.push_back(job.dir);
    }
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
