#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/read_ahead.h"

namespace vantor::test {

// The ways a walk's directories can be read, each of which must give the same walk: one at a
// time without a pool, on readers, and by the walk's own thread beside them.
struct ReadingWay {
    const char* name;
    unsigned threads;  // 0: no pool
    bool walksRead;
};
inline constexpr ReadingWay kReadingWays[] = {
    {"one at a time", 0, false},      {"readers", 4, false},
    {"one reader", 1, false},         {"walk reads", 4, true},
    {"walk and one reader", 1, true},
};

// The way's pool, none for one at a time; `beforeRead` runs before each directory is read.
inline std::unique_ptr<platform::ReadAheadPool> poolFor(
    const ReadingWay& way, std::function<void(const std::string&)> beforeRead = {}) {
    if (way.threads == 0)
        return nullptr;
    platform::ReadAheadOptions o;
    o.threads = way.threads;
    o.walksRead = way.walksRead;
    o.beforeRead = std::move(beforeRead);
    return std::make_unique<platform::ReadAheadPool>(o);
}

}  // namespace vantor::test
