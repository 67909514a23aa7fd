// Directories read ahead of a walk. Each directory to read is a node; a reader that reads one
// makes a node for each of its subdirectories and queues it. The queue gives the walk's own
// order: the newest walk first (a nested walk runs to its end before the one around it goes on),
// then depth-first by the entries' positions, so the directory the walk needs next is always the
// first one taken. The walk takes each directory's entries in batches, in the order they were
// read, and waits only when the next one is not there yet.
#include "platform/read_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "platform/directory_stream.h"
#include "platform/error_text.h"
#include "platform/thread_start.h"

namespace vantor::platform {

namespace {

using Clock = std::chrono::steady_clock;
// Within the window's own pace of event handling, so that a wait adds little to the longest
// time an event waits.
constexpr std::chrono::milliseconds kWaitSlice{4};
// How long the walk watches for the readers' next batch before it sleeps. On a local disk the
// next directory is a few microseconds away, while a sleep and a wake-up between threads cost
// tens of them, at every level of a deep chain; on a share the watch is lost in the listing.
constexpr std::chrono::microseconds kWatch{200};
// How long the pool's end waits for readers still in a directory before leaving them be.
constexpr std::chrono::milliseconds kEndWait{200};
// Tries, a millisecond apart, at opening a directory while the walk holds no handle at all and
// the process still has none to spare, before the directory counts as not read.
constexpr int kHandleTries = 200;
// A walk that may read for itself does so while its reads answer within this; past it, the
// directory is on a disk that spins up or a share, where readers in parallel pay.
constexpr std::chrono::milliseconds kSlowRead{2};
// Readers' reads that took longer than kSlowRead, at least this many and more than one in
// kSlowShare of their reads, before every reader that work waits for may start.
constexpr std::size_t kSlowReadsToGrow = 4;
constexpr std::size_t kSlowShare = 16;
// Readers at most while reads answer at once: `/usr` read by 8 took 15% less processor time
// than by 24, in the same time.
constexpr std::size_t kFastReaders = 8;
// Directories that such a walk reads alone before it has readers take the ones it will reach
// later: a small tree is over before a thread would have started.
constexpr std::size_t kWalkAlone = 512;
// Directories that it reads in batches, keeping them open while it is below them; past this
// many, a directory is read to its end at once, so that its descriptor is not kept.
constexpr std::size_t kOpenItself = 4;
// A directory whose first read leaves this much of the buffer unfilled is read to its end at
// once by a walk that reads for itself, as the floor does: the next read is most likely the
// empty one, and the level keeps no descriptor while the walk is below it.
constexpr std::size_t kSmallDirectory = std::size_t{16} << 10;
// Readers in all, stuck ones included, at most this many times the number asked for.
constexpr std::size_t kMostReaders = 4;
// A reader's stack: its deepest call is a directory read, a few kilobytes. The sanitizers'
// frames are larger.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kReaderStack = std::size_t{4} << 20;
#else
constexpr std::size_t kReaderStack = std::size_t{256} << 10;
#endif

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The pool's lock is held for a few hundred nanoseconds at a time, by up to all the readers and
// the walk at once: a thread that finds it taken spins for a while before it sleeps on it, since
// a sleep and a wake-up between threads cost tens of microseconds each.
constexpr int kLockSpins = 200;

void lockSpinning(std::unique_lock<std::mutex>& lock) {
    for (int i = 0; i < kLockSpins; ++i) {
        if (lock.try_lock())
            return;
        relax();
    }
    lock.lock();
}

std::unique_lock<std::mutex> locked(std::mutex& m) {
    std::unique_lock<std::mutex> lock(m, std::defer_lock);
    lockSpinning(lock);
    return lock;
}

// glibc grows a thread's own heap a page at a time, with an mprotect for each page, and keeps
// what it once made accessible when the heap shrinks back. A reader that reads many directories
// keeps their nodes and batches until the walk is past them, which on a deep chain is hundreds
// of pages: once it is clear that the reader has work, its heap is grown in a few large steps
// and given back at once. Blocks of less than the threshold of mapped allocations come from
// the thread's heap.
constexpr std::size_t kRoomAfter = 64;
constexpr std::size_t kRoomBlock = 64 * 1024;
constexpr std::size_t kRoomBlocks = 32;

void makeRoom() {
#ifdef __GLIBC__
    try {
        std::vector<std::unique_ptr<char[]>> room;
        room.reserve(kRoomBlocks);
        for (std::size_t i = 0; i < kRoomBlocks; ++i)
            room.emplace_back(new char[kRoomBlock]);
    } catch (const std::bad_alloc&) {  // only a head start: the heap grows as it must
    }
#endif
}

struct Session {
    std::uint64_t id;
    std::shared_ptr<const ReadAheadHints> hints;
    std::string root;  // the walk's root: readers stuck below one do not starve another's walk
};

// The first indices of a place's sequence, kept in the place itself and in the readers' queue:
// most directories are less deep, and the queue then orders them without following a link.
constexpr std::size_t kHeadIndices = 8;
using Head = std::array<std::uint32_t, kHeadIndices>;

// A directory's place in the walk: the entry indices from the walk's root down to it, for the
// walk's order, and the names, for its path. Each shares its parent's, so that a level deep in
// a chain costs one link and its own name rather than its depth.
struct Place {
    std::shared_ptr<const Place> up;
    std::uint32_t index = 0;
    std::size_t depth = 0;  // of the index sequence: 0 for a walk's root
    std::string name;       // a root's: its whole path, without a trailing separator
    bool root = false;      // the path starts here
    Head head{};            // the sequence's first indices, from the top
    Place(std::shared_ptr<const Place> u, std::uint32_t i, std::string_view n, bool r)
        : up(std::move(u)), index(i), depth(up == nullptr ? 0 : up->depth + 1), name(n), root(r) {
        if (up != nullptr)
            head = up->head;
        if (depth > 0 && depth <= kHeadIndices)
            head[depth - 1] = index;
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    // One link at a time: a chain of thousands of levels would overflow the stack.
    ~Place() {
        std::shared_ptr<const Place> p = std::move(up);
        while (p != nullptr && p.use_count() == 1)
            p = std::move(const_cast<Place&>(*p).up);
    }
};

std::shared_ptr<const Place> below(std::shared_ptr<const Place> up, std::uint32_t index,
                                   std::string_view name) {
    return std::make_shared<Place>(std::move(up), index, name, false);
}

// Negative, zero or positive as `a` comes before, with or after `b` in depth-first order: a
// directory before those below it, then by the indices from the top down.
int compare(const Place* a, const Place* b) {
    int order = 0;
    for (; a->depth > b->depth; a = a->up.get())
        order = 1;
    for (; b->depth > a->depth; b = b->up.get())
        order = -1;
    for (; a != b && a->depth > 0; a = a->up.get(), b = b->up.get())
        if (a->index != b->index)
            order = a->index < b->index ? -1 : 1;
    return order;
}

// As compare, from the first indices where they tell.
int compareHeads(const Head& a, std::size_t aDepth, const Head& b, std::size_t bDepth) {
    const std::size_t shared = std::min({aDepth, bDepth, kHeadIndices});
    for (std::size_t i = 0; i < shared; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    if (aDepth == bDepth)
        return 0;
    return aDepth < bDepth ? -1 : 1;
}

std::string pathOf(const Place& place, char separator) {
    std::vector<const Place*> trail;
    std::size_t size = 0;
    for (const Place* p = &place;; p = p->up.get()) {
        trail.push_back(p);
        size += p->name.size() + 1;
        if (p->root)
            break;
    }
    std::string path;
    path.reserve(size);
    for (auto p = trail.rbegin(); p != trail.rend(); ++p) {
        if (p != trail.rbegin())
            path += separator;
        path += (*p)->name;
    }
    return path;
}

}  // namespace

struct Batch {
    StreamBatch data;
    // The subdirectories read ahead, by their index in `data.entries`, in that order.
    std::vector<std::pair<std::uint32_t, std::shared_ptr<ReadAheadPool::Node>>> children;
};

// One directory being read, by a reader or by the walk itself.
struct DirectoryRead {
    DirectoryStream stream;
    std::shared_ptr<DirectoryHandle> handle;  // for its subdirectories, while it is open
    bool noMemory = false;                    // a batch could not be made
    int closedFailure = 0;                    // the stream's, once closed early
    int failure() const {
        if (const int f = stream.failure(); f != 0)
            return f;
        if (closedFailure != 0)
            return closedFailure;
        return noMemory ? outOfMemoryError() : 0;
    }
    // Closes a directory read to its end before its batch is handed over, so that the reader
    // takes the lock once for the hand-over, the end and its next directory.
    void closeRead() {
        closedFailure = stream.failure();
        stream = DirectoryStream();
        handle.reset();
    }
};

struct ReadAheadPool::Node {
    std::string given;  // a root's path as given, to open it
    std::shared_ptr<DirectoryHandle> parentHandle;
    std::shared_ptr<const Place> place;
    std::shared_ptr<const Session> session;
    std::uint64_t order = 0;  // ties: first queued first

    enum class State { Queued, Behind, Reading, Ended } state = State::Queued;
    bool opened = false;  // the directory could be searched
    bool cancelled = false;
    // The walk has reached it: its entries count against no budget.
    std::atomic<bool> taken{false};
    bool wanted = false;   // the walk waits on it
    bool inQueue = false;  // Queued, and in the pool's queue rather than held for the walk
    bool abandoned = false;
    bool byWalk = false;    // read by the walk itself, not by a reader
    bool stuck = false;     // cancelled while its reader is in it, which may take long
    std::string blockedAt;  // then: its key in the pool's blocked paths
    int openError = 0;
    bool parentUnsearchable = false;
    // Why some entries could not be read: written by its reader, read by the walk after each
    // entry without the lock.
    std::atomic<int> failure{0};
    // A list: nothing to allocate for a directory not read yet, and batches stay in place.
    std::list<Batch> batches;
    std::size_t entries = 0;                // appended so far
    std::atomic<std::uint64_t> changes{0};  // bumped as it opens, gets a batch and ends
    // Set last, once its reader is done with it: from then on only the walk touches it, and
    // may enter it without the lock.
    std::atomic<bool> done{false};

    // Within the parent; empty for a walk's root, which is opened by its path.
    std::string_view name() const {
        return given.empty() ? std::string_view(place->name) : std::string_view();
    }
    // Built afresh at each call, at the cost of the directory's depth.
    std::string path() const {
        return given.empty() ? pathOf(*place, session->hints->separator) : given;
    }
};

struct ReadAheadPool::Shared : std::enable_shared_from_this<ReadAheadPool::Shared> {
    ReadAheadOptions options;
    std::mutex mutex;
    std::condition_variable work;   // readers wait here
    std::condition_variable ready;  // walks wait here
    // A queued directory with what orders it beside it: the heap's steps then read the queue's
    // own memory, not each node and its place, written by another reader on another core.
    struct Queued {
        std::uint64_t session = 0;
        std::size_t depth = 0;
        Head head{};
        std::uint64_t order = 0;
        std::shared_ptr<Node> node;
    };
    struct Later {
        bool operator()(const Queued& a, const Queued& b) const {
            if (a.session != b.session)
                return a.session < b.session;
            int c = 0;
            if (a.depth > kHeadIndices && b.depth > kHeadIndices && a.head == b.head)
                c = compare(a.node->place.get(), b.node->place.get());
            else
                c = compareHeads(a.head, a.depth, b.head, b.depth);
            if (c != 0)
                return c > 0;
            return a.order > b.order;
        }
    };
    // A heap by Later: the directory the walk needs soonest on top.
    std::vector<Queued> queue;
    const std::shared_ptr<Node>& top() const { return queue.front().node; }
    std::shared_ptr<Node> pop() {
        std::pop_heap(queue.begin(), queue.end(), Later{});
        std::shared_ptr<Node> n = std::move(queue.back().node);
        queue.pop_back();
        n->inQueue = false;
        return n;
    }
    // Once the process ran out of handles, no directory keeps one for its children. Written
    // under the lock; readers also look at it without the lock as they prepare a batch.
    std::atomic<bool> shortOfHandles{false};
    // Readers to wake for directories queued, and whether walks wait for news: told once the
    // lock is let go, so that a woken thread does not find it still taken.
    std::size_t wakes = 0;
    bool news = false;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextSession = 0;
    // Entries of nodes read ahead and not taken; the walk takes a node read to its end without
    // the lock.
    std::atomic<std::size_t> buffered{0};
    std::atomic<std::size_t> openHandles{0};
    // Paths whose reader a walk gave up on, with the nodes that wait for it to return.
    std::map<std::string, std::vector<std::shared_ptr<Node>>> blocked;
    std::size_t workers = 0;    // reader threads alive
    std::size_t abandoned = 0;  // of them, in a read that was given up
    // Of them, in a read that was cancelled (given up or passed by), in all and by walk root.
    std::size_t stuck = 0;
    std::map<std::string, std::size_t> stuckIn;
    std::size_t busy = 0;      // in a read
    std::size_t idle = 0;      // waiting for work
    std::size_t starting = 0;  // started and not yet at work: they look at the queue first
    std::size_t growth = 0;    // readers that may still be started for work that waits
    // Whether directories take readers long to open and read, from how many did: on a loaded
    // machine a reader preempted in a read now and then makes it slow too.
    bool slowReads = false;
    std::size_t reads = 0;
    std::size_t slowReadCount = 0;
    bool ending = false;
    std::condition_variable ended;

    // `wake`: a reader is woken for it. A reader queueing subdirectories does not wake one for
    // the first of them, which it takes itself once done: a chain of directories is then read
    // by one reader with no hand-over between threads.
    // Throws only when the queue has to grow: a reader reserves its room first. `hold`: the walk
    // reads it itself, so it stays out of the queue, where every step costs comparisons as long
    // as the directory is deep, until the walk hands it over.
    void push(std::shared_ptr<Node> n, bool wake = true, bool hold = false) {
        n->order = nextOrder++;
        if (!blocked.empty()) {
            try {
                if (const auto b = blocked.find(n->path()); b != blocked.end()) {
                    b->second.push_back(n);
                    n->state = Node::State::Behind;
                    return;
                }
            } catch (const std::bad_alloc&) {
                // Short of memory for its path: it is read beside the blocked reader.
            }
        }
        n->state = Node::State::Queued;
        if (shortOfHandles)
            n->parentHandle.reset();
        if (hold)
            return;
        n->inQueue = true;
        const Node& pushed = *n;
        const Place& place = *pushed.place;
        queue.push_back(
            Queued{pushed.session->id, place.depth, place.head, pushed.order, std::move(n)});
        std::push_heap(queue.begin(), queue.end(), Later{});
        if (wake) {
            // Readers start as work comes, one at a time: a thread costs a fraction of a
            // millisecond to start, and a walk of a small tree is over before many would be at
            // work. None while one that is idle or starting can take the directory.
            if (wakes >= idle + starting && starting == 0 && roomFor(pushed) && mayGrow())
                startWorker();
            else
                ++wakes;
        }
    }

    // Whether work that no reader is free for starts one more: one for each time a walk waited
    // on the readers past its watch, up to kFastReaders, and all that may once reads take long.
    // On a local disk a few readers keep ahead of the walk, and more only contend for the lock
    // and the processor; on a share every reader pays.
    bool mayGrow() {
        if (workers == 0 || slowReads)
            return true;
        if (growth == 0 || workers >= kFastReaders)
            return false;
        --growth;
        return true;
    }

    // Whether a reader may be started for work below `n`'s root. Readers stuck below other
    // roots do not count: a share that stops answering does not starve a walk elsewhere,
    // however many walks of it were given up. Below its own root, stuck readers are stood in
    // for up to `abandonedReaders`, so that its walk goes on past a directory that hangs; past
    // that they count, so that repeated walks of a dead share add no readers without end.
    bool roomFor(const Node& n) const {
        std::size_t here = 0;
        if (const auto i = stuckIn.find(n.session->root); i != stuckIn.end())
            here = i->second;
        const std::size_t counted =
            workers - (stuck - here) - std::min(here, options.abandonedReaders);
        return counted < options.threads && workers < kMostReaders * options.threads;
    }

    // With the lock held: a reader in `n`, cancelled, may stay there for long; no other reader
    // starts on that directory until it returns.
    void markStuck(Node& n) {
        if (n.state != Node::State::Reading || n.byWalk || n.stuck)
            return;
        n.stuck = true;
        ++stuck;
        try {
            ++stuckIn[n.session->root];
            if (n.blockedAt.empty()) {
                n.blockedAt = n.path();
                blocked.try_emplace(n.blockedAt);
            }
        } catch (const std::bad_alloc&) {  // counted in all only: the bound still holds
        }
    }

    // Lets the lock go, then wakes the readers and the walks that the changes made under it
    // concern.
    void unlockAndTell(std::unique_lock<std::mutex>& lock) {
        const std::size_t w = std::exchange(wakes, 0);
        const bool walks = std::exchange(news, false);
        lock.unlock();
        for (std::size_t i = 0; i < w; ++i)
            work.notify_one();
        if (walks)
            ready.notify_all();
    }

    // Drops `n` and everything read ahead below it.
    void cancel(const std::shared_ptr<Node>& top) {
        std::vector<std::shared_ptr<Node>> todo{top};
        while (!todo.empty()) {
            std::shared_ptr<Node> n = std::move(todo.back());
            todo.pop_back();
            if (n->cancelled)
                continue;
            n->cancelled = true;
            markStuck(*n);
            if (!n->taken)
                buffered -= n->entries;
            n->parentHandle.reset();
            for (Batch& b : n->batches)
                for (auto& c : b.children)
                    todo.push_back(std::move(c.second));
            n->batches.clear();
        }
    }

    // The walk gave up waiting on `n`: its reader, if it is in it, may stay there for long.
    void abandon(const std::shared_ptr<Node>& n) {
        const bool inIt = n->state == Node::State::Reading && !n->abandoned;
        if (inIt) {
            n->abandoned = true;
            ++abandoned;
        }
        cancel(n);
        // A stand-in, so that the walk goes on past it.
        if (inIt && roomFor(*n))
            startWorker();
    }

    void beforeReading(const Node& n) const {
        if (options.beforeRead) {
            try {
                options.beforeRead(n.path());
            } catch (const std::bad_alloc&) {  // the hook is the tests' own: the read goes on
            }
        }
    }
    bool startWorker();
    static void run(std::shared_ptr<Shared> self);
    void read(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Node>& n,
              std::vector<char>& buffer, std::vector<std::shared_ptr<Node>>& children,
              std::shared_ptr<Node>& next);
    // Whether the reader that read `n`'s parent reads it next, without the queue: when no
    // directory queued comes before it and the budget allows it.
    bool readsNext(const std::shared_ptr<Node>& next) const {
        const Node& n = *next;
        if (ending || n.cancelled || n.state != Node::State::Queued)
            return false;
        if (!(n.taken || n.wanted || buffered < options.bufferedEntries))
            return false;
        if (queue.empty())
            return true;
        const Place& place = *n.place;
        return Later{}(queue.front(), Queued{n.session->id, place.depth, place.head, 0, next});
    }
    // `giveBack`, on the walk's own opens: runs without the lock at the first shortage, gives
    // back what the walk holds and says how many handles it still holds itself.
    bool openDirectory(std::unique_lock<std::mutex>& lock, Node& n,
                       std::shared_ptr<DirectoryHandle> parent, DirectoryRead& r,
                       std::size_t ownHandles, const std::function<std::size_t()>& giveBack = {});
    bool readBatch(const Node& n, DirectoryRead& r, const ReadAheadHints& hints,
                   std::vector<char>& buffer, std::list<Batch>& batch,
                   std::vector<std::shared_ptr<Node>>& children, std::size_t eagerBytes = 0);
    void tellOpened(Node& n, bool opened, const DirectoryRead& r);
    // Who is to read the subdirectories of a batch. Reader: its reader takes the first, others
    // are woken for the rest. Walk: the walk reads the first itself, readers the rest. WalkAlone:
    // the walk reads them all. WalkSlow: readers read them all.
    enum class Hand { Reader, Walk, WalkAlone, WalkSlow };
    // `next`: the first subdirectory is given there rather than queued, for the reader to read
    // it next.
    bool keep(Node& n, DirectoryRead& r, std::list<Batch>& batch,
              std::vector<std::shared_ptr<Node>>& children, Hand hand,
              std::shared_ptr<Node>* next = nullptr);
    void finish(Node& n, const DirectoryRead& r);
    void childrenOf(const Node& n, Batch& b, const std::shared_ptr<DirectoryHandle>& handle,
                    std::vector<std::shared_ptr<Node>>& children);

    bool mayStart() const {
        if (queue.empty())
            return false;
        const Node& first = *top();
        return first.cancelled || first.taken || first.wanted || buffered < options.bufferedEntries;
    }
};

bool ReadAheadPool::Shared::startWorker() {
    // Detached: a reader blocked in a directory must not hold up the program's end. It keeps
    // the shared state alive as long as it runs.
    if (!startDetachedThread([self = shared_from_this()] { run(self); }, kReaderStack))
        return false;  // out of threads or of memory for their stacks
    ++workers;
    ++starting;
    return true;
}

void ReadAheadPool::Shared::run(std::shared_ptr<Shared> self) {
    Shared& s = *self;
    std::vector<char> buffer;
    std::vector<std::shared_ptr<Node>> children;  // of the directory being read
    std::shared_ptr<Node> next;                   // its first, when this reader reads it next
    std::size_t directories = 0;
    std::unique_lock<std::mutex> lock(s.mutex);
    const auto surplus = [&] { return s.workers - s.stuck > s.options.threads; };
    --s.starting;
    for (;;) {
        std::shared_ptr<Node> n = std::move(next);
        next.reset();
        if (n != nullptr && (surplus() || !s.readsNext(n))) {
            if (!n->cancelled && n->state == Node::State::Queued)
                s.push(std::move(n), false);
            n.reset();
        }
        if (n == nullptr) {
            // What the last directory's hand-over woke for is told before this reader sleeps.
            if ((s.wakes > 0 || s.news) && !(s.ending || surplus() || s.mayStart())) {
                s.unlockAndTell(lock);
                lockSpinning(lock);
            }
            ++s.idle;
            s.work.wait(lock, [&] { return s.ending || surplus() || s.mayStart(); });
            --s.idle;
            if (s.ending || surplus())
                break;
            n = s.pop();
        }
        // A walk that reads for itself may have taken it already.
        if (!n->cancelled && n->state == Node::State::Queued) {
            // One more reader at a time while work waits that no reader is free for.
            if (s.idle == 0 && s.starting == 0 && s.mayStart() && s.roomFor(*s.top()) &&
                s.mayGrow())
                s.startWorker();
            s.read(lock, n, buffer, children, next);
            children.clear();  // those not handed over keep no handle while the reader waits
            if (++directories == kRoomAfter) {
                s.unlockAndTell(lock);
                makeRoom();
                lockSpinning(lock);
            }
        }
    }
    --s.workers;
    s.ended.notify_all();
    s.unlockAndTell(lock);
}

// Called and left with the lock held; the file system is touched only without it.
void ReadAheadPool::Shared::read(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Node>& n,
                                 std::vector<char>& buffer,
                                 std::vector<std::shared_ptr<Node>>& children,
                                 std::shared_ptr<Node>& next) {
    n->state = Node::State::Reading;
    ++busy;
    std::shared_ptr<DirectoryHandle> parent = std::move(n->parentHandle);
    const ReadAheadHints& hints = *n->session->hints;
    unlockAndTell(lock);
    beforeReading(*n);
    DirectoryRead r;
    const Clock::time_point began = Clock::now();
    const bool opened = openDirectory(lock, *n, std::move(parent), r, 0);
    // A batch and its subdirectories' nodes are made without the lock: only this reader writes
    // `n->entries`, and the rest of what a child is made of is fixed. The first batch is read
    // before the opening is told: on a local disk the two come microseconds apart. A small
    // directory is read to its end and closed first, as the floor does (the read after a short
    // one is most likely the empty one): the lock is then taken once for the opening, the batch,
    // the end and the reader's next directory, where many readers contend for it.
    std::list<Batch> b;
    bool more = opened && readBatch(*n, r, hints, buffer, b, children, kSmallDirectory);
    const bool whole = opened && !more;
    if (whole)
        r.closeRead();  // without the lock: a share may take its time
    const bool slow = Clock::now() - began > kSlowRead;
    lockSpinning(lock);
    ++reads;
    if (slow && ++slowReadCount >= kSlowReadsToGrow && slowReadCount * kSlowShare > reads)
        slowReads = true;
    tellOpened(*n, opened, r);
    for (bool first = true; opened; first = false) {
        if (!first) {
            if (!more || n->cancelled || ending)
                break;
            unlockAndTell(lock);
            more = readBatch(*n, r, hints, buffer, b, children);
            lockSpinning(lock);
        }
        // A directory read whole gives its first subdirectory to this reader: the hold that
        // hands it over then neither queues that one nor takes the next from the queue.
        if (!keep(*n, r, b, children, Hand::Reader, whole ? &next : nullptr))
            break;
    }
    --busy;
    finish(*n, r);
    if (whole || !opened)
        return;
    // Closed without the lock: a share may take its time.
    unlockAndTell(lock);
    r = DirectoryRead();
    lockSpinning(lock);
}

// Called and left without the lock.
bool ReadAheadPool::Shared::openDirectory(std::unique_lock<std::mutex>& lock, Node& n,
                                          std::shared_ptr<DirectoryHandle> parent, DirectoryRead& r,
                                          std::size_t ownHandles,
                                          const std::function<std::size_t()>& giveBack) {
    try {
        // Its path only where it is opened by it: it costs the directory's depth.
        bool opened = r.stream.open(parent != nullptr && kOpensRelative ? std::string() : n.path(),
                                    parent, n.name(), openHandles);
        // Out of handles: the directories that keep one for their children give it up, and the
        // open is tried again by the full path as handles come free.
        bool gaveBack = giveBack == nullptr;
        for (int idle = 0, tries = 0;
             !opened && r.stream.outOfHandles() && idle < kHandleTries && tries < 10 * kHandleTries;
             ++tries) {
            parent.reset();
            lockSpinning(lock);
            if (!shortOfHandles.load(std::memory_order_relaxed)) {
                shortOfHandles.store(true, std::memory_order_relaxed);
                for (auto& q : queue)
                    q.node->parentHandle.reset();
            }
            const bool stop = ending || n.cancelled;
            lock.unlock();
            if (stop)
                break;
            // Readers wait for the handles that the walk keeps: it gives them back first.
            if (!gaveBack) {
                gaveBack = true;
                ownHandles = giveBack();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            idle = openHandles.load(std::memory_order_relaxed) <= ownHandles ? idle + 1 : 0;
            r.stream = DirectoryStream();
            opened = r.stream.open(n.path(), nullptr, n.name(), openHandles);
        }
        if (opened)
            r.handle = r.stream.handle();
        return opened;
    } catch (const std::bad_alloc&) {
        r = DirectoryRead();
        r.noMemory = true;
        return false;
    }
}

// Called and left without the lock. False once the directory has nothing left to read.
// `eagerBytes`: reads go on into the same batch while it holds less than this.
bool ReadAheadPool::Shared::readBatch(const Node& n, DirectoryRead& r, const ReadAheadHints& hints,
                                      std::vector<char>& buffer, std::list<Batch>& batch,
                                      std::vector<std::shared_ptr<Node>>& children,
                                      std::size_t eagerBytes) {
    children.clear();
    try {
        // Its list's node is made here, without the lock: the batch is spliced in under it.
        if (batch.empty())
            batch.emplace_back();
        else
            batch.front() = Batch();
    } catch (const std::bad_alloc&) {
        r.noMemory = true;
        return false;
    }
    Batch& b = batch.front();
    r.stream.lendBuffer(std::move(buffer));
    bool more = false;
    try {
        do
            more = r.stream.read(b.data, hints.marks);
        while (more && b.data.names.size() < eagerBytes);
        if (hints.descend)
            childrenOf(n, b, r.handle, children);
    } catch (const std::bad_alloc&) {
        // What this batch held is dropped; the directory ends there, not wholly read.
        b = Batch();
        children.clear();
        r.noMemory = true;
        more = false;
    }
    buffer = r.stream.takeBuffer();
    return more;
}

void ReadAheadPool::Shared::tellOpened(Node& n, bool opened, const DirectoryRead& r) {
    n.opened = opened;
    n.openError = r.noMemory && !opened ? outOfMemoryError() : r.stream.openError();
    n.parentUnsearchable = r.stream.parentUnsearchable();
    n.changes.fetch_add(1, std::memory_order_release);
    news = true;
}

// With the lock held: hands a batch read over to the walk and queues its subdirectories, the
// first of them woken for only when `wakeFirst`. False when the directory is to be read no
// further.
bool ReadAheadPool::Shared::keep(Node& n, DirectoryRead& r, std::list<Batch>& batch,
                                 std::vector<std::shared_ptr<Node>>& children, Hand hand,
                                 std::shared_ptr<Node>* next) {
    if (n.failure.load(std::memory_order_relaxed) == 0)
        n.failure.store(r.failure(), std::memory_order_release);
    if (n.cancelled || ending || r.noMemory)
        return false;
    if (batch.empty() || batch.front().data.entries.empty())
        return true;
    try {
        // Room first, so that nothing is half handed over when memory runs out.
        queue.reserve(queue.size() + children.size());
        n.batches.splice(n.batches.end(), batch);
    } catch (const std::bad_alloc&) {
        r.noMemory = true;
        if (n.failure.load(std::memory_order_relaxed) == 0)
            n.failure.store(r.failure(), std::memory_order_release);
        return false;
    }
    const auto count = static_cast<std::uint32_t>(n.batches.back().data.entries.size());
    n.entries += count;
    if (!n.taken)
        buffered += count;
    for (std::size_t k = 0; k < children.size(); ++k) {
        if (k == 0 && next != nullptr && blocked.empty()) {
            if (shortOfHandles)
                children[0]->parentHandle.reset();
            *next = std::move(children[0]);
            continue;
        }
        const bool held = hand == Hand::Walk ? k == 0 : hand == Hand::WalkAlone;
        push(std::move(children[k]), !held && (hand == Hand::WalkSlow || k > 0), held);
    }
    n.changes.fetch_add(1, std::memory_order_release);
    news = true;
    return true;
}

// With the lock held: the directory is read to its end, or as far as it will be.
void ReadAheadPool::Shared::finish(Node& n, const DirectoryRead& r) {
    if (n.failure.load(std::memory_order_relaxed) == 0)
        n.failure.store(r.failure(), std::memory_order_release);
    n.state = Node::State::Ended;
    n.done.store(true, std::memory_order_release);
    if (n.abandoned)
        --abandoned;
    if (n.stuck) {
        --stuck;
        if (const auto i = stuckIn.find(n.session->root); i != stuckIn.end() && --i->second == 0)
            stuckIn.erase(i);
    }
    if (!n.blockedAt.empty()) {
        auto waiting = blocked.find(n.blockedAt);
        if (waiting != blocked.end()) {
            std::vector<std::shared_ptr<Node>> behind = std::move(waiting->second);
            blocked.erase(waiting);
            for (auto& bn : behind)
                if (!bn->cancelled)
                    push(std::move(bn));
        }
    }
    n.changes.fetch_add(1, std::memory_order_release);
    news = true;
}

// Made by the reader that read the batch and freed by the walk's thread: as few blocks as it
// takes, since each block freed there goes back to the reader's heap under that heap's lock.
void ReadAheadPool::Shared::childrenOf(const Node& n, Batch& b,
                                       const std::shared_ptr<DirectoryHandle>& handle,
                                       std::vector<std::shared_ptr<Node>>& children) {
    children.clear();
    // Relative to this directory while the handles allow, else by their full path.
    const bool share = !shortOfHandles.load(std::memory_order_relaxed) &&
                       openHandles.load(std::memory_order_relaxed) < options.descriptors;
    const auto count = static_cast<std::uint32_t>(b.data.entries.size());
    const auto isChild = [&](const StreamEntry& e) {
        if (!e.isDir || e.isLink)
            return false;
        return !isDotOrDotDot(b.data.name(e));
    };
    const auto found = static_cast<std::size_t>(
        std::count_if(b.data.entries.begin(), b.data.entries.end(), isChild));
    if (found == 0)
        return;
    b.children.reserve(found);
    children.reserve(found);
    for (std::uint32_t i = 0; i < count; ++i) {
        const StreamEntry& e = b.data.entries[i];
        if (!isChild(e))
            continue;
        auto c = std::make_shared<Node>();
        if (share)
            c->parentHandle = handle;
        c->place = below(n.place, static_cast<std::uint32_t>(n.entries + i), b.data.name(e));
        c->session = n.session;
        b.children.emplace_back(i, c);
        children.push_back(std::move(c));
    }
}

ReadAheadPool::ReadAheadPool(ReadAheadOptions options) : shared_(std::make_shared<Shared>()) {
    shared_->options = std::move(options);
    if (shared_->options.threads == 0)
        shared_->options.threads = 1;
    // Readers start as work comes; a walk that may not read for itself needs one at once.
    auto lock = locked(shared_->mutex);
    if (!shared_->options.walksRead)
        shared_->startWorker();
}

bool ReadAheadPool::running() const {
    auto lock = locked(shared_->mutex);
    return shared_->workers > 0 || shared_->options.walksRead;
}

ReadAheadPool::~ReadAheadPool() {
    Shared& s = *shared_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.ending = true;
    for (auto& q : s.queue)
        s.cancel(q.node);
    s.queue.clear();
    s.work.notify_all();
    s.ended.wait_for(lock, kEndWait, [&] { return s.workers == 0; });
}

std::size_t ReadAheadPool::abandonedReads() const {
    auto lock = locked(shared_->mutex);
    return shared_->abandoned;
}

struct ReadAheadSearch::Level {
    std::shared_ptr<ReadAheadPool::Node> node;
    std::size_t index = 0;    // of the current entry, from the directory's first
    std::size_t inBatch = 0;  // the same within the first batch kept
    std::size_t childAt = 0;  // the first batch's next child read ahead
    bool started = false;
    Batch* batch = nullptr;  // the first batch kept, as last seen under the lock
    const StreamEntry* cur = nullptr;
    std::string_view curName;
    int failure = 0;  // found on the walk's side: sizes out of reach, children refused
    bool gaveUp = false;
    bool told = false;
    std::shared_ptr<ReadAheadPool::Node> curChild;  // the current entry's, read ahead
    bool curOpened = false;
    std::unique_ptr<DirectoryRead> self;  // the walk reads this directory itself
    // The first batch is there for the first next(), found as the level was entered; `last`: the
    // batch kept is the directory's last, which ends the directory without the lock; `finished`:
    // it ended so, and the level closes without it.
    bool primed = false;
    bool last = false;
    bool finished = false;
};

namespace {

// Watches `n` without the lock, for kWatch at most: the lock is taken again only once its
// reader has something new, so that the two threads do not take turns at it for nothing.
template <typename Ready>
bool watch(ReadAheadPool::Node& n, std::unique_lock<std::mutex>& lock, Ready& ready) {
    const Clock::time_point until = Clock::now() + kWatch;
    for (;;) {
        const std::uint64_t seen = n.changes.load(std::memory_order_acquire);
        lock.unlock();
        bool late = false;
        while (n.changes.load(std::memory_order_acquire) == seen && !late) {
            relax();
            late = Clock::now() >= until;
        }
        lockSpinning(lock);
        if (ready())
            return true;
        if (late)
            return false;
    }
}

// `slice`: runs with the lock held between the waits' slices.
template <typename Ready, typename Slice>
bool waitUntil(ReadAheadPool::Shared& s, const ReadAheadHints& hints,
               std::unique_lock<std::mutex>& lock, ReadAheadPool::Node& n, Ready ready,
               Slice slice) {
    if (ready())
        return true;
    // The reader of the directory above takes it once done, with no hand-over: another reader
    // is woken only when that takes longer than the watch, or when the budget held it back.
    if (watch(n, lock, ready))
        return true;
    s.growth = std::min<std::size_t>(s.growth + 1, s.options.threads);
    if (!n.wanted) {
        n.wanted = true;
        if (n.state == ReadAheadPool::Node::State::Queued) {
            if (s.idle > 0 || s.starting > 0 || !s.roomFor(n))
                s.work.notify_one();
            else
                s.startWorker();  // the walk read for itself so far: no reader was needed
        }
    }
    for (;;) {
        if (s.ready.wait_for(lock, kWaitSlice, ready))
            return true;
        slice();
        if (ready())
            return true;
        if (!hints.waiting)
            continue;
        lock.unlock();
        const bool go = hints.waiting();
        lockSpinning(lock);
        if (ready())
            return true;
        if (!go)
            return false;
    }
}

// With the lock held: the level's batch is `b`, the first of its node's; whether it is the
// directory's last, read to its end, so that the walk needs the lock no more in it.
void takeBatch(ReadAheadSearch::Level& l, Batch& b) {
    const ReadAheadPool::Node& n = *l.node;
    l.batch = &b;
    l.last = n.state == ReadAheadPool::Node::State::Ended && !n.cancelled && l.self == nullptr &&
             &n.batches.back() == &b;
}

}  // namespace

ReadAheadSearch::ReadAheadSearch(ReadAheadPool& pool, ReadAheadHints hints)
    : shared_(pool.shared_), hints_(std::make_shared<const ReadAheadHints>(std::move(hints))) {
    auto lock = locked(shared_->mutex);
    session_ = shared_->nextSession++;
}

ReadAheadSearch::~ReadAheadSearch() {
    while (!levels_.empty())
        close();
}

// Called with the lock held, left without it.
bool ReadAheadSearch::start(std::unique_lock<std::mutex>& lock,
                            std::shared_ptr<ReadAheadPool::Node> n, bool wait) {
    std::unique_ptr<DirectoryRead> done;  // closed once the lock is let go
    const bool entered = enter(lock, std::move(n), wait, done);
    shared_->unlockAndTell(lock);
    return entered;
}

// With the lock held.
bool ReadAheadSearch::enter(std::unique_lock<std::mutex>& lock,
                            std::shared_ptr<ReadAheadPool::Node> n, bool wait,
                            std::unique_ptr<DirectoryRead>& done) {
    using State = ReadAheadPool::Node::State;
    ReadAheadPool::Node& node = *n;
    // The first batch, when there is one, is taken now: its first next() then needs no lock.
    const auto entering = [&](Level&& l) {
        if (!node.batches.empty() && !node.cancelled) {
            takeBatch(l, node.batches.front());
            l.primed = true;
        }
        levels_.push_back(std::move(l));
    };
    if (wait && mayRead(node)) {
        Level l;
        l.node = n;
        readItself(lock, l, done);
        if (node.opened && !node.cancelled) {
            entering(std::move(l));
            return true;
        }
    }
    // A subdirectory not read yet is entered at once: its first next() waits for it, and tells
    // then, as the level's failure, why it could not be read. One wait instead of two.
    if (!wait && !node.opened && node.state != State::Ended && !node.cancelled) {
        Level l;
        l.node = std::move(n);
        levels_.push_back(std::move(l));
        return true;
    }
    handOver(n);
    const auto giveBack = [&] { giveBackBeforeWaiting(lock); };
    giveBack();
    const bool waited = waitUntil(
        *shared_, *hints_, lock, node,
        [&] { return node.opened || node.state == State::Ended || node.cancelled; }, giveBack);
    if (!waited) {
        gaveUp_ = true;
        shared_->abandon(n);
        return false;
    }
    if (!node.opened || node.cancelled) {
        openError_ = node.openError;
        if (node.parentUnsearchable && !levels_.empty() && levels_.back().failure == 0)
            levels_.back().failure = EACCES;
        return false;
    }
    Level l;
    l.node = std::move(n);
    entering(std::move(l));
    return true;
}

bool ReadAheadSearch::open(const std::string& dir) {
    gaveUp_ = false;
    openError_ = 0;
    auto n = std::make_shared<ReadAheadPool::Node>();
    n->given = dir;
    std::string_view base = dir;
    if (!base.empty() && base.back() == hints_->separator)
        base.remove_suffix(1);
    n->session = std::make_shared<const Session>(Session{session_, hints_, std::string(base)});
    n->taken = true;
    {
        auto lock = locked(shared_->mutex);
        std::shared_ptr<const Place> up = levels_.empty() ? nullptr : levels_.back().node->place;
        n->place = std::make_shared<Place>(std::move(up), UINT32_MAX, base, true);
        // A walk that may read for itself starts with its root, no reader woken for it.
        const bool itself = shared_->options.walksRead;
        shared_->push(n, !itself, itself);
        shared_->unlockAndTell(lock);
    }
    auto lock = locked(shared_->mutex);
    return start(lock, std::move(n), true);
}

bool ReadAheadSearch::openChild() {
    gaveUp_ = false;
    openError_ = 0;
    if (levels_.empty() || levels_.back().cur == nullptr)
        return false;
    Level& l = levels_.back();
    std::shared_ptr<ReadAheadPool::Node> c;
    if (enterDone(l))
        return true;
    // One hold of the lock for taking the subdirectory and entering it.
    auto lock = locked(shared_->mutex);
    {
        l.curOpened = true;
        if (l.curChild != nullptr && !l.curChild->cancelled) {
            c = l.curChild;
            if (!c->taken) {
                c->taken = true;
                shared_->buffered -= c->entries;
            }
        } else {
            // Not read ahead: the walk was not expected to descend.
            c = std::make_shared<ReadAheadPool::Node>();
            c->place = below(l.node->place, static_cast<std::uint32_t>(l.index), l.curName);
            c->session = l.node->session;
            c->taken = true;
            shared_->push(c);
        }
    }
    return start(lock, std::move(c), false);
}

void ReadAheadSearch::close() {
    if (levels_.empty())
        return;
    std::unique_ptr<DirectoryRead> self = std::move(levels_.back().self);
    if (self != nullptr)
        --openItself_;
    // Read to its end and walked through: no reader has anything left of it, nor below it.
    if (levels_.back().finished && self == nullptr) {
        // Its batches are the walk's alone now; their memory goes back while it is warm.
        levels_.back().node->batches.clear();
        levels_.pop_back();
        return;
    }
    {
        auto lock = locked(shared_->mutex);
        Level& l = levels_.back();
        if (l.curChild != nullptr && !l.curOpened)
            shared_->cancel(l.curChild);
        // Stops its reader, if it is still at it, and drops what it read ahead below.
        shared_->cancel(l.node);
        l.curChild.reset();
        l.node.reset();
        levels_.pop_back();
    }
}

std::size_t ReadAheadSearch::depth() const {
    return levels_.size();
}

bool ReadAheadSearch::next() {
    gaveUp_ = false;
    Level& l = levels_.back();
    ReadAheadPool::Node& n = *l.node;
    // Within a batch, nothing the readers touch: a published batch never changes, and its place
    // in the list holds while they append.
    // A subdirectory that the walk went through is closed already: dropping it needs no lock.
    if (l.primed) {
        l.primed = false;
        l.started = true;
        l.cur = &l.batch->data.entries[0];
        l.curName = l.batch->data.name(*l.cur);
        if (!l.batch->children.empty() && l.batch->children[0].first == 0) {
            l.curChild = l.batch->children[0].second;
            l.childAt = 1;
        }
        return true;
    }
    if (l.finished)
        return false;
    if (l.batch != nullptr && (l.curChild == nullptr || l.curOpened) && l.started && l.last &&
        l.inBatch + 1 >= l.batch->data.entries.size()) {
        l.curChild.reset();
        l.curOpened = false;
        l.cur = nullptr;
        l.finished = true;
        return false;
    }
    if (l.batch != nullptr && (l.curChild == nullptr || l.curOpened) && l.started &&
        l.inBatch + 1 < l.batch->data.entries.size()) {
        l.curChild.reset();
        ++l.inBatch;
        ++l.index;
        l.curOpened = false;
        l.cur = &l.batch->data.entries[l.inBatch];
        l.curName = l.batch->data.name(*l.cur);
        // Without the lock too: only the walk's own close or abandon takes a batch's children.
        if (l.childAt < l.batch->children.size() &&
            l.batch->children[l.childAt].first == l.inBatch) {
            l.curChild = l.batch->children[l.childAt].second;
            ++l.childAt;
        }
        return true;
    }
    std::unique_ptr<DirectoryRead> done;  // closed once the lock is let go
    auto lock = locked(shared_->mutex);
    if (l.curChild != nullptr && !l.curOpened)
        shared_->cancel(l.curChild);
    l.curChild.reset();
    l.curOpened = false;
    l.cur = nullptr;
    l.batch = nullptr;
    if (l.started) {
        ++l.inBatch;
        ++l.index;
    }
    l.started = true;
    const auto ready = [&] {
        while (!n.batches.empty() && l.inBatch >= n.batches.front().data.entries.size()) {
            n.batches.pop_front();
            l.inBatch = 0;
            l.childAt = 0;
        }
        return !n.batches.empty() || n.state == ReadAheadPool::Node::State::Ended || n.cancelled;
    };
    while (!ready() && (l.self != nullptr || mayRead(n)))
        readItself(lock, l, done);
    handOver(l.node);
    const auto giveBack = [&] { giveBackBeforeWaiting(lock); };
    giveBack();
    if (!waitUntil(*shared_, *hints_, lock, n, ready, giveBack)) {
        gaveUp_ = true;
        l.gaveUp = true;
        shared_->abandon(l.node);
        return false;
    }
    if (n.batches.empty()) {
        if (!n.opened && !n.cancelled && l.index == 0) {
            if (l.failure == 0)
                l.failure = n.openError;
            if (n.parentUnsearchable && levels_.size() >= 2 &&
                levels_[levels_.size() - 2].failure == 0)
                levels_[levels_.size() - 2].failure = EACCES;
        }
        return false;
    }
    Batch& b = n.batches.front();
    takeBatch(l, b);
    l.cur = &b.data.entries[l.inBatch];
    l.curName = b.data.name(*l.cur);
    if (l.childAt < b.children.size() && b.children[l.childAt].first == l.inBatch) {
        l.curChild = b.children[l.childAt].second;
        ++l.childAt;
    }
    return true;
}

// Without the lock: enters the current entry's subdirectory when its reader read it to its end,
// as most are on a local disk, where the walk and every reader would otherwise take turns at the
// lock for each directory. Nothing of such a node changes any more but on the walk's thread.
bool ReadAheadSearch::enterDone(Level& l) {
    const std::shared_ptr<ReadAheadPool::Node>& c = l.curChild;
    if (c == nullptr || !c->done.load(std::memory_order_acquire) || c->cancelled || !c->opened)
        return false;
    l.curOpened = true;
    if (!c->taken.exchange(true))
        shared_->buffered -= c->entries;
    Level entered;
    entered.node = c;
    if (c->batches.empty()) {
        entered.finished = true;
    } else {
        takeBatch(entered, c->batches.front());
        entered.primed = true;
    }
    levels_.push_back(std::move(entered));
    return true;
}

// With the lock held: a directory held for the walk that it will not read itself after all goes
// to the readers.
void ReadAheadSearch::handOver(const std::shared_ptr<ReadAheadPool::Node>& n) {
    if (n->state == ReadAheadPool::Node::State::Queued && !n->inQueue && !n->cancelled)
        shared_->push(n);
}

// With the lock held.
bool ReadAheadSearch::mayRead(const ReadAheadPool::Node& n) const {
    return shared_->options.walksRead && n.state == ReadAheadPool::Node::State::Queued &&
           !n.cancelled && (!slow_ || shared_->workers == 0);
}

// Called and left with the lock held: reads the level's next batch on the walk's own thread,
// opening the directory first when it is not open yet. Once it is read to its end, its stream
// goes to `done`, for the caller to close without the lock.
void ReadAheadSearch::readItself(std::unique_lock<std::mutex>& lock, Level& l,
                                 std::unique_ptr<DirectoryRead>& done) {
    ReadAheadPool::Shared& s = *shared_;
    ReadAheadPool::Node& n = *l.node;
    const bool opening = l.self == nullptr;
    std::shared_ptr<DirectoryHandle> parent;
    if (opening) {
        if (readItself_ == 0)
            waitsSeen_ = threadWaits();
        l.self = std::make_unique<DirectoryRead>();
        if (n.inQueue && s.top().get() == &n)
            s.pop();
        n.state = ReadAheadPool::Node::State::Reading;
        n.byWalk = true;
        // Readers at work did not reach it first: one more may start.
        if (s.workers > 0)
            s.growth = std::max<std::size_t>(s.growth, 1);
        parent = std::move(n.parentHandle);
        ++openItself_;
        ++readItself_;
    }
    DirectoryRead& r = *l.self;
    lock.unlock();
    if (opening)
        s.beforeReading(n);
    const Clock::time_point began = Clock::now();
    const bool opened = !opening || s.openDirectory(lock, n, std::move(parent), r, openItself_ - 1,
                                                    [&] { return giveBackHandles(lock, &l); });
    // Short of handles, the walk keeps none open while it is below a directory.
    const std::size_t eager =
        openItself_ > kOpenItself || s.shortOfHandles.load(std::memory_order_relaxed)
            ? SIZE_MAX
            : kSmallDirectory;
    std::list<Batch> b;
    std::vector<std::shared_ptr<ReadAheadPool::Node>> children;
    const bool more = opened && s.readBatch(n, r, *hints_, buffer_, b, children, eager);
    const bool wasSlow = slow_;
    // A read that took long only because the machine is loaded, the thread preempted, is no
    // reason: it must have waited. Where the system does not say, any slow read counts.
    if (Clock::now() - began > kSlowRead) {
        const std::optional<std::uint64_t> waits = threadWaits();
        if (!waits || *waits != waitsSeen_)
            slow_ = true;
        waitsSeen_ = waits;
    }
    lockSpinning(lock);
    if (opening)
        s.tellOpened(n, opened, r);
    // Its first subdirectory is the walk's next directory: no reader is woken for it unless
    // the walk leaves its reading to them. Others are, once the walk has read a few alone.
    using Hand = ReadAheadPool::Shared::Hand;
    // Once readers are at work, the tree is bushy enough for them to keep ahead of the walk:
    // they take everything, the walk only what it reaches before they do.
    const Hand hand = slow_ || s.workers > 0     ? Hand::WalkSlow
                      : readItself_ < kWalkAlone ? Hand::WalkAlone
                                                 : Hand::Walk;
    const bool go = opened && s.keep(n, r, b, children, hand);
    if (hand == Hand::WalkSlow && !handedOver_) {
        // What the walk held for itself goes to the readers too, so that they work ahead in
        // every subtree it has not reached, not only in those found from now on.
        handedOver_ = true;
        const auto handOverBelow = [&](const Level& level) {
            for (const Batch& held : level.node->batches)
                for (const auto& c : held.children)
                    handOver(c.second);
        };
        for (const Level& level : levels_)
            handOverBelow(level);
        if (levels_.empty() || &levels_.back() != &l)
            handOverBelow(l);
    }
    if (!go || !more) {
        s.finish(n, r);
        done = std::move(l.self);
        --openItself_;
    }
    if (slow_ && !wasSlow && s.workers == 0)
        s.startWorker();
    if (s.wakes > 0) {
        s.unlockAndTell(lock);
        lockSpinning(lock);
    }
}

// Called and left without the lock, the process out of handles as the walk opens the
// directory of `opening`, or as it waits on the readers: the directories it keeps open are read
// to their end and closed, and the subdirectories read ahead below them let go of their
// parents' handles, for its open and the readers' own. Returns the handles it still holds.
std::size_t ReadAheadSearch::giveBackHandles(std::unique_lock<std::mutex>& lock,
                                             const Level* opening) {
    ReadAheadPool::Shared& s = *shared_;
    using Hand = ReadAheadPool::Shared::Hand;
    for (Level& level : levels_) {
        if (&level == opening || level.self == nullptr)
            continue;
        ReadAheadPool::Node& n = *level.node;
        DirectoryRead& r = *level.self;
        for (bool more = true; more;) {
            std::list<Batch> b;
            std::vector<std::shared_ptr<ReadAheadPool::Node>> children;
            more = s.readBatch(n, r, *hints_, buffer_, b, children, SIZE_MAX);
            lockSpinning(lock);
            const Hand hand = slow_ || s.workers > 0     ? Hand::WalkSlow
                              : readItself_ < kWalkAlone ? Hand::WalkAlone
                                                         : Hand::Walk;
            if (!s.keep(n, r, b, children, hand))
                more = false;
            if (!more)
                s.finish(n, r);
            s.unlockAndTell(lock);
        }
        level.self.reset();
        --openItself_;
    }
    lockSpinning(lock);
    for (Level& level : levels_)
        for (Batch& b : level.node->batches)
            for (auto& c : b.children)
                c.second->parentHandle.reset();
    lock.unlock();
    return openItself_ - (opening != nullptr ? 1 : 0);
}

// With the lock held, as the walk waits on the readers: those short of handles may be waiting
// for the ones it keeps.
void ReadAheadSearch::giveBackBeforeWaiting(std::unique_lock<std::mutex>& lock) {
    if (openItself_ == 0 || !shared_->shortOfHandles.load(std::memory_order_relaxed))
        return;
    lock.unlock();
    giveBackHandles(lock, nullptr);
    lockSpinning(lock);
}

std::string ReadAheadSearch::openFailure() const {
    if (gaveUp_)
        return kNoAnswer;
    return openError_ == 0 ? std::string() : systemErrorText(openError_);
}

std::string ReadAheadSearch::takeLevelFailure() {
    if (levels_.empty())
        return {};
    Level& l = levels_.back();
    if (l.told)
        return {};
    int error = l.failure;
    if (error == 0 && !l.gaveUp)
        error = l.node->failure.load(std::memory_order_acquire);
    if (error == 0 && !l.gaveUp)
        return {};
    l.told = true;
    return l.gaveUp ? std::string(kNoAnswer) : systemErrorText(error);
}

std::string_view ReadAheadSearch::name() const {
    return levels_.back().curName;
}
std::optional<std::uint8_t> ReadAheadSearch::marks() const {
    if (!hints_->marks)
        return std::nullopt;
    return levels_.back().cur->marks;
}

std::size_t ReadAheadSearch::passable() const {
    const std::uint8_t listed = hints_->listed;
    const Level& l = levels_.back();
    // Within the batch at hand, which no reader touches; a failure not told yet is told after
    // the entry that met it, as one by one.
    if (listed == 0 || !hints_->marks || l.batch == nullptr || l.cur == nullptr ||
        l.curChild != nullptr ||
        (!l.told && (l.failure != 0 || l.node->failure.load(std::memory_order_acquire) != 0)))
        return 0;
    const StreamBatch& data = l.batch->data;
    return passableFrom(data.entries, l.inBatch, listed,
                        [&data](const StreamEntry& e) { return data.name(e); });
}

bool ReadAheadSearch::skip(std::size_t count) {
    // The run holds no subdirectory: its last entry is reached in one step, and next() goes on
    // from there as it would have.
    Level& l = levels_.back();
    l.inBatch += count - 1;
    l.index += count - 1;
    l.cur = &l.batch->data.entries[l.inBatch];
    return next();
}
bool ReadAheadSearch::isDirectory() const {
    return levels_.back().cur->isDir;
}
bool ReadAheadSearch::isLink() const {
    return levels_.back().cur->isLink;
}

std::optional<std::uint64_t> ReadAheadSearch::size() {
    const Level& l = levels_.back();
    const StreamEntry& e = *l.cur;
    if (e.isDir)
        return 0;
    switch (e.sizeState) {
        case StreamEntry::Size::Known:
            return e.size;
        case StreamEntry::Size::Gone:
            if (e.error != 0 && levels_.back().failure == 0)
                levels_.back().failure = e.error;
            return std::nullopt;
        case StreamEntry::Size::NotLookedUp:
            break;
    }
    std::string path = l.node->path();
    path.append(1, hints_->separator).append(l.curName);
    return sizeOfPath(path);
}

}  // namespace vantor::platform
