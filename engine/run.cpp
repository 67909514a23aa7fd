// The processing run "Traiter", the clipboard copy and the reset command.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/masks.h"
#include "engine/sheet.h"
#include "engine/sort.h"
#include "platform/listing_cache.h"
#include "platform/locale.h"

namespace vantor {

namespace {

// Puts the arrow back however the run ends, so an idle window never shows the hourglass.
class BusyCursor {
  public:
    explicit BusyCursor(EngineWindow& w) : w_(w) { w_.setBusyCursor(true); }
    ~BusyCursor() { release(); }
    void release() {
        if (busy_) {
            busy_ = false;
            w_.setBusyCursor(false);
        }
    }

  private:
    EngineWindow& w_;
    bool busy_ = true;
};

bool alreadyProcessed(const std::vector<std::string>& dirs, const std::string& dir) {
    return std::any_of(dirs.begin(), dirs.end(),
                       [&](const std::string& d) { return platform::equalIgnoringCase(d, dir); });
}

}  // namespace

void Engine::sortAhead() {
    if (collationAsked_)
        return;
    collationAsked_ = true;
    collationLoaded_ = platform::Collator::loadAhead(config_.collationLocale);
}

void Engine::SpeedButton1Click() {
    EngineWindow& w = window_;
    w.setHelpVisible(false);
    state_.arret_demande = false;

    const std::string dir = w.currentDirText();
    if (alreadyProcessed(w.processedDirs(), dir)) {
        w.showMessage("le répertoire " + dir + "  a déjà été traité  ");
        return;
    }

    BusyCursor cursor(w);
    w.setProgressText("Traitement en cours...");
    w.repaintProgress();
    w.pause(1000);
    w.appendProcessedDir(w.currentDirText());
    state_.onRunStart();
    unread_.clear();
    firstUnread_.clear();

    const std::string maskList = w.maskListText();
    w.setMaskLabelText(maskList);
    const std::vector<std::string> masks = masques_de(maskList);
    // Each mask is a walk of its own; the later ones take the listings that the first one read,
    // so that a share is listed once. A nested run keeps its own.
    std::optional<platform::ListingCache> listings;
    if (masks.size() > 1 && config_.listingCacheBytes > 0)
        listings.emplace(config_.listingCacheBytes);
    for (std::size_t i = 0; i < masks.size(); ++i) {
        w.setMaskLabelText("*" + masks[i]);
        walkMask(w.directoryShown(), masks[i], 1, listings ? &*listings : nullptr, i, masks);
        w.processEventsNow();
        if (state_.arret_demande)
            break;
    }

    std::vector<std::string> lines = w.scanLines();
    // A list of one line is sorted already: the collation, costly to load, is then never needed.
    if (lines.size() > 1) {
        if (collationLoaded_.valid())
            collationLoaded_.wait();
        trie_memo(lines, platform::Collator(config_.collationLocale));
    }
    w.setScanLines(lines);
    affiche_total();

    SheetFormat format;
    format.style = config_.style;
    format.spreadsheet = config_.spreadsheet;
    format.plainCells = config_.plainCells;
    std::int32_t nonUtf8 = 0;
    w.clearSheetLines();
    w.setSheetVisible(false);
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        w.appendSheetLine(ligne_tableur(static_cast<std::int64_t>(n), lines[n - 1], format));
        if (!nonUtf8Lines_.empty() && nonUtf8Lines_.count(lines[n - 1]) != 0)
            ++nonUtf8;
    }
    w.setSheetVisible(true);
    Copierdanslepressepaier1Click();
    w.saveSettings();

    w.pause(1000);
    w.setStopPanelVisible(false);
    w.setProgressText("Terminé");
    cursor.release();

    Resume r;
    r.compteur_liste = state_.compteur_liste;
    r.compteur_exclus = state_.compteur_exclus;
    r.total_ko_exclus = state_.total_ko_exclus;
    r.limitText = w.options().limitText();
    r.capReached = capReached_;
    r.maxLines = config_.maxLines;
    r.nonUtf8 = nonUtf8;
    r.unreadCount = unread_.size();
    r.firstUnread = firstUnread_;
    r.listFate = w.listFateText();
    w.showMessage(message_resume(r));
}

void Engine::Copierdanslepressepaier1Click() {
    const std::vector<std::string> lines = window_.sheetLines();
    window_.selectAllSheet();
    if (lines.empty())
        return;
    window_.copyToClipboard(texte_presse_papier(lines));
}

void Engine::SpeedButton_initialisationClick() {
    window_.clearScanLines();
    window_.clearSheetLines();
    state_.onResetCommand();
    capReached_ = false;
    nonUtf8Lines_.clear();
    affiche_total();
    window_.clearProcessedDirs();
    window_.setProgressText("0");
}

}  // namespace vantor
