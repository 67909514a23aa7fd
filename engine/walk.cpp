// The directory walk: the engine's policy for each entry that the platform's walker delivers.
// Commands nested in the window's handling of events may reset the scan state or start another
// walk, so the visitor reads the state and the options afresh at every step.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/filter.h"
#include "platform/read_ahead.h"
#include "platform/walker.h"

namespace vantor {

namespace {

char separatorOf(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

class EngineVisitor : public platform::WalkVisitor {
  public:
    EngineVisitor(Engine& engine, const std::string& mask, std::uint8_t level, bool& capReached,
                  std::uint8_t listed)
        : engine_(engine),
          state_(engine.state()),
          window_(engine.window()),
          mask_(mask),
          level_(level),
          capReached_(capReached),
          listed_(listed) {}

    platform::WalkAction visit(platform::WalkEntry& e) override {
        const bool isDir = e.isDirectory();
        // Levels wrap from 255 to 0.
        const auto level = static_cast<std::uint8_t>(level_ + e.depth());
        // An entry's marks say whether this walk's mask lets it through: when it does not, the
        // filter refuses it whatever the other options.
        const std::optional<std::uint8_t> marks = e.marks();
        if ((!marks || (*marks & listed_) != 0) &&
            entree_acceptee(e.name(), isDir, mask_, window_.options())) {
            if (const auto size = e.size()) {
                if (!past_.back()) {
                    // Only a line listed has a say in how the list is sorted.
                    if (engine_.ajoute_entree(e.dir(), e.name(), isDir, *size, level))
                        engine_.sortAhead(e.dir(), e.name());
                } else
                    capReached_ = engine_.passesSizeLimit(*size);
            }
        }
        return window_.options().subdirs == Subdirs::All ? platform::WalkAction::Continue
                                                         : platform::WalkAction::Prune;
    }

    void notRead(std::string_view dir, const std::string& reason) override {
        engine_.reportUnread(std::string(dir), reason);
    }

    // A stop asked ends each level in turn, the enclosing one after its own next entry, as a
    // per-directory search loop would.
    platform::WalkStep betweenEntries(platform::Between where) override {
        bool go = true;
        switch (where) {
            case platform::Between::Before:
                go = admit();
                break;
            case platform::Between::After:
                go = afterEntry();
                break;
            case platform::Between::Waiting:
                go = waiting();
                break;
        }
        return go ? platform::WalkStep::Go : platform::WalkStep::EndDirectory;
    }

    // Files that this walk's mask does not let through, and "." and "..": the steps of each,
    // with nothing to visit, and without the calls through the walker.
    platform::WalkStep passOver(std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i)
            if (!admit() || !afterEntry())
                return platform::WalkStep::EndDirectory;
        return platform::WalkStep::Go;
    }

  private:
    // Once the list is full, the walk looks on, without counting, for an entry that it would
    // have listed: only that one makes the cap a loss.
    bool admit() {
        const bool full = state_.compteur_liste >= engine_.config().maxLines;
        if (full && capReached_)
            return false;
        past_.push_back(full);
        return true;
    }

    bool waiting() {
        if (window_.betweenEntries(WalkMoment::Waiting))
            state_.arret_demande = true;
        return !state_.arret_demande;
    }

    bool afterEntry() {
        const bool past = past_.back();
        past_.pop_back();
        if (window_.betweenEntries(WalkMoment::Entries))
            state_.arret_demande = true;
        if (state_.arret_demande)
            return false;
        if (past)
            return true;
        countSaturating(state_.compteur_examines);
        if (state_.compteur_examines % 20 == 0)
            window_.progress(std::to_string(state_.compteur_examines));
        return true;
    }

    Engine& engine_;
    ScanState& state_;
    EngineWindow& window_;
    const std::string& mask_;
    std::uint8_t level_;
    bool& capReached_;
    std::uint8_t listed_;              // this walk's mark (WalkHints::listed)
    std::vector<unsigned char> past_;  // per entry under way: it came once the list was full
};

}  // namespace

void Engine::_stocke_dans_memo(const std::string& dir, const std::string& mask,
                               std::uint8_t level) {
    walkMask(dir, mask, level, nullptr, 0, {});
}

void Engine::walkMask(const std::string& dir, const std::string& mask, std::uint8_t level,
                      platform::ListingCache* listings, std::size_t maskIndex,
                      const std::vector<std::string>& runMasks) {
    const bool fill = listings != nullptr && maskIndex == 0;
    // The mark of this walk's mask among the run's; a walk on its own has one mask, mark 1.
    const std::uint8_t listed = listings != nullptr ? maskMark(maskIndex) : 1;
    EngineVisitor visitor(*this, mask, level, capReached_, listed);
    if (config_.readAheadThreads > 0 && readAhead_ == nullptr) {
        platform::ReadAheadOptions o;
        o.threads = config_.readAheadThreads;
        o.descriptors =
            config_.descriptorBudget > o.threads ? config_.descriptorBudget - o.threads : 0;
        o.beforeRead = config_.beforeRead;
        o.walksRead = config_.walkMayRead;
        readAhead_ = std::make_unique<platform::ReadAheadPool>(std::move(o));
        if (!readAhead_->running())
            readAhead_.reset();
    }
    platform::WalkArgs args{.root = dir,
                            .separator = separatorOf(config_.style),
                            .budget = descriptors_,
                            .pool = readAhead_.get()};
    args.hints.descend = window_.options().subdirs == Subdirs::All;
    // The mask is fixed for the walk: what it lets through is all that may be listed. A walk
    // that reads for the run's later masks marks what each of them lets through, and so looks
    // up the sizes of all of those.
    if (fill)
        args.hints.marks = [masks = runMasks](std::string_view name) {
            return maskMarks(name, masks);
        };
    else
        args.hints.marks = [mask, listed](std::string_view name) {
            return matchesMask(name, mask) ? listed : std::uint8_t{0};
        };
    args.hints.listed = listed;
    args.cache = {listings, fill};
    platform::walk(args, visitor);
}

}  // namespace vantor
