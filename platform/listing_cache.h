#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantor::platform {

// Directory listings that one walk read, kept within a budget of memory, so that later walks of
// the same directories take their entries from memory instead of from the disk or the network.
// A walk given the cache to fill keeps every directory that it read from its first entry to its
// last without a failure, with the sizes of the files it was told to look up; a walk given it to
// read takes each directory it finds there from it and reads the others. Once the listings would
// go past the budget, no further one is kept: the later walks read those again. Used on the
// walks' own thread only.
class ListingCache {
  public:
    explicit ListingCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
    ListingCache(const ListingCache&) = delete;
    ListingCache& operator=(const ListingCache&) = delete;

    // What the listings kept and those being read take, by the cache's own count.
    std::size_t bytes() const { return kept_ + pending_; }
    std::size_t budget() const { return budget_; }
    // A listing went past the budget: none read since then was kept.
    bool full() const { return full_; }
    std::size_t directories() const { return listings_.size(); }
    // Whether the walk that filled it marked its entries.
    bool marked() const { return marked_; }
    void setMarked(bool marked) { marked_ = marked; }

    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Entry {
        std::uint64_t size = 0;
        std::uint32_t nameAt = 0, nameLen = 0;
        std::uint32_t child = kNone;  // the subdirectory's own listing, when kept
        enum class Size : std::uint8_t { NotLookedUp, Known, Gone } sizeState = Size::NotLookedUp;
        bool isDir = false, isLink = false;
        std::uint8_t marks = 0;
    };
    // A directory's listing as it is read.
    struct Draft {
        std::string names;
        std::vector<Entry> entries;
    };
    // A kept listing, in the cache's own blocks.
    struct Listing {
        std::span<const Entry> entries;
        const char* names = nullptr;
        std::string_view name(const Entry& e) const { return {names + e.nameAt, e.nameLen}; }
    };

    // The directory's listing, by the path a walk gives it (no trailing separator), or kNone.
    std::uint32_t find(const std::string& path) const;
    const Listing& listing(std::uint32_t id) const { return listings_[id]; }

    // For the walk that fills it: room for `bytes` more of a listing being read; false once the
    // budget is gone, which the cache then stays.
    bool reserve(std::size_t bytes);
    // A listing read to its end, with what reserve() counted for it; its id, or kNone once full.
    std::uint32_t keep(std::string path, const Draft& draft, std::size_t counted);
    // A listing given up before its end.
    void drop(std::size_t counted) { pending_ -= counted; }

  private:
    std::size_t budget_;
    std::size_t kept_ = 0, pending_ = 0;
    bool full_ = false;
    bool marked_ = false;
    // Room for `bytes` aligned for an Entry, in the current block or a new one.
    char* room(std::size_t bytes);

    // Blocks of a few MiB, filled one after the other: the listings cost their bytes and a page
    // fault per page at most, rather than each vector's growth and the heap's leftovers.
    struct FreeBlock {
        void operator()(char* p) const;
    };
    std::vector<std::unique_ptr<char, FreeBlock>> blocks_;
    char* free_ = nullptr;
    std::size_t freeBytes_ = 0;
    std::deque<Listing> listings_;    // a deque: a listing stays where it is as others come
    std::vector<std::string> paths_;  // of each listing
    // By path, made at the first look-up that is not of the last listing kept: a walk's root is
    // kept last, and the listings below a kept one are found through it.
    mutable std::unordered_map<std::string, std::uint32_t> byPath_;
};

}  // namespace vantor::platform
