#include "platform/listing_cache.h"

#include <utility>

namespace vantor::platform {

namespace {

// A kept listing's own bookkeeping beyond its names and entries: its slot, its path's node in
// the index.
constexpr std::size_t kPerListing = sizeof(ListingCache::Listing) + 64;

}  // namespace

std::uint32_t ListingCache::find(const std::string& path) const {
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
    byPath_.emplace(std::move(path), id);
    return id;
}

}  // namespace vantor::platform
