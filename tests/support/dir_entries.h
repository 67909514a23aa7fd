#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/dir_search.h"

namespace vantor::test {

// What a directory search gives for one entry.
struct Seen {
    bool dir, link;
    std::optional<std::uint64_t> size;
    bool operator==(const Seen&) const = default;
};

// Every entry left in the search, by name.
inline std::map<std::string, Seen> readAll(platform::DirSearch& s) {
    std::map<std::string, Seen> out;
    while (s.next())
        out[std::string(s.name())] = Seen{s.isDirectory(), s.isLink(), s.size()};
    return out;
}

}  // namespace vantor::test
