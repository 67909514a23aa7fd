/*
 * Runs file-system questions on detached threads and brings the answers back to the application's
 * thread. Check::ask queues the work, a pool thread runs it and calls finish, which stores the
 * answer, wakes quiet waiters and posts the callbacks to the application object. await blocks
 * briefly, then handles events until the answer is in. The pool's lock guards the queue and thread
 * counts, each check's own lock its answer and callbacks; finish releases the check's lock before
 * taking the pool's.
 */
#include "ui/navigator/checks.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <deque>
#include <map>
#include <thread>
#include <utility>

#include "ui/navigator/paths.h"

namespace vantor::ui {
namespace {

constexpr std::chrono::milliseconds kQuietWait{10};

// The checking threads and their questions. It outlives every thread that may still be blocked
// at the program's end, so it is never destroyed.
struct Pool {
    struct Job {
        std::string key;
        std::shared_ptr<Check> check;
        Check::Work work;
    };

    using Clock = std::chrono::steady_clock;

    std::mutex mutex;
    std::deque<Job> waiting;
    std::map<std::string, std::weak_ptr<Check>> asked;  // waiting or being answered
    int threads = 0;
    std::map<int, Clock::time_point> working;  // since when each thread's check runs
    int nextThread = 0;
    bool recheckPosted = false;
    QCoreApplication* app = nullptr;  // where answers are told, while it lasts

    int stuck() const {
        const auto now = Clock::now();
        int n = 0;
        for (const auto& [thread, since] : working)
            n += now - since >= Check::kStuckAfter ? 1 : 0;
        return n;
    }

    // Threads blocked for long do not hold up the questions behind them: more are started past
    // them, up to kMaxThreadsInAll. Under the lock, on the window's thread.
    void startThreads() {
        // A thread started but not yet in `working` counts as about to take one waiting job, so
        // none is started twice for the same job. With six questions and no threads, four start;
        // if all four are still blocked after kStuckAfter, they no longer count against
        // kMaxThreads and two more start for the two left waiting.
        while (std::ssize(waiting) > threads - std::ssize(working) &&
               threads - stuck() < Check::kMaxThreads && threads < Check::kMaxThreadsInAll) {
            ++threads;
            std::thread([this, id = nextThread++] { run(id); }).detach();
        }
        // Threads become stuck by time passing alone, with no call to notice it, so a timer looks
        // again while questions wait; the flag keeps it to one timer at a time.
        if (std::ssize(waiting) > threads - std::ssize(working) &&
            threads < Check::kMaxThreadsInAll && !recheckPosted && app != nullptr) {
            recheckPosted = true;
            QTimer::singleShot(Check::kStuckAfter, app, [this] {
                const std::lock_guard lock(mutex);
                recheckPosted = false;
                startThreads();
            });
        }
    }

    static Pool& instance() {
        static Pool* pool = [] {
            auto* p = new Pool;
            // Runs as the application object is destroyed; from then on finish posts nothing to
            // it.
            qAddPostRoutine([] {
                const std::lock_guard lock(Pool::instance().mutex);
                Pool::instance().app = nullptr;
            });
            return p;
        }();
        return *pool;
    }

    void run(int id) {
        for (;;) {
            Job job;
            {
                const std::lock_guard lock(mutex);
                working.erase(id);
                if (waiting.empty()) {
                    // Leaves the count under the same lock that saw the queue empty, so a question
                    // asked next cannot rely on a thread that is ending.
                    --threads;
                    return;
                }
                job = std::move(waiting.front());
                waiting.pop_front();
                working[id] = Clock::now();
            }
            CheckAnswer answer;
            try {
                answer = job.work();
            } catch (...) {
                // An exception leaving the thread's function would end the program; it travels in
                // the answer instead.
                answer.error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                // Forgotten before the answer is given out, so a question asked from here on gets
                // a fresh look rather than this result.
                asked.erase(job.key);
            }
            job.check->finish(std::move(answer));
        }
    }
};

int abandonments = 0;  // the window's thread only

}  // namespace

std::shared_ptr<Check> Check::ask(const std::string& key, Work work) {
    Pool& pool = Pool::instance();
    const std::lock_guard lock(pool.mutex);
    if (pool.app == nullptr)
        pool.app = QCoreApplication::instance();
    if (const auto known = pool.asked.find(key); known != pool.asked.end()) {
        if (auto check = known->second.lock())
            return check;
    }
    auto check = std::make_shared<Check>();
    pool.asked[key] = check;
    pool.waiting.push_back({key, check, std::move(work)});
    pool.startThreads();
    return check;
}

std::shared_ptr<Check> Check::kindOf(const QString& path, const CheckHook& hook) {
    std::string raw = paths::toRaw(path);
    // The prefix keeps this question apart from others about the same path. The path and hook are
    // captured by copy, as the work may outlive the caller.
    return ask("kind:" + raw, [raw, hook] {
        if (hook)
            hook(raw);
        return CheckAnswer::ofKind(platform::pathKind(raw));
    });
}

bool Check::answered() const {
    const std::lock_guard lock(mutex_);
    return answered_;
}

CheckAnswer Check::answer() const {
    const std::lock_guard lock(mutex_);
    return answer_;
}

bool Check::waitQuietly(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, limit, [this] { return answered_; });
}

void Check::whenAnswered(QObject* context, std::function<void(const CheckAnswer&)> then) {
    // Under the lock, the callback either finds the answer or is stored before finish sets it, so
    // none is lost. An answer already there is still delivered through the queue, never from
    // inside this call.
    const std::lock_guard lock(mutex_);
    if (answered_) {
        QMetaObject::invokeMethod(
            context, [then = std::move(then), answer = answer_] { then(answer); },
            Qt::QueuedConnection);
        return;
    }
    then_.emplace_back(context, std::move(then));
}

void Check::finish(CheckAnswer answer) {
    {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
        answered_ = true;
    }
    done_.notify_all();
    // Also wakes a wait that handles events.
    Pool& pool = Pool::instance();
    const std::lock_guard lock(pool.mutex);
    if (pool.app != nullptr) {
        // Posting under the pool's lock keeps the application from being cleared midway; `self`
        // keeps the check alive until its callbacks have run.
        QMetaObject::invokeMethod(
            pool.app, [self = shared_from_this()] { self->runCallbacks(); }, Qt::QueuedConnection);
    }
}

void Check::runCallbacks() {
    decltype(then_) then;
    CheckAnswer answer;
    {
        const std::lock_guard lock(mutex_);
        // Taken out so that the callbacks run unlocked: one that calls back into this check would
        // otherwise deadlock.
        then.swap(then_);
        answer = answer_;
    }
    for (auto& [context, call] : then) {
        if (context)
            call(answer);
    }
}

namespace {

CheckAnswer thrown(CheckAnswer answer) {
    if (answer.error)
        std::rethrow_exception(answer.error);
    return answer;
}

}  // namespace

std::optional<CheckAnswer> await(const Check& check, const std::function<bool()>& giveUp) {
    if (check.waitQuietly(kQuietWait))
        return thrown(check.answer());
    // Comparing with the count at the start makes one abandonWaits() end every nested wait, while
    // waits begun later are unaffected.
    const int abandonedBefore = abandonments;
    while (!check.answered()) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr || abandonments != abandonedBefore || (giveUp && giveUp()))
            return std::nullopt;
        QCoreApplication::sendPostedEvents();
        // Asked again because the events just sent may have included the one finish posted to wake
        // this wait; sleeping then could last until some unrelated event.
        if (!check.answered())
            dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return thrown(check.answer());
}

std::optional<platform::PathKind> awaitKind(const QString& path, const CheckHook& hook,
                                            const std::function<bool()>& giveUp) {
    // The temporary pointer keeps the check alive until await returns.
    const auto answer = await(*Check::kindOf(path, hook), giveUp);
    if (!answer)
        return std::nullopt;
    return answer->kind;
}

void abandonWaits() {
    ++abandonments;
}

int abandonedWaits() {
    return abandonments;
}

}  // namespace vantor::ui
