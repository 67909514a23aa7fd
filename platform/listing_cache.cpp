#include "platform/listing_cache.h"

#include <utility>

namespace vantor::platform {

namespace {

// A kept listing's own bookkeeping beyond its names and entries: its slot, its path's node in
// the index.
constexpr std::size_t kPerListing = sizeof(ListingCache::Listing) + 64;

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

std::uint32_t ListingCache::keep(std::string path, Listing listing, std::size_t counted) {
    pending_ -= counted;
    const std::size_t cost = counted + path.size() + kPerListing;
    if (full_ || kept_ + pending_ + cost > budget_ || listings_.size() >= kNone) {
        full_ = true;
        return kNone;
    }
    kept_ += cost;
    const auto id = static_cast<std::uint32_t>(listings_.size());
    listings_.push_back(std::move(listing));
    paths_.push_back(std::move(path));
    byPath_.clear();
    return id;
}

}  // namespace vantor::platform
