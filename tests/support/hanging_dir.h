#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vantor::test {

// A directory that hangs, in-process: the hook, given to the read-ahead as its `beforeRead`,
// blocks every read of one path (with `below`, of every directory below it instead) until the
// test opens the gate. The gate opens when it goes, so that no reader is left blocked at the
// process's end.
class HangingDir {
  public:
    explicit HangingDir(std::string path, bool below = false) : s_(std::make_shared<State>()) {
        s_->path = std::move(path);
        s_->below = below;
        if (below)
            s_->path += '/';
    }
    ~HangingDir() { release(); }
    HangingDir(const HangingDir&) = delete;
    HangingDir& operator=(const HangingDir&) = delete;

    std::function<void(const std::string&)> hook() const {
        return [s = s_](const std::string& path) {
            if (s->below ? path.compare(0, s->path.size(), s->path) != 0 : path != s->path)
                return;
            std::unique_lock<std::mutex> lock(s->mutex);
            ++s->readers;
            s->changed.notify_all();
            s->changed.wait(lock, [&] { return s->open; });
        };
    }
    // Readers that reached the directory so far, whether still blocked or not.
    int readers() const {
        std::lock_guard<std::mutex> lock(s_->mutex);
        return s_->readers;
    }
    void release() {
        std::lock_guard<std::mutex> lock(s_->mutex);
        s_->open = true;
        s_->changed.notify_all();
    }

  private:
    struct State {
        std::string path;
        bool below = false;
        std::mutex mutex;
        std::condition_variable changed;
        int readers = 0;
        bool open = false;
    };
    std::shared_ptr<State> s_;
};

}  // namespace vantor::test
