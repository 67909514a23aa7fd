#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/path_style.h"
#include "engine/scan_state.h"
#include "engine/sheet.h"
#include "engine/window.h"
#include "platform/descriptor_budget.h"
#include "platform/read_ahead.h"

namespace vantor::platform {
class ListingCache;
class ReadAheadPool;
}  // namespace vantor::platform

namespace vantor {

struct EngineConfig {
    PathStyle style = kNativePathStyle;
    // The user's decimal separator, from the platform's locale.
    std::string decimalSeparator = ",";
    // The scan list holds at most this many lines between two reset commands.
    std::int32_t maxLines = kMaxLines;
    // Locale whose collation sorts the scan list; empty for the user's own.
    std::string collationLocale;
    // Directory descriptors that the walks may hold at once; the program's entry sets it from
    // the system's limit.
    std::size_t descriptorBudget = 64;
    // The spreadsheet the formula is written for (empty: the system's), and plain cells.
    std::optional<Spreadsheet> spreadsheet = std::nullopt;
    bool plainCells = false;
    // Threads that read directories ahead of the walk; 0 reads them one at a time, on the
    // walk's own thread. A share answers each listing after a round trip, so more readers than
    // cores pay there; on a local disk as many do no harm.
    unsigned readAheadThreads = platform::kReadAheadThreads;
    // The walk's own thread may read a directory that no reader has started on, while its reads
    // answer at once: only for a front end with no window to keep answering meanwhile.
    bool walkMayRead = false;
    // The run keeps the spreadsheet list it makes (Memo2). Without it, for a front end that only
    // writes the list out, the run hands the lines to copyToClipboard a piece at a time, in
    // order, and keeps none: a long list is not held twice over.
    bool keepsSheet = true;
    // Memory for the directory listings that a run's first mask read, which its later masks
    // take instead of reading the tree again; past it they read again. 0 reads for every mask.
    std::size_t listingCacheBytes = std::size_t{64} << 20;
    // Runs on a reading thread before each directory is read ahead: tests make one hang.
    std::function<void(const std::string& path)> beforeRead = nullptr;
};

// The listing engine: the scan state and the commands that work on it, talking to the window
// only through EngineWindow.
class Engine {
  public:
    Engine(EngineWindow& window, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ScanState& state() { return state_; }
    const ScanState& state() const { return state_; }
    const EngineConfig& config() const { return config_; }
    EngineWindow& window() { return window_; }

    // Applies the size limit to one accepted entry of directory `dir` (no trailing separator),
    // then counts it and appends its scan-list line: whether it was listed. Throws
    // ConversionError for a bad Edit1.
    bool ajoute_entree(std::string_view dir, std::string_view name, bool isDirectory,
                       std::uint64_t sizeBytes, std::uint8_t level);
    // Shows the totals (Label28) from the scan state.
    void affiche_total();

    // Walks `dir` (and its subdirectories when asked) with `mask` at `level`.
    void _stocke_dans_memo(const std::string& dir, const std::string& mask, std::uint8_t level);

    // "Traiter": the processing run of `maskList` (FileEdit) for the directory `currentDir`
    // (Label1). Each mask walks the directory shown at the time it starts.
    RunOutcome SpeedButton1Click(const std::string& currentDir, const std::string& maskList);
    // Copies the spreadsheet list, as it stands, to the clipboard.
    void Copierdanslepressepaier1Click();
    // "Réinitialiser => ": empties the lists and clears the listing counters.
    void SpeedButton_initialisationClick();

    // The directory that the navigator (DirectoryListBox1) shows, which each of a run's masks
    // walks; the window sets it as it changes.
    void setDirectoryShown(std::string dir) { directoryShown_ = std::move(dir); }
    const std::string& directoryShown() const { return directoryShown_; }

    const EngineLists& lists() const { return lists_; }
    // The user replaced the scan list's text (Memo1) with these lines, or the spreadsheet list's
    // (Memo2). A scan line that is the same text as a line of the list keeps what is known of
    // its entry.
    void scanListEdited(std::vector<std::string> lines);
    void sheetListEdited(std::vector<std::string> lines);
    // For each directory, in turn, whether a run would process it rather than refuse it as
    // processed already, from the processed list as it stands.
    std::vector<bool> wouldRun(const std::vector<std::string>& dirs) const;

    // True when, since the last reset command, an entry was left out because of the line cap.
    bool capReached() const { return capReached_; }
    // Counts a directory that could not be read, or not wholly, and tells the window the first
    // time the current run meets it.
    void reportUnread(const std::string& dir, const std::string& reason);
    // The distinct directories not read since the current run started, and the first of them.
    std::size_t unreadCount() const { return unread_.size(); }
    const std::string& firstUnread() const { return firstUnread_; }

    // Whether the size limit lets an entry of `sizeBytes` through; false when Edit1 is unreadable.
    bool passesSizeLimit(std::uint64_t sizeBytes) const;
    // An entry was listed (`dir`, `name`). Once the list has two lines or more the run will
    // sort it: the collation is loaded on a thread of its own meanwhile, unless the sort can do
    // without it.
    void sortAhead(std::string_view dir, std::string_view name);

  private:
    // The walk of `mask`, mask `maskIndex` of the run's `runMasks`; with `listings`, filling
    // them (the first mask: looking up the sizes of what any mask lets through, marking which)
    // or taking from them.
    void walkMask(const std::string& dir, const std::string& mask, std::uint8_t level,
                  platform::ListingCache* listings, std::size_t maskIndex,
                  const std::vector<std::string>& runMasks);

    EngineWindow& window_;
    EngineConfig config_;
    platform::DescriptorBudget descriptors_;
    std::unique_ptr<platform::ReadAheadPool> readAhead_;  // made at the first walk
    ScanState state_;
    bool capReached_ = false;
    std::unordered_set<std::string> unread_;
    std::string firstUnread_;
    EngineLists lists_;
    std::string directoryShown_;
    std::future<void> collationLoaded_;  // valid once the collation's loading started
    bool collationAsked_ = false;
    bool nonAsciiLine_ = false;            // a line listed so far is not ASCII
    std::optional<bool> asciiSortsAlone_;  // Collator::ordersAsciiAlone, once asked
    bool unknownLine_ = false;  // a line listed so far has a letter beyond Collator::accentsKnown
    std::optional<bool> accentsSortAlone_;  // Collator::ordersAccentsAlone, once asked
};

}  // namespace vantor
