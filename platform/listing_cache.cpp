#include "platform/listing_cache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace vantor::platform {

namespace {

// A kept listing's own bookkeeping beyond its names and entries: its slot, its path's node in
// the index.
constexpr std::size_t kPerListing = sizeof(ListingCache::Listing) + 64;
// Blocks of 2 MiB, as aligned, so that the system may back each with one large page.
constexpr std::size_t kBlock = std::size_t{2} << 20;
constexpr std::size_t kBlockAlign = std::size_t{2} << 20;

void adviseLargePages([[maybe_unused]] char* block, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
    // Where large pages come on request only: a listing of a few MiB then faults once per 2 MiB
    // rather than once per 4 KiB. A refusal changes nothing but that.
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
}

}  // namespace

std::uint32_t ListingCache::find(const std::string& path) const {
    if (paths_.empty())
        return kNone;
    if (paths_.back() == path)
        return static_cast<std::uint32_t>(paths_.size() - 1);
    if (byPath_.empty()) {
        byPath_.reserve(paths_.size());
        for (std::uint32_t id = 0; id < paths_.size(); ++id)
            byPath_.emplace(paths_[id], id);
    }
    const auto it = byPath_.find(path);
    return it == byPath_.end() ? kNone : it->second;
}

bool ListingCache::reserve(std::size_t bytes) {
    if (full_ || kept_ + pending_ + bytes > budget_) {
        full_ = true;
        return false;
    }
    pending_ += bytes;
    return true;
}

void ListingCache::FreeBlock::operator()(char* p) const {
    ::operator delete (p, std::align_val_t{kBlockAlign});
}

char* ListingCache::room(std::size_t bytes) {
    bytes = (bytes + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
    if (bytes > freeBytes_) {
        const std::size_t size = std::max(bytes, kBlock);
        char* block =
            static_cast<char*>(::operator new (size, std::align_val_t{kBlockAlign}, std::nothrow));
        if (block == nullptr)
            return nullptr;
        blocks_.emplace_back(block);
        adviseLargePages(block, size);
        free_ = block;
        freeBytes_ = size;
    }
    char* p = free_;
    free_ += bytes;
    freeBytes_ -= bytes;
    return p;
}

std::uint32_t ListingCache::keep(std::string path, const Draft& draft, std::size_t counted) {
    pending_ -= counted;
    const std::size_t cost = counted + path.size() + kPerListing;
    if (full_ || kept_ + pending_ + cost > budget_ || listings_.size() >= kNone) {
        full_ = true;
        return kNone;
    }
    kept_ += cost;
    const auto id = static_cast<std::uint32_t>(listings_.size());
    Listing listing;
    if (!draft.entries.empty()) {
        const std::size_t entryBytes = draft.entries.size() * sizeof(Entry);
        char* p = room(entryBytes + draft.names.size());
        if (p == nullptr) {  // no memory for it: as past the budget
            kept_ -= cost;
            full_ = true;
            return kNone;
        }
        std::memcpy(p, draft.entries.data(), entryBytes);
        std::memcpy(p + entryBytes, draft.names.data(), draft.names.size());
        listing.entries = {reinterpret_cast<const Entry*>(p), draft.entries.size()};
        listing.names = p + entryBytes;
    }
    listings_.push_back(listing);
    paths_.push_back(std::move(path));
    byPath_.clear();
    return id;
}

}  // namespace vantor::platform
