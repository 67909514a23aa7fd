#pragma once

#include <cstdint>
#include <string>

#include "engine/scan_options.h"

namespace vantor {

// The defaults of the keys of Edit2 (excluded extensions) and Edit3 (accepted names): the
// built-in lists.
inline constexpr const char* kDefaultEdit2Text = kBuiltInExcludedExtensions;
inline constexpr const char* kDefaultEdit3Text = kBuiltInAcceptedNames;

// The eight keys' values, each member named after its key, defaulting to the key's own default
// (the controls' design values) but for the directory, whose default depends on where the
// program lives.
struct StoredSettings {
    std::string rep_crt;                        // the current directory, as its bytes
    std::string edit2Text = kDefaultEdit2Text;  // excluded extensions
    std::string edit3Text = kDefaultEdit3Text;  // accepted names
    bool fichierAutoriseChecked = true;         // CheckBox2_fichier_autorise
    bool extensionExclueChecked = true;         // CheckBox_extension_exclue
    // Item indexes; -1 is no option selected.
    int queFicOuNonIndex = 0;         // RadioGroup_que_fic_ou_non, 3 items
    int sousRepIndex = 1;             // RadioGroup_sous_rep_recursif, 2 items
    bool tailleLimiteChecked = true;  // CheckBox_taille_limite_inf

    bool operator==(const StoredSettings&) const = default;
};

// Where the settings live and the program's folder, both derived from the program file's path.
struct SettingsPaths {
    std::string iniFile;  // the program file's path with its extension replaced by ".ini"
    std::string repExe;   // the program's folder (rep_exe)
    // For an installed program: the user's settings folder, made (readable by the user only)
    // before the first key is written. Empty for settings beside the program.
    std::string userFolder = {};
    // No home folder could be found for an installed program's settings: reading gives the
    // defaults, and writing fails at the first key with iniFile naming where they would be.
    bool noHome = false;
    // Where the navigator opens when no stored directory exists: the program's folder, or for an
    // installed program, whose folder means nothing to its user, the user's videos folder.
    // Empty: the program's folder.
    std::string startFolder = {};

    const std::string& firstFolder() const { return startFolder.empty() ? repExe : startFolder; }
    // The file was refused at start-up as far too large for settings: reading gives the
    // defaults, and writing fails at the first key rather than rewrite it.
    bool refused = false;
};

// The largest settings file read: the eight keys take a few kilobytes at most, comments
// included; a larger file is no settings file, and reading it key by key would take minutes.
inline constexpr std::uint64_t kSettingsFileMax = std::uint64_t{1} << 20;

// Refuses a settings file larger than kSettingsFileMax: marks `paths` refused and returns the
// message that tells the user; the empty text when the file is missing or of a sound size.
std::string refuseOversizedSettings(SettingsPaths& paths);

// Derives the paths from a program file's full path, in the platform's path syntax.
SettingsPaths settingsPathsFor(const std::string& programFile);
// The paths for the running program: beside it, unless it runs installed and has no writable
// settings file beside it; then in the user's settings folder.
SettingsPaths currentSettingsPaths();

// Reads the settings file; never fails. A key missing or unreadable gives its default, an item
// index out of range the nearest one.
StoredSettings lit_parametres(const SettingsPaths& paths);
// Writes the eight keys, in order; throws SettingsWriteError at the first key that fails.
void enregistre_parametres(const StoredSettings& settings, const SettingsPaths& paths);

}  // namespace vantor
