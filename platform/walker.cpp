// The walk is iterative, with one frame per level, so that depth costs heap rather than stack;
// the levels share one path text, each frame knowing its length, so that a deep chain costs its
// depth rather than its depth squared. A visitor may start another walk or change anything
// between two entries: the loop reads its own frames afresh after every call out.
#include "platform/walker.h"

#include <vector>

#include "platform/cached_search.h"
#include "platform/dir_search.h"
#include "platform/directory_stream.h"
#include "platform/read_ahead.h"

namespace vantor::platform {

struct WalkerAccess {
    template <typename Search>
    static void set(WalkEntry& e, std::string_view dir, Search& search, std::size_t depth) {
        e.dir_ = dir;
        e.name_ = search.name();
        e.isDir_ = search.isDirectory();
        e.isLink_ = search.isLink();
        e.depth_ = depth;
        if constexpr (requires { search.marks(); })
            e.marks_ = search.marks();
        e.search_ = &search;
        e.sizeOf_ = [](void* s) { return static_cast<Search*>(s)->size(); };
    }
};

namespace {

struct Frame {
    std::size_t len;  // the directory is the path's first len bytes
    bool has;         // the search has delivered an entry not yet handled
};

// `stopping`: the visitor asked to stop while the search waited.
template <typename Search>
void walkWith(Search& search, const std::string& root, char separator, WalkVisitor& visitor,
              const bool& stopping) {
    std::vector<Frame> frames;
    std::string path = root;
    if (!path.empty() && path.back() == separator)
        path.pop_back();
    if (!search.open(root)) {
        visitor.notRead(root, search.openFailure());
        return;
    }
    frames.push_back(Frame{path.size(), search.next()});
    const auto tellLevelFailure = [&] {
        if (const std::string why = search.takeLevelFailure(); !why.empty())
            visitor.notRead(frames.size() == 1 ? std::string_view(root) : path, why);
    };
    const auto popLevel = [&] {
        tellLevelFailure();
        search.close();
        frames.pop_back();
        if (!frames.empty())
            path.resize(frames.back().len);
    };

    WalkEntry entry;
    bool advance = false;  // true: the innermost level has handled its entry
    while (!frames.empty()) {
        if (stopping) {
            tellLevelFailure();
            return;
        }
        const std::size_t top = frames.size() - 1;
        if constexpr (requires { search.passable(); }) {
            if (!advance && frames[top].has) {
                if (const std::size_t run = search.passable(); run != 0) {
                    const WalkStep step = visitor.passOver(run);
                    if (step == WalkStep::Stop)
                        return;
                    if (step == WalkStep::EndDirectory) {
                        popLevel();
                        advance = true;
                    } else {
                        frames[top].has = search.skip(run);
                        tellLevelFailure();
                        if (stopping)
                            return;
                    }
                    continue;
                }
            }
        }
        if (!advance) {
            const WalkStep step =
                frames[top].has ? visitor.betweenEntries(Between::Before) : WalkStep::EndDirectory;
            if (step == WalkStep::Stop)
                return;
            if (step == WalkStep::EndDirectory) {
                popLevel();
                advance = true;
                continue;
            }
            const std::string_view name = search.name();
            if (!isDotOrDotDot(name)) {
                WalkerAccess::set(entry, path, search, top);
                const WalkAction action = visitor.visit(entry);
                if (action == WalkAction::Stop)
                    return;
                // Never through a link: that is how loops are avoided.
                if (action == WalkAction::Continue && search.isDirectory() && !search.isLink()) {
                    // Before openChild: `name` does not outlive a new level.
                    path += separator;
                    path += search.name();
                    if (search.openChild()) {
                        frames.push_back(Frame{path.size(), search.next()});
                        continue;
                    }
                    if (const std::string why = search.openFailure(); !why.empty())
                        visitor.notRead(path, why);
                    if (stopping)
                        return;
                    path.resize(frames[top].len);
                }
            }
        }
        advance = false;
        frames[top].has = search.next();
        tellLevelFailure();
        if (stopping)
            return;
        const WalkStep step = visitor.betweenEntries(Between::After);
        if (step == WalkStep::Stop)
            return;
        if (step == WalkStep::EndDirectory) {
            popLevel();
            advance = true;
        }
    }
}

template <typename Search>
void walkThrough(Search& search, const WalkArgs& args, WalkVisitor& visitor, const bool& stopping) {
    const WalkCache& cache = args.cache;
    if (cache.listings == nullptr) {
        walkWith(search, args.root, args.separator, visitor, stopping);
    } else if (cache.fill) {
        RecordingSearch<Search> filling(search, *cache.listings, args.separator, args.hints.marks);
        walkWith(filling, args.root, args.separator, visitor, stopping);
    } else {
        CachedSearch<Search> kept(search, *cache.listings, args.separator, args.hints.listed);
        walkWith(kept, args.root, args.separator, visitor, stopping);
    }
}

}  // namespace

void walk(const WalkArgs& args, WalkVisitor& visitor) {
    bool stopping = false;
    if (args.pool == nullptr) {
        DirSearch search(args.budget);
        walkThrough(search, args, visitor, stopping);
        return;
    }
    ReadAheadHints hints;
    static_cast<WalkHints&>(hints) = args.hints;
    hints.separator = args.separator;
    hints.waiting = [&visitor, &stopping] {
        switch (visitor.betweenEntries(Between::Waiting)) {
            case WalkStep::Go:
                return true;
            case WalkStep::EndDirectory:
                return false;
            case WalkStep::Stop:
                break;
        }
        stopping = true;
        return false;
    };
    ReadAheadSearch search(*args.pool, std::move(hints));
    walkThrough(search, args, visitor, stopping);
}

}  // namespace vantor::platform
