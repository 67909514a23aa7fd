#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

// The built-in lists and size limit: what the settings keys of Edit2 and Edit3 give when they
// are absent, and the lister's defaults. Not the design texts of the fields ("exclus" and
// "fichiers cibles"), which start-up replaces.
inline constexpr const char* kBuiltInExcludedExtensions =
    "BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,docx,ods,zip,exe";
inline constexpr const char* kBuiltInAcceptedNames = "VTS_01_1.VOB";
inline constexpr const char* kBuiltInLimitText = "10";

// What a walk lists: RadioGroup_que_fic_ou_non's items, in order.
enum class EntryKind { Files, FilesAndDirectories, Directories };
// Whether a walk goes down into subdirectories: RadioGroup_sous_rep_recursif's "aucun", "tous".
enum class Subdirs { None, All };

// The options of a radio group's item index, as the settings file and the window number them.
// An index of no item (-1 when none is selected) lists files and directories, and goes down
// into no subdirectory.
EntryKind entryKindOf(int itemIndex);
Subdirs subdirsOf(int itemIndex);

// The scan options as the window's controls hold them. The lists are split when their text is
// set, never per entry; the window sets a value whenever its control changes, so a change made
// during a walk applies from the next entry on.
class ScanOptions {
  public:
    ScanOptions();

    EntryKind kind = EntryKind::Files;  // RadioGroup_que_fic_ou_non
    Subdirs subdirs = Subdirs::All;     // RadioGroup_sous_rep_recursif
    bool acceptedNamesOn = true;        // CheckBox2_fichier_autorise
    bool excludedExtensionsOn = true;   // CheckBox_extension_exclue
    bool sizeLimitOn = true;            // CheckBox_taille_limite_inf

    // Edit3: file names separated by ",", compared exactly.
    void setAcceptedNames(std::string text);
    const std::string& acceptedNamesText() const { return acceptedText_; }
    const std::vector<std::string>& acceptedNames() const { return accepted_; }

    // Edit2: extensions without their dot, separated by ","; kept upper-cased with a dot.
    void setExcludedExtensions(std::string text);
    const std::string& excludedExtensionsText() const { return excludedText_; }
    const std::vector<std::string>& excludedExtensions() const { return excluded_; }

    // Edit1: the size limit in "Mo" (units of 1000 KiB).
    void setLimitText(std::string text);
    const std::string& limitText() const { return limitText_; }
    // The limit in KiB, or nothing when the text is not a whole number.
    std::optional<std::int64_t> limitKo() const { return limitKo_; }

  private:
    std::string acceptedText_;
    std::vector<std::string> accepted_;
    std::string excludedText_;
    std::vector<std::string> excluded_;
    std::string limitText_;
    std::optional<std::int64_t> limitKo_;
};

}  // namespace vantor
