#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scan_options.h"
#include "engine/sheet.h"

namespace vantor {

// One line of the scan list (Memo1) and what is known of the entry it was made for.
struct ScanLine {
    std::string text;
    // A name on the line's path was not valid UTF-8: its link cannot open it.
    bool nonUtf8 = false;
};

// The lists that the engine keeps and the window shows.
struct EngineLists {
    std::vector<ScanLine> scan;          // Memo1
    std::vector<std::string> sheet;      // Memo2, the spreadsheet list
    std::vector<std::string> processed;  // ListBox1, the directories processed
};

// What became of a processing run.
struct RunOutcome {
    enum class Kind {
        Ran,      // the whole run
        Stopped,  // a stop was asked: the walks ended early, the list was made of what they found
        Refused,  // the directory was processed already; nothing was done
        Failed,   // an error ends the run; it goes on to the caller
    };
    Kind kind = Kind::Ran;
    // The refusal's text, for a refused run.
    std::string message;
    // The counts for the summary, for a run that ran or stopped; the list's fate is the front
    // end's to tell.
    Resume summary;

    bool accepted() const { return kind == Kind::Ran || kind == Kind::Stopped; }
};

// The moments between two steps of a walk at which the window may handle its events.
enum class WalkMoment {
    Entries,  // after an entry: a window may skip the handling, if it had one very recently
    Waiting,  // while the walk waits on the file system: STOP, Esc and "Quitter" must act at once
};

// What the listing engine tells the window, and nothing of how the window shows it. The engine
// keeps the lists; the window reads them when told they changed. The Qt window implements it;
// the tests use a fake that records every call. The notifications with a body only change what
// a screen shows, so a front end without one keeps them.
class EngineWindow {
  public:
    virtual ~EngineWindow() = default;

    // The scan options, kept up to date by the window as its controls change.
    virtual const ScanOptions& options() const = 0;

    // Lets the window handle its pending events; any command may run nested in here. True when
    // the window asks the walk to stop.
    virtual bool betweenEntries(WalkMoment moment) = 0;

    // The run over `dir` passed the already-processed check and is under way with `maskList`:
    // the window shows it busy (hourglass, "Traitement en cours...", the processed directory).
    virtual void runAccepted(const std::string& /*dir*/, const std::string& /*maskList*/) {}
    // One mask's walk of a run starts, or has ended. Once it has, a window handles its events at
    // once, and says whether a stop is asked, as betweenEntries does.
    virtual void walkStarted(const std::string& /*mask*/) {}
    virtual bool walkEnded() { return false; }
    // The run is over, however. A run that ran or stopped is told once its list is copied: the
    // window saves its settings (throwing SettingsWriteError when the file cannot be written,
    // and then it is told again, as failed), ends the busy state and shows the summary. A
    // refused run is told with its message, a failed one so that the busy state ends.
    virtual void runEnded(const RunOutcome& outcome) = 0;

    // Scan lines from `from` on were added at the end of `lists.scan`.
    virtual void linesAdded(const EngineLists& /*lists*/, std::size_t /*from*/) {}
    // The lists were replaced as a whole: made by a run, or emptied by the reset command.
    virtual void listsReplaced(const EngineLists& /*lists*/) {}

    // Label13, progress and state; Label28, the totals.
    virtual void progress(const std::string& /*text*/) {}
    virtual void total(const std::string& /*text*/) {}

    // The spreadsheet list, never empty, for the clipboard; in pieces, in order, for a front end
    // whose engine keeps no spreadsheet list (EngineConfig::keepsSheet).
    virtual void copyToClipboard(const std::vector<std::string>& lines) = 0;

    // A directory the walk could not read, or not wholly, with the system's reason: once per run
    // for each, as met. The run's summary counts them; a window has nothing more to do.
    virtual void directoryNotRead(const std::string& /*dir*/, const std::string& /*reason*/) {}
};

}  // namespace vantor
