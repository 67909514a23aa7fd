#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/walker.h"

namespace vantor::platform {

struct DirectoryRead;

// Readers: directory reads wait on the disk or the network far more than on the processor, so
// more readers than cores pay on shares; on a local disk as many do no harm.
inline constexpr unsigned kReadAheadThreads = 24;

struct ReadAheadOptions {
    unsigned threads = kReadAheadThreads;
    // Directory handles that the readers may keep open for opening subdirectories relative to
    // their parent, beyond one per reader.
    std::size_t descriptors = 64;
    // Entries read ahead of the walk and not reached yet, beyond which no new directory is
    // started unless the walk waits on it.
    std::size_t bufferedEntries = std::size_t{1} << 16;
    // Readers left blocked on a directory that a walk gave up on; past this many, no reader is
    // started to stand in for one.
    std::size_t abandonedReaders = 16;
    // Runs before each directory is read, on the thread that reads it: tests make one hang.
    std::function<void(const std::string& path)> beforeRead;
    // The walks' own thread may read a directory that no reader has started on, for as long as
    // its reads answer at once: for a front end that has no window to keep answering. A walk
    // with nothing to overlap then costs what a walk on one thread costs, and readers start
    // only for the directories that the walk does not reach first.
    bool walksRead = false;
};

// The readers shared by all the walks of an engine, nested walks included. A reader that stays
// blocked in a directory that its walk gave up on is left to its thread: no other reader starts
// on that directory until it returns, and the pool's end does not wait for it.
class ReadAheadPool {
  public:
    explicit ReadAheadPool(ReadAheadOptions options);
    ~ReadAheadPool();
    ReadAheadPool(const ReadAheadPool&) = delete;
    ReadAheadPool& operator=(const ReadAheadPool&) = delete;

    // False when no reader thread could be started and the walks may not read for themselves:
    // they then read one directory at a time without the pool.
    bool running() const;
    // Reads given up while their reader was still in them, and not returned since.
    std::size_t abandonedReads() const;

    struct Shared;
    struct Node;

  private:
    friend class ReadAheadSearch;
    std::shared_ptr<Shared> shared_;
};

// What one walk tells its readers, and how it waits for them.
struct ReadAheadHints : WalkHints {
    char separator = '/';
    // Called on the walk's thread at least every 4 ms while the next entry is not ready; false
    // gives the directory up, as if it could not be read.
    std::function<bool()> waiting;
};

// The interface of DirSearch, over directories read ahead on the pool in the walk's own order:
// each directory's entries come exactly as a search of it gives them. Directories that the walk
// passes by without opening are dropped with everything read ahead below them.
class ReadAheadSearch {
  public:
    ReadAheadSearch(ReadAheadPool& pool, ReadAheadHints hints);
    ~ReadAheadSearch();
    ReadAheadSearch(const ReadAheadSearch&) = delete;
    ReadAheadSearch& operator=(const ReadAheadSearch&) = delete;

    bool open(const std::string& dir);
    bool openChild();
    void close();
    std::size_t depth() const;
    bool next();

    std::string_view name() const;
    bool isDirectory() const;
    bool isLink() const;
    std::optional<std::uint64_t> size();
    // The current name's, from the hints' function; nothing without one.
    std::optional<std::uint8_t> marks() const;
    // How many entries from the current one on, within what has been read of the directory
    // already, are files that the walk lists none of (WalkHints::listed), or "." and "..".
    std::size_t passable() const;
    // Moves on by `count` entries that passable() gave, the current one the first: whether one
    // is left, as next() says.
    bool skip(std::size_t count);

    // As DirSearch's. A directory given up while waiting counts as not read, for that reason.
    std::string openFailure() const;
    std::string takeLevelFailure();
    static constexpr const char* kNoAnswer = "le dossier ne répond pas";

    struct Level;

  private:
    bool start(std::unique_lock<std::mutex>& lock, std::shared_ptr<ReadAheadPool::Node> node,
               bool wait);
    bool enter(std::unique_lock<std::mutex>& lock, std::shared_ptr<ReadAheadPool::Node> node,
               bool wait, std::unique_ptr<DirectoryRead>& done);
    bool enterDone(Level& l);
    bool mayRead(const ReadAheadPool::Node& n) const;
    void handOver(const std::shared_ptr<ReadAheadPool::Node>& n);
    void readItself(std::unique_lock<std::mutex>& lock, Level& l,
                    std::unique_ptr<DirectoryRead>& done);
    std::size_t giveBackHandles(std::unique_lock<std::mutex>& lock, const Level* opening);
    void giveBackBeforeWaiting(std::unique_lock<std::mutex>& lock);
    std::shared_ptr<ReadAheadPool::Shared> shared_;
    std::shared_ptr<const ReadAheadHints> hints_;
    std::uint64_t session_;
    std::vector<Level> levels_;
    bool gaveUp_ = false;  // the last open, openChild or next gave up waiting
    int openError_ = 0;
    // The directories this walk reads itself: its read buffer, how many it read and keeps open,
    // and whether one of them took long (its reads then go to the readers).
    std::vector<char> buffer_;
    std::size_t readItself_ = 0;
    std::size_t openItself_ = 0;
    std::optional<std::uint64_t> waitsSeen_;  // the thread's waits, as last seen
    bool slow_ = false;
    bool handedOver_ = false;  // what it held for itself went to the readers
};

}  // namespace vantor::platform
