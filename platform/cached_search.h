#pragma once

// The two searches over a ListingCache, each with the interface of DirSearch and wrapped around
// the walk's own search: one that fills the cache from what it reads, one that gives the kept
// listings and reads the others. Internal to platform/: only the walker uses them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/directory_stream.h"
#include "platform/listing_cache.h"

namespace vantor::platform {

// The path of the directory above a level, to go back to when it closes: the length to cut a
// subdirectory's path back to, or the whole path that a new root replaced.
class Up {
  public:
    Up() = default;
    explicit Up(std::size_t length) : length_(length) {}
    explicit Up(std::string replaced) : replaced_(std::move(replaced)), whole_(true) {}
    void restore(std::string& path) {
        if (whole_)
            path = std::move(replaced_);
        else
            path.resize(length_);
    }

  private:
    std::size_t length_ = 0;
    std::string replaced_;
    bool whole_ = false;
};

// A root's path as the walk's levels extend it: without its trailing separator.
inline std::string rootPath(const std::string& dir, char separator) {
    std::string p = dir;
    if (!p.empty() && p.back() == separator)
        p.pop_back();
    return p;
}

// Reads through `inner` and keeps in the cache each directory that it reads to its end without
// a failure, with the names' marks and the sizes of the files marked (every file's without
// marks): the later walks then need no look-up for any of them.
template <typename Inner>
class RecordingSearch {
  public:
    RecordingSearch(Inner& inner, ListingCache& cache, char separator,
                    std::function<std::uint8_t(std::string_view)> marks)
        : inner_(inner), cache_(cache), sep_(separator), marks_(std::move(marks)) {
        cache_.setMarked(marks_ != nullptr);
    }
    ~RecordingSearch() {
        for (Open& o : open_)
            if (o.recording)
                cache_.drop(o.counted);
    }
    RecordingSearch(const RecordingSearch&) = delete;
    RecordingSearch& operator=(const RecordingSearch&) = delete;

    bool open(const std::string& dir) {
        if (!inner_.open(dir))
            return false;
        push(Up(std::exchange(path_, rootPath(dir, sep_))));
        return true;
    }
    bool openChild() {
        if (open_.empty())
            return false;
        const std::size_t from = path_.size();
        path_ += sep_;
        path_ += inner_.name();
        if (!inner_.openChild()) {
            path_.resize(from);
            return false;
        }
        push(Up(from));
        return true;
    }
    void close() {
        inner_.close();
        if (open_.empty())
            return;
        Open o = std::move(open_.back());
        open_.pop_back();
        if (o.recording) {
            if (o.complete && !o.failed) {
                const std::uint32_t id = cache_.keep(path_, o.listing, o.counted);
                if (id == ListingCache::kNone)
                    stopRecording();
                else if (!open_.empty() && open_.back().recording &&
                         !open_.back().listing.entries.empty())
                    open_.back().listing.entries.back().child = id;
            } else
                cache_.drop(o.counted);
        }
        o.up.restore(path_);
        // The room of an ordinary directory is kept for the next; a huge one's goes back.
        if (o.listing.entries.capacity() <= kSpareEntries) {
            o.listing.names.clear();
            o.listing.entries.clear();
            spare_.push_back(std::move(o.listing));
        }
    }
    std::size_t depth() const { return inner_.depth(); }

    bool next() {
        const bool has = inner_.next();
        if (open_.empty() || !open_.back().recording)
            return has;
        Open& o = open_.back();
        if (!has) {
            o.complete = true;
            return false;
        }
        const std::string_view name = inner_.name();
        const std::size_t bytes = sizeof(ListingCache::Entry) + name.size();
        if (!cache_.reserve(bytes)) {
            stopRecording();
            return true;
        }
        o.counted += bytes;
        ListingCache::Entry e;
        e.nameAt = static_cast<std::uint32_t>(o.listing.names.size());
        e.nameLen = static_cast<std::uint32_t>(name.size());
        e.isDir = inner_.isDirectory();
        e.isLink = inner_.isLink();
        o.listing.names.append(name);
        if (e.isDir)
            e.sizeState = ListingCache::Entry::Size::Known;
        if (marks_)
            e.marks = marksOf(name);
        o.listing.entries.push_back(e);
        // A name marked by none is one whose size no walk will ask.
        if (!e.isDir && (!marks_ || e.marks != 0))
            size();
        return true;
    }
    // Runs are recorded entry by entry.
    std::size_t passable() const {
        if constexpr (requires { inner_.passable(); })
            return inner_.passable();
        return 0;
    }
    bool skip(std::size_t count) {
        bool has = true;
        for (std::size_t i = 0; i < count && has; ++i)
            has = next();
        return has;
    }
    std::optional<std::uint8_t> marks() const {
        if constexpr (requires { inner_.marks(); })
            return inner_.marks();
        return std::nullopt;
    }

    std::string_view name() const { return inner_.name(); }
    bool isDirectory() const { return inner_.isDirectory(); }
    bool isLink() const { return inner_.isLink(); }
    std::optional<std::uint64_t> size() {
        const std::optional<std::uint64_t> s = inner_.size();
        if (!open_.empty() && open_.back().recording && !open_.back().listing.entries.empty()) {
            ListingCache::Entry& e = open_.back().listing.entries.back();
            if (e.sizeState == ListingCache::Entry::Size::NotLookedUp) {
                e.sizeState =
                    s ? ListingCache::Entry::Size::Known : ListingCache::Entry::Size::Gone;
                e.size = s.value_or(0);
            }
        }
        return s;
    }

    std::string openFailure() const { return inner_.openFailure(); }
    std::string takeLevelFailure() {
        std::string why = inner_.takeLevelFailure();
        if (!why.empty() && !open_.empty())
            open_.back().failed = true;
        return why;
    }

  private:
    // A reader ahead has marked the name already, off the walk's thread.
    std::uint8_t marksOf(std::string_view name) const {
        if constexpr (requires { inner_.marks(); })
            if (const std::optional<std::uint8_t> m = inner_.marks())
                return *m;
        return marks_(name);
    }

    struct Open {
        Up up;
        ListingCache::Draft listing;
        std::size_t counted = 0;
        bool recording = false, complete = false, failed = false;
    };

    void push(Up up) {
        Open o;
        o.up = std::move(up);
        o.recording = !cache_.full();
        // A draft of a level closed before, with its room: most directories hold a few dozen
        // entries.
        if (!spare_.empty()) {
            o.listing = std::move(spare_.back());
            spare_.pop_back();
        } else if (o.recording) {
            o.listing.entries.reserve(32);
            o.listing.names.reserve(32 * 24);
        }
        open_.push_back(std::move(o));
    }
    // Past the budget: what is being read is given up, and nothing more is kept.
    void stopRecording() {
        for (Open& o : open_) {
            if (!o.recording)
                continue;
            cache_.drop(o.counted);
            o.recording = false;
            o.counted = 0;
            o.listing = {};
        }
    }

    Inner& inner_;
    ListingCache& cache_;
    char sep_;
    std::function<std::uint8_t(std::string_view)> marks_;
    std::string path_;
    std::vector<Open> open_;
    std::vector<ListingCache::Draft> spare_;
    static constexpr std::size_t kSpareEntries = 4096;
};

// Gives each directory that the cache holds from it, and reads the others through `inner`: a
// directory not kept below a kept one is opened by its full path, a kept one below a directory
// read is taken from the cache. The entries come in the order in which they were first read.
template <typename Inner>
class CachedSearch {
  public:
    // `listed`: see WalkHints::listed.
    CachedSearch(Inner& inner, const ListingCache& cache, char separator, std::uint8_t listed = 0)
        : inner_(inner), cache_(cache), sep_(separator), mark_(cache.marked() ? listed : 0) {}
    CachedSearch(const CachedSearch&) = delete;
    CachedSearch& operator=(const CachedSearch&) = delete;

    bool open(const std::string& dir) {
        Up up(std::exchange(path_, rootPath(dir, sep_)));
        const ListingCache::Listing* kept = nullptr;
        if (const std::uint32_t id = cache_.find(path_); id != ListingCache::kNone)
            kept = &cache_.listing(id);
        else if (!inner_.open(dir)) {
            up.restore(path_);
            return false;
        }
        levels_.push_back(Level{kept, std::move(up), kBefore});
        return true;
    }
    bool openChild() {
        if (levels_.empty())
            return false;
        const Level& top = levels_.back();
        const std::size_t from = path_.size();
        path_ += sep_;
        path_ += name();
        std::uint32_t id = ListingCache::kNone;
        if (top.listing != nullptr)
            id = top.listing->entries[top.at].child;
        else
            id = cache_.find(path_);
        if (id != ListingCache::kNone) {
            levels_.push_back(Level{&cache_.listing(id), Up(from), kBefore});
            return true;
        }
        // Not kept under a kept directory: read it again, whole.
        const bool opened = top.listing != nullptr ? inner_.open(path_) : inner_.openChild();
        if (!opened) {
            path_.resize(from);
            return false;
        }
        levels_.push_back(Level{nullptr, Up(from), kBefore});
        return true;
    }
    void close() {
        if (levels_.empty())
            return;
        if (levels_.back().listing == nullptr)
            inner_.close();
        levels_.back().up.restore(path_);
        levels_.pop_back();
    }
    std::size_t depth() const { return levels_.size(); }

    bool next() {
        Level& l = levels_.back();
        if (l.listing == nullptr)
            return inner_.next();
        ++l.at;
        return l.at < l.listing->entries.size();
    }

    // How many entries from the current one on are files without the walk's mark, or "." and
    // "..": 0 when the current one is not.
    std::size_t passable() const {
        const Level& l = levels_.back();
        if (l.listing == nullptr) {
            if constexpr (requires { inner_.passable(); })
                return inner_.passable();
            return 0;
        }
        if (mark_ == 0)
            return 0;
        const ListingCache::Listing& listing = *l.listing;
        return passableFrom(listing.entries, l.at, mark_,
                            [&listing](const ListingCache::Entry& e) { return listing.name(e); });
    }
    // Moves on by `count` entries, the current one the first: whether one is left.
    bool skip(std::size_t count) {
        Level& l = levels_.back();
        if (l.listing == nullptr) {
            if constexpr (requires { inner_.skip(count); })
                return inner_.skip(count);
            return false;  // not reached: passable() gave no run
        }
        l.at += count;
        return l.at < l.listing->entries.size();
    }

    std::string_view name() const {
        const Level& l = levels_.back();
        return l.listing == nullptr ? inner_.name() : l.listing->name(l.listing->entries[l.at]);
    }
    bool isDirectory() const {
        const Level& l = levels_.back();
        return l.listing == nullptr ? inner_.isDirectory() : l.listing->entries[l.at].isDir;
    }
    bool isLink() const {
        const Level& l = levels_.back();
        return l.listing == nullptr ? inner_.isLink() : l.listing->entries[l.at].isLink;
    }
    std::optional<std::uint8_t> marks() const {
        const Level& l = levels_.back();
        if (l.listing == nullptr) {
            if constexpr (requires { inner_.marks(); })
                return inner_.marks();
            return std::nullopt;
        }
        if (!cache_.marked())
            return std::nullopt;
        return l.listing->entries[l.at].marks;
    }
    std::optional<std::uint64_t> size() {
        const Level& l = levels_.back();
        if (l.listing == nullptr)
            return inner_.size();
        const ListingCache::Entry& e = l.listing->entries[l.at];
        switch (e.sizeState) {
            case ListingCache::Entry::Size::Known:
                return e.size;
            case ListingCache::Entry::Size::Gone:
                return std::nullopt;
            case ListingCache::Entry::Size::NotLookedUp:
                break;
        }
        return sizeOfPath(path_ + sep_ + std::string(name()));
    }

    std::string openFailure() const { return inner_.openFailure(); }
    std::string takeLevelFailure() {
        if (levels_.empty() || levels_.back().listing != nullptr)
            return {};
        return inner_.takeLevelFailure();
    }

  private:
    static constexpr std::size_t kBefore = static_cast<std::size_t>(-1);
    struct Level {
        const ListingCache::Listing* listing;  // null: read through `inner_`
        Up up;
        std::size_t at;  // the current entry, kBefore before the first
    };

    Inner& inner_;
    const ListingCache& cache_;
    char sep_;
    std::uint8_t mark_;
    std::string path_;
    std::vector<Level> levels_;
};

}  // namespace vantor::platform
