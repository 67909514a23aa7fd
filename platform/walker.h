#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor_budget.h"

namespace vantor::platform {

class ListingCache;
class ReadAheadPool;

// What a visitor answers for an entry: go on (and descend into it when it is a directory),
// go on without descending, or end the whole walk.
enum class WalkAction { Continue, Prune, Stop };

// One entry of the walk, valid during the visit only.
class WalkEntry {
  public:
    // The entry's directory, without a trailing separator, and the entry's own name.
    std::string_view dir() const { return dir_; }
    std::string_view name() const { return name_; }
    bool isDirectory() const { return isDir_; }
    // A symbolic link (a reparse point on Windows), reported as what it points to; the walk
    // never descends through one.
    bool isLink() const { return isLink_; }
    // Below the root: 0 for the root's own entries.
    std::size_t depth() const { return depth_; }
    // In bytes, 0 for a directory; nothing when the entry vanished since it was read.
    std::optional<std::uint64_t> size() { return sizeOf_(search_); }
    // The marks that WalkHints::marks gave the entry's name as it was read, or as the walk which
    // filled the ListingCache it comes from read it; nothing without them.
    std::optional<std::uint8_t> marks() const { return marks_; }

  private:
    friend struct WalkerAccess;
    std::string_view dir_, name_;
    bool isDir_ = false, isLink_ = false;
    std::size_t depth_ = 0;
    std::optional<std::uint8_t> marks_;
    void* search_ = nullptr;
    std::optional<std::uint64_t> (*sizeOf_)(void* search) = nullptr;
};

// Where the walk stands when it asks its visitor between entries.
enum class Between {
    // An entry that a directory's search delivered is about to be handled.
    Before,
    // An entry, "." and ".." included, was handled and the directory's next one asked for.
    After,
    // With read-ahead only: the next entry is not ready yet. Asked at least every 4 ms for as
    // long as that lasts.
    Waiting,
};

// What a visitor answers between entries: go on, end the directory, or end the whole walk.
// Before an entry, ending the directory leaves the entry unhandled; after one, the parent goes
// on with its own next entry; while waiting, the directory waited on is given up and counts as
// not read. Stopping while waiting gives it up too, and the walk ends once that is told.
enum class WalkStep { Go, EndDirectory, Stop };

// The walk's policy. The walker knows nothing of filters or output: it reads the directories in
// depth-first order, each subtree before the next entry of its directory, entries in the order
// the system gives them, and asks the visitor at each step.
class WalkVisitor {
  public:
    virtual ~WalkVisitor() = default;
    // Every entry but "." and "..".
    virtual WalkAction visit(WalkEntry& entry) = 0;
    // A directory that could not be read, or not wholly, with the system's reason, as soon as
    // met: the root or a subdirectory that cannot be opened, or one whose entries could not all
    // be read (a folder that can be listed but not searched counts once, not for each entry).
    virtual void notRead(std::string_view /*dir*/, const std::string& /*reason*/) {}
    // Between two entries, and while one is awaited: see Between and WalkStep.
    virtual WalkStep betweenEntries(Between /*where*/) { return WalkStep::Go; }
    // `count` entries in a row that the visitor lists none of and does not descend into (see
    // WalkHints::listed), in place of each one's Before, visit and After: it answers as the last
    // of those steps that it took would have. Ending the directory or the walk at an entry's
    // Before leaves it and those after it unhandled, as the steps one by one would.
    virtual WalkStep passOver(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (const WalkStep s = betweenEntries(Between::Before); s != WalkStep::Go)
                return s;
            if (const WalkStep s = betweenEntries(Between::After); s != WalkStep::Go)
                return s;
        }
        return WalkStep::Go;
    }
};

// A walk's use of a ListingCache: none, filling it, or taking from it what it holds.
struct WalkCache {
    ListingCache* listings = nullptr;
    // Filling: the names' marks (WalkHints::marks) are kept with the entries for the walks that
    // take them from the cache, so that what they would work out again from a name is there
    // already; a file marked by none has no size kept, since no such walk will ask.
    bool fill = false;
};

// What the visits will want, told before the walk so that readers ahead can do it first.
struct WalkHints {
    // Whether the walk will likely descend into subdirectories: they are read ahead if so.
    bool descend = true;
    // Eight marks of the caller's own for each name, worked out as the name is read: on a
    // reader ahead where there is one, even after the walk, so it must own what it reads. The
    // files marked by none are those whose sizes the visits will not ask: only the others' are
    // looked up as they are read (every file's when there is no function), the rest when asked.
    std::function<std::uint8_t(std::string_view name)> marks = nullptr;
    // When not 0: the visitor lists no file whose marks lack this one. Such files, with "." and
    // "..", go to WalkVisitor::passOver in runs, wherever the search knows the marks already:
    // most entries of a walk with a narrow mask then cost little more than reading them.
    std::uint8_t listed = 0;
};

// One walk, as walk() takes it.
struct WalkArgs {
    // Its trailing separator, if any, ignored.
    std::string root;
    // Between the names of a path.
    char separator = '/';
    // The descriptors of a walk without a pool; unused with one.
    DescriptorBudget& budget;
    // Directories are read ahead on it when given.
    ReadAheadPool* pool = nullptr;
    WalkHints hints = {};
    WalkCache cache = {};
};

// Walks `args.root`. A root that cannot be searched gives no entry; a subdirectory that cannot
// be searched gives none either, and the walk goes on; the visitor hears of both. Every search is
// closed whichever way the walk ends, an exception from the visitor included. With a pool, the
// visitor sees the same entries in the same order as without. With a cache to fill, the files
// that the hints name have their sizes looked up as they are read, whether the visits ask them
// or not.
void walk(const WalkArgs& args, WalkVisitor& visitor);

}  // namespace vantor::platform
