#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/scan_options.h"
#include "engine/sheet.h"
#include "engine/window.h"

namespace vantor::test {

// A window without a screen: it holds what the real one would show and records every call, in
// order, as a readable line of `log`. betweenEntries() runs `onEvents`, which is where a test
// presses STOP, resets or starts another walk in the middle of one. The run's inputs (Label1,
// FileEdit, DirectoryListBox1) are fields that run() hands to the engine.
class FakeWindow : public EngineWindow {
  public:
    ScanOptions opts;

    // The engine's lists as last told.
    std::vector<std::string> scan;       // Memo1
    std::vector<std::string> sheet;      // Memo2
    std::vector<std::string> processed;  // ListBox1
    std::string label28, label13, label7;
    std::string label1;    // the current directory as shown
    std::string fileEdit;  // the mask list
    std::string shownDir;  // DirectoryListBox1's directory
    std::string clipboard;
    std::vector<std::string> messages;
    bool sheetVisible = false;
    bool helpVisible = true;
    bool stopPanelVisible = false;
    bool busy = false;
    int pausedMs = 0;
    int settingsSaves = 0;
    bool failSettingsWrite = false;
    std::string settingsPath = "vantor.ini";
    std::vector<RunOutcome> outcomes;  // every run's, in order

    // Every call but options(), as "name" or "name: argument".
    std::vector<std::string> log;
    // When false, betweenEntries() and linesAdded() stay out of `log`, so a walk of many
    // entries does not bury the calls a test looks for.
    bool logEvents = true;

    // Called with the number of betweenEntries(Entries) and walkEnded() calls so far, this one
    // included.
    std::function<void(int call)> onEvents;
    int eventCalls = 0;
    // Waits on the file system stay out of `log` and of `eventCalls`: how often they come
    // depends on the machine. `onWait` runs at each, with the number of waits so far.
    std::function<void(int wait)> onWait;
    int waitCalls = 0;
    // What betweenEntries() answers: true asks the walk to stop.
    bool askStop = false;

    const ScanOptions& options() const override { return opts; }

    bool betweenEntries(WalkMoment moment) override {
        if (moment == WalkMoment::Waiting) {
            ++waitCalls;
            if (onWait)
                onWait(waitCalls);
            return askStop;
        }
        ++eventCalls;
        if (logEvents)
            log.push_back("betweenEntries");
        if (onEvents)
            onEvents(eventCalls);
        return askStop;
    }

    // As the window: Memo3 hidden, the hourglass, the state label, the pause, the directory in
    // the processed list, the mask list in Label7.
    void runAccepted(const std::string& dir, const std::string& maskList) override {
        log.push_back("runAccepted: " + dir + " " + maskList);
        helpVisible = false;
        busy = true;
        label13 = "Traitement en cours...";
        pausedMs += 1000;
        processed.push_back(dir);
        label7 = maskList;
    }
    void walkStarted(const std::string& mask) override {
        log.push_back("walkStarted: " + mask);
        label7 = "*" + mask;
    }
    // A handling of events as betweenEntries(Entries)'s, counted with them.
    bool walkEnded() override {
        log.push_back("walkEnded");
        ++eventCalls;
        if (onEvents)
            onEvents(eventCalls);
        return askStop;
    }

    // As the window: the settings saved, the pause, the stop panel hidden, "Terminé", the arrow,
    // the summary; a refusal's message, with Memo3 hidden.
    void runEnded(const RunOutcome& outcome) override {
        outcomes.push_back(outcome);
        switch (outcome.kind) {
            case RunOutcome::Kind::Refused:
                log.push_back("runEnded: refused");
                helpVisible = false;
                messages.push_back(outcome.message);
                return;
            case RunOutcome::Kind::Failed:
                log.push_back("runEnded: failed");
                busy = false;
                return;
            case RunOutcome::Kind::Ran:
            case RunOutcome::Kind::Stopped:
                break;
        }
        log.push_back(outcome.kind == RunOutcome::Kind::Ran ? "runEnded: ran"
                                                            : "runEnded: stopped");
        log.push_back("saveSettings");
        if (failSettingsWrite)
            throw SettingsWriteError("Impossible d'écrire dans " + settingsPath);
        ++settingsSaves;
        pausedMs += 1000;
        stopPanelVisible = false;
        label13 = "Terminé";
        busy = false;
        messages.push_back(message_resume(outcome.summary));
    }

    void linesAdded(const EngineLists& lists, std::size_t from) override {
        for (std::size_t i = from; i < lists.scan.size(); ++i) {
            if (logEvents)
                log.push_back("linesAdded: " + lists.scan[i].text);
            scan.push_back(lists.scan[i].text);
        }
    }
    void listsReplaced(const EngineLists& lists) override {
        log.push_back("listsReplaced");
        scan.clear();
        for (const ScanLine& l : lists.scan)
            scan.push_back(l.text);
        sheet = lists.sheet;
        processed = lists.processed;
        sheetVisible = true;
    }

    void total(const std::string& text) override {
        log.push_back("total: " + text);
        label28 = text;
    }
    void progress(const std::string& text) override {
        log.push_back("progress: " + text);
        label13 = text;
    }

    void copyToClipboard(const std::vector<std::string>& lines) override {
        log.push_back("copyToClipboard");
        clipboard = texte_presse_papier(lines);
    }

    std::vector<std::pair<std::string, std::string>> notRead;
    void directoryNotRead(const std::string& dir, const std::string& reason) override {
        notRead.emplace_back(dir, reason);
    }

    // How many entries of `log` start with `prefix`.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n;
    }
};

// "Traiter" as the window runs it: the navigator's directory, Label1 and FileEdit handed over.
inline RunOutcome run(Engine& engine, FakeWindow& w) {
    engine.setDirectoryShown(w.shownDir);
    return engine.SpeedButton1Click(w.label1, w.fileEdit);
}

// The engine as on Linux, whatever the system: "/" paths, the decimal comma.
inline EngineConfig posixConfig() {
    EngineConfig c;
    c.style = PathStyle::Posix;
    c.decimalSeparator = ",";
    return c;
}

// The engine as on Windows, whatever the system: drive letters and backslashes, the decimal
// comma, the French collation.
inline EngineConfig windowsConfig() {
    EngineConfig c;
    c.style = PathStyle::Windows;
    c.decimalSeparator = ",";
    c.collationLocale = "fr_FR";
    return c;
}

}  // namespace vantor::test
