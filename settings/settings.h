#pragma once

#include <cstdint>
#include <string>

#include "engine/scan_options.h"

namespace vantor {

// What the settings need from the window. Setting a check box or a radio group to a value
// other than its current one acts as the user's click on it (the window runs the reset command);
// setting the same value, or moving a radio group to no option (-1), runs nothing.
class SettingsWindow {
  public:
    virtual ~SettingsWindow() = default;

    virtual std::string edit2Text() const = 0;  // excluded extensions
    virtual void setEdit2Text(const std::string& text) = 0;
    virtual std::string edit3Text() const = 0;  // accepted names
    virtual void setEdit3Text(const std::string& text) = 0;

    virtual bool fichierAutoriseChecked() const = 0;  // CheckBox2_fichier_autorise
    virtual void setFichierAutoriseChecked(bool checked) = 0;
    virtual bool extensionExclueChecked() const = 0;  // CheckBox_extension_exclue
    virtual void setExtensionExclueChecked(bool checked) = 0;
    virtual bool tailleLimiteChecked() const = 0;  // CheckBox_taille_limite_inf
    virtual void setTailleLimiteChecked(bool checked) = 0;

    // Item indexes; -1 is no option selected.
    virtual int queFicOuNonIndex() const = 0;  // RadioGroup_que_fic_ou_non, 3 items
    virtual void setQueFicOuNonIndex(int index) = 0;
    virtual int sousRepIndex() const = 0;  // RadioGroup_sous_rep_recursif, 2 items
    virtual void setSousRepIndex(int index) = 0;

    virtual void setLabel1Caption(const std::string& text) = 0;
};

// The defaults of the keys of Edit2 (excluded extensions) and Edit3 (accepted names): the
// built-in lists.
inline constexpr const char* kDefaultEdit2Text = kBuiltInExcludedExtensions;
inline constexpr const char* kDefaultEdit3Text = kBuiltInAcceptedNames;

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

// Reads the settings file into rep_crt and the window; never fails.
void lit_parametres(SettingsWindow& window, std::string& rep_crt, const SettingsPaths& paths);
// Writes the eight keys, in order; throws SettingsWriteError at the first key that fails.
void enregistre_parametres(const SettingsWindow& window, const std::string& rep_crt,
                           const SettingsPaths& paths);

}  // namespace vantor
