// The directory walk. Iterative, with one frame per level, so that depth costs heap rather than
// stack; the levels share one path text, each frame knowing its length, so that a deep chain
// costs its depth rather than its depth squared. Commands nested in processEvents() may reset
// the scan state or start another walk: the loop therefore reads the state, the options and its
// own frames afresh after every entry.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/filter.h"
#include "platform/dir_search.h"

namespace vantor {

namespace {

struct Frame {
    std::size_t len;  // D, no trailing separator, is the path's first len bytes
    std::uint8_t level;
    bool has;  // the search has delivered an entry not yet handled
};

char separatorOf(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

}  // namespace

void Engine::_stocke_dans_memo(const std::string& dir, const std::string& mask,
                               std::uint8_t level) {
    const char sep = separatorOf(config_.style);
    platform::DirSearch search;
    std::vector<Frame> frames;
    std::string path = dir;
    if (!path.empty() && path.back() == sep)
        path.pop_back();
    if (!search.open(dir))
        return;
    frames.push_back(Frame{path.size(), level, search.next()});
    const auto popLevel = [&] {
        search.close();
        frames.pop_back();
        if (!frames.empty())
            path.resize(frames.back().len);
    };

    bool advance = false;  // true: the innermost level has handled its entry
    while (!frames.empty()) {
        const std::size_t top = frames.size() - 1;
        if (!advance) {
            if (!frames[top].has || state_.compteur_liste >= config_.maxLines) {
                if (frames[top].has)
                    capReached_ = true;
                popLevel();
                advance = true;
                continue;
            }
            const std::string_view name = search.name();
            if (name != "." && name != "..") {
                const bool isDir = search.isDirectory();
                if (entree_acceptee(name, isDir, mask, window_.options())) {
                    if (const auto size = search.size())
                        ajoute_entree(path, name, isDir, *size, frames[top].level);
                }
                // Never through a link: that is how loops are avoided.
                if (isDir && !search.isLink() && window_.options().subdirIndex > 0) {
                    // Before openChild: `name` does not outlive a new level.
                    path += sep;
                    path += name;
                    if (search.openChild()) {
                        const auto childLevel = static_cast<std::uint8_t>(frames[top].level + 1);
                        frames.push_back(Frame{path.size(), childLevel, search.next()});
                        continue;
                    }
                    path.resize(frames[top].len);
                }
            }
        }
        advance = false;
        frames[top].has = search.next();
        window_.processEvents();
        if (state_.arret_demande) {
            popLevel();
            advance = true;
            continue;
        }
        ++state_.compteur_examines;
        if (state_.compteur_examines % 20 == 0)
            window_.setProgressText(std::to_string(state_.compteur_examines));
    }
}

}  // namespace vantor
