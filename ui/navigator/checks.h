#pragma once

#include <QPointer>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_checks.h"
#include "platform/volumes.h"

class QObject;

namespace vantor::ui {

// Runs on the checking thread before each look at a path (a check, a volume's probe): tests
// make one hang.
using CheckHook = std::function<void(const std::string& path)>;

// What a check found.
struct CheckAnswer {
    platform::PathKind kind = platform::PathKind::Missing;
    std::optional<platform::Volume> volume;  // a probe's
    std::vector<platform::Volume> volumes;   // the volume table's
    std::string text;                        // any other answer, such as the desktop's path
    std::exception_ptr error;                // what the work threw, thrown again by await()

    static CheckAnswer ofKind(platform::PathKind kind) {
        CheckAnswer a;
        a.kind = kind;
        return a;
    }
    static CheckAnswer ofVolume(std::optional<platform::Volume> volume) {
        CheckAnswer a;
        a.volume = std::move(volume);
        return a;
    }
    static CheckAnswer ofVolumes(std::vector<platform::Volume> volumes) {
        CheckAnswer a;
        a.volumes = std::move(volumes);
        return a;
    }
    static CheckAnswer ofText(std::string text) {
        CheckAnswer a;
        a.text = std::move(text);
        return a;
    }
};

// A question for the file system, asked on one of a few checking threads of the navigator's own,
// so that a path that hangs never holds up the window. A question already waiting or being
// answered is not asked twice: who asks it again shares its answer. At most kMaxThreads threads
// check at once, not counting those blocked for kStuckAfter or more, so that a few paths that
// hang (dead mounts) do not hold up the questions about others; kMaxThreadsInAll bounds the
// threads blocked in all. A check still blocked when nobody waits for it any more keeps its
// thread until the system answers.
class Check : public std::enable_shared_from_this<Check> {
  public:
    static constexpr int kMaxThreads = 4;
    static constexpr int kMaxThreadsInAll = 16;
    static constexpr std::chrono::milliseconds kStuckAfter{500};
    using Work = std::function<CheckAnswer()>;

    // Asks `work` under `key`, or joins the question already asked under it.
    static std::shared_ptr<Check> ask(const std::string& key, Work work);
    // What `path` is; the hook runs first, on the checking thread.
    static std::shared_ptr<Check> kindOf(const QString& path, const CheckHook& hook);

    bool answered() const;
    CheckAnswer answer() const;
    // Waits without handling events, at most `limit`; true once answered.
    bool waitQuietly(std::chrono::milliseconds limit) const;
    // Runs `then` on `context`'s thread once answered, unless `context` has gone.
    void whenAnswered(QObject* context, std::function<void(const CheckAnswer&)> then);

    // On the checking thread.
    void finish(CheckAnswer answer);

  private:
    void runCallbacks();

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    bool answered_ = false;
    CheckAnswer answer_;
    std::vector<std::pair<QPointer<QObject>, std::function<void(const CheckAnswer&)>>> then_;
};

// Handles events until `check` is answered, after a short wait without them (most answers come
// within microseconds). Nothing when the wait is given up: abandonWaits() was called meanwhile,
// `giveUp` said so (it is asked before each handling), or no events can be handled. What the
// check's work threw is thrown here, on the window's thread.
std::optional<CheckAnswer> await(const Check& check, const std::function<bool()>& giveUp = {});
// What `path` is, from a check awaited so.
std::optional<platform::PathKind> awaitKind(const QString& path, const CheckHook& hook,
                                            const std::function<bool()>& giveUp = {});

// Gives up every wait of await() now running: the user stopped, or the window ends.
void abandonWaits();
// How many times abandonWaits() was called, for other waits that it gives up.
int abandonedWaits();

}  // namespace vantor::ui
