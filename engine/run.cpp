// The processing run "Traiter", the clipboard copy and the reset command.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/masks.h"
#include "engine/sheet.h"
#include "engine/sort.h"
#include "platform/listing_cache.h"
#include "platform/locale.h"
#include "platform/utf8.h"

namespace vantor {

namespace {

bool alreadyProcessed(const std::vector<std::string>& dirs, const std::string& dir) {
    return std::any_of(dirs.begin(), dirs.end(),
                       [&](const std::string& d) { return platform::equalIgnoringCase(d, dir); });
}

// Sorts the scan lines by their texts. The collator sorts texts alone: the few lines made for
// names that are not UTF-8 find their fact again by their text, equal texts being the same line
// as far as the list can tell. The lines are let go of while the texts are sorted, so that a long
// list is not held twice over; a failed sort gives them back as they came.
template <typename Sort>
void sortLines(std::vector<ScanLine>& lines, Sort sortTexts) {
    std::unordered_map<std::string, std::size_t> nonUtf8;
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (ScanLine& l : lines) {
        if (l.nonUtf8)
            ++nonUtf8[l.text];
        texts.push_back(std::move(l.text));
    }
    std::vector<ScanLine>().swap(lines);
    const auto giveBack = [&] {
        lines.reserve(texts.size());
        for (std::string& text : texts) {
            bool odd = false;
            if (!nonUtf8.empty()) {
                const auto it = nonUtf8.find(text);
                if (it != nonUtf8.end() && it->second > 0) {
                    --it->second;
                    odd = true;
                }
            }
            lines.push_back(ScanLine{std::move(text), odd});
        }
    };
    try {
        sortTexts(texts);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

}  // namespace

void Engine::sortAhead(std::string_view dir, std::string_view name) {
    if (collationAsked_)
        return;
    const bool ascii = platform::utf8::isAscii(dir) && platform::utf8::isAscii(name);
    nonAsciiLine_ = nonAsciiLine_ || !ascii;
    unknownLine_ = unknownLine_ || (!ascii && !(platform::Collator::accentsKnown(dir) &&
                                                platform::Collator::accentsKnown(name)));
    if (state_.compteur_liste < 2)
        return;
    // A list of ASCII lines in French or English is sorted without the library: nothing to load
    // unless a line is not.
    if (!asciiSortsAlone_)
        asciiSortsAlone_ = platform::Collator::ordersAsciiAlone(config_.collationLocale);
    if (!nonAsciiLine_ && *asciiSortsAlone_)
        return;
    // Nor one of accented Latin letters, in the languages that order them as the root does.
    if (!unknownLine_) {
        if (!accentsSortAlone_)
            accentsSortAlone_ = platform::Collator::ordersAccentsAlone(config_.collationLocale);
        if (*accentsSortAlone_)
            return;
    }
    collationAsked_ = true;
    collationLoaded_ = platform::Collator::loadAhead(config_.collationLocale);
}

std::vector<bool> Engine::wouldRun(const std::vector<std::string>& dirs) const {
    std::vector<std::string> processed = lists_.processed;
    std::vector<bool> out;
    out.reserve(dirs.size());
    for (const std::string& dir : dirs) {
        const bool runs = !alreadyProcessed(processed, dir);
        if (runs)
            processed.push_back(dir);
        out.push_back(runs);
    }
    return out;
}

RunOutcome Engine::SpeedButton1Click(const std::string& currentDir, const std::string& maskList) {
    EngineWindow& w = window_;
    state_.arret_demande = false;

    RunOutcome outcome;
    if (alreadyProcessed(lists_.processed, currentDir)) {
        outcome.kind = RunOutcome::Kind::Refused;
        outcome.message = "le répertoire " + currentDir + "  a déjà été traité  ";
        w.runEnded(outcome);
        return outcome;
    }

    try {
        lists_.processed.push_back(currentDir);
        w.runAccepted(currentDir, maskList);
        state_.onRunStart();
        unread_.clear();
        firstUnread_.clear();

        const std::vector<std::string> masks = masques_de(maskList);
        // Each mask is a walk of its own; the later ones take the listings that the first one
        // read, so that a share is listed once. A nested run keeps its own.
        std::optional<platform::ListingCache> listings;
        if (masks.size() > 1 && config_.listingCacheBytes > 0)
            listings.emplace(config_.listingCacheBytes);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            w.walkStarted(masks[i]);
            // A copy: a command nested in the walk may move the navigator.
            const std::string dir = directoryShown_;
            walkMask(dir, masks[i], 1, listings ? &*listings : nullptr, i, masks);
            if (w.walkEnded())
                state_.arret_demande = true;
            if (state_.arret_demande)
                break;
        }

        // A list of one line is sorted already: the collation, costly to load, is then never
        // needed.
        if (lists_.scan.size() > 1) {
            sortLines(lists_.scan, [this](std::vector<std::string>& texts) {
                if (platform::Collator::sortAscii(texts, config_.collationLocale) ||
                    platform::Collator::sortAccented(texts, config_.collationLocale))
                    return;
                if (collationLoaded_.valid())
                    collationLoaded_.wait();
                trie_memo(texts, platform::Collator(config_.collationLocale));
            });
        }

        SheetFormat format;
        format.style = config_.style;
        format.spreadsheet = config_.spreadsheet;
        format.plainCells = config_.plainCells;
        std::int32_t nonUtf8 = 0;
        for (const ScanLine& line : lists_.scan)
            nonUtf8 += line.nonUtf8 ? 1 : 0;
        lists_.sheet.clear();
        if (config_.keepsSheet) {
            lists_.sheet.reserve(lists_.scan.size());
            for (std::size_t n = 1; n <= lists_.scan.size(); ++n)
                lists_.sheet.push_back(
                    ligne_tableur(static_cast<std::int64_t>(n), lists_.scan[n - 1].text, format));
        }
        w.listsReplaced(lists_);
        affiche_total();
        if (config_.keepsSheet) {
            Copierdanslepressepaier1Click();
        } else {
            // Made and handed over a piece at a time: the list is never held twice over.
            constexpr std::size_t kPiece = 4096;
            std::vector<std::string> piece;
            piece.reserve(std::min(kPiece, lists_.scan.size()));
            for (std::size_t n = 1; n <= lists_.scan.size(); ++n) {
                piece.push_back(
                    ligne_tableur(static_cast<std::int64_t>(n), lists_.scan[n - 1].text, format));
                if (piece.size() == kPiece || n == lists_.scan.size()) {
                    w.copyToClipboard(piece);
                    piece.clear();
                }
            }
        }

        outcome.kind = state_.arret_demande ? RunOutcome::Kind::Stopped : RunOutcome::Kind::Ran;
        Resume& r = outcome.summary;
        r.compteur_liste = state_.compteur_liste;
        r.compteur_exclus = state_.compteur_exclus;
        r.total_ko_exclus = state_.total_ko_exclus;
        r.limitText = w.options().limitText();
        r.capReached = capReached_;
        r.maxLines = config_.maxLines;
        r.nonUtf8 = nonUtf8;
        r.unreadCount = unread_.size();
        r.firstUnread = firstUnread_;
        w.runEnded(outcome);
    } catch (...) {
        RunOutcome failed;
        failed.kind = RunOutcome::Kind::Failed;
        w.runEnded(failed);
        throw;
    }
    return outcome;
}

void Engine::Copierdanslepressepaier1Click() {
    if (lists_.sheet.empty())
        return;
    window_.copyToClipboard(lists_.sheet);
}

void Engine::SpeedButton_initialisationClick() {
    lists_.scan.clear();
    lists_.sheet.clear();
    lists_.processed.clear();
    state_.onResetCommand();
    capReached_ = false;
    window_.listsReplaced(lists_);
    affiche_total();
    window_.progress("0");
}

}  // namespace vantor
