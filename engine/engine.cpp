// The scan state's two writers: one listed entry, and the totals label.
#include "engine/engine.h"

#include <unordered_set>
#include <utility>

#include "engine/entry_line.h"
#include "engine/errors.h"
#include "platform/read_ahead.h"

namespace vantor {

// descriptors_ must read config_, not the parameter, which has been moved from by then; this
// relies on config_ being declared before descriptors_ in the class.
Engine::Engine(EngineWindow& window, EngineConfig config)
    : window_(window), config_(std::move(config)), descriptors_(config_.descriptorBudget) {}

Engine::~Engine() = default;

bool Engine::ajoute_entree(std::string_view dir, std::string_view name, bool isDirectory,
                           std::uint64_t sizeBytes, std::uint8_t level) {
    const std::int64_t ko = taille_ko(sizeBytes);
    {
        const ScanOptions& opts = window_.options();
        // Edit1 only matters with the limit on: an unused bad text never stops a listing.
        if (opts.sizeLimitOn) {
            const auto limit = opts.limitKo();
            // Thrown before any counter or list changes, so a bad limit leaves the scan state as
            // it was.
            if (!limit)
                throw ConversionError("'" + opts.limitText() +
                                      "' n'est pas une valeur entière correcte");
            // The limit itself is excluded, for directories as for files: with a limit of 100, an
            // entry of 100 is left out and one of 101 is listed.
            if (ko <= *limit) {
                countSaturating(state_.compteur_exclus);
                addSaturating(state_.total_ko_exclus, ko);
                return false;
            }
        }
    }
    // Counted before the line is built, because the new count is the number the line carries.
    ++state_.compteur_liste;
    affiche_total();
    ScanLine line;
    line.text = ligne_scan(level, state_.compteur_liste, isDirectory, dir, name, ko, sizeBytes,
                           config_.style, config_.decimalSeparator, &line.nonUtf8);
    addSaturating(state_.total_ko_listes, ko);
    lists_.scan.push_back(std::move(line));
    window_.linesAdded(lists_, lists_.scan.size() - 1);
    return true;
}

void Engine::scanListEdited(std::vector<std::string> lines) {
    // Only the lines made for names that are not UTF-8 have a fact to keep, and most lists have
    // none.
    std::unordered_set<std::string> nonUtf8;
    for (const ScanLine& l : lists_.scan)
        if (l.nonUtf8)
            nonUtf8.insert(l.text);
    std::vector<ScanLine> edited;
    edited.reserve(lines.size());
    for (std::string& text : lines) {
        // Looked up by whole text, before the move below empties it: a line the user altered loses
        // the mark, and a repeated one keeps it on each copy.
        const bool odd = !nonUtf8.empty() && nonUtf8.count(text) != 0;
        edited.push_back(ScanLine{std::move(text), odd});
    }
    lists_.scan = std::move(edited);
}

void Engine::sheetListEdited(std::vector<std::string> lines) {
    lists_.sheet = std::move(lines);
}

void Engine::reportUnread(const std::string& dir, const std::string& reason) {
    if (!unread_.insert(dir).second)
        return;
    // A size of 1 just after a successful insertion means this directory is the first of the set.
    if (unread_.size() == 1)
        firstUnread_ = dir;
    window_.directoryNotRead(dir, reason);
}

bool Engine::passesSizeLimit(std::uint64_t sizeBytes) const {
    const ScanOptions& opts = window_.options();
    if (!opts.sizeLimitOn)
        return true;
    const auto limit = opts.limitKo();
    // Same strict comparison as ajoute_entree, but an unreadable limit gives false instead of
    // throwing, and no counter moves.
    return limit && taille_ko(sizeBytes) > *limit;
}

void Engine::affiche_total() {
    window_.total(
        texte_total(state_.compteur_liste, state_.total_ko_listes, config_.decimalSeparator));
}

}  // namespace vantor
