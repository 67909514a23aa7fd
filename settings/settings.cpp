/*
 * Loads and saves the window's settings as keys of one section in a profile file. Reads go through
 * readText(), which gives the defaults when there is no home or the file was refused, while a save
 * in either state throws SettingsWriteError. refuseOversizedSettings() sets that refusal in the
 * shared SettingsPaths, so it has to run before lit_parametres() and enregistre_parametres() for
 * them to respect it.
 */
#include "settings/settings.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/errors.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "settings/value_text.h"

namespace vantor {

namespace {

constexpr const char* kSection = "GENERAL";

constexpr const char* kRepCrt = "_rep_crt";
constexpr const char* kEdit2 = "edit2.text";
constexpr const char* kEdit3 = "edit3.text";
constexpr const char* kFichierAutorise = "CheckBox2_fichier_autorise.checked";
constexpr const char* kExtensionExclue = "CheckBox_extension_exclue.checked";
constexpr const char* kQueFicOuNon = "RadioGroup_que_fic_ou_non.ItemIndex";
constexpr const char* kSousRep = "RadioGroup_sous_rep_recursif.ItemIndex";
constexpr const char* kTailleLimite = "CheckBox_taille_limite_inf.checked";

constexpr int kQueFicOuNonItems = 3;
constexpr int kSousRepItems = 2;

std::string readText(const SettingsPaths& paths, const char* key, const std::string& def) {
    if (paths.noHome || paths.refused)
        return def;
    return platform::readProfileString(kSection, key, def, paths.iniFile);
}

std::int32_t readInteger(const SettingsPaths& paths, const char* key, std::int32_t def) {
    return integerKeyValue(readText(paths, key, ""), def);
}

// Any integer but 0 counts as checked. The default travels as 1 or 0 so that readInteger() can
// hand it back.
bool readBool(const SettingsPaths& paths, const char* key, bool def) {
    return readInteger(paths, key, def ? 1 : 0) != 0;
}

[[noreturn]] void writeFailed(const SettingsPaths& paths) {
    throw SettingsWriteError("Impossible d'écrire dans " + paths.iniFile);
}

void write(const SettingsPaths& paths, const char* key, const std::string& value) {
    if (!platform::writeProfileString(kSection, key, value, paths.iniFile))
        writeFailed(paths);
}

// An edit's text: the edit holds UTF-8 only, so it is given the stored bytes made valid, and a
// text it gives back unchanged leaves the stored value byte for byte.
std::string readEditText(const SettingsPaths& paths, const char* key, const char* def) {
    return validUtf8(readText(paths, key, def));
}

void writeEditText(const SettingsPaths& paths, const char* key, const std::string& text) {
    // No value read holds a line feed: this default tells a missing key.
    const std::string missing = "\n";
    const std::string stored = readText(paths, key, missing);
    // The text came from readEditText(), so the stored value gets the same validUtf8() pass before
    // the comparison. Compared raw, a value with invalid bytes would look edited and be
    // overwritten.
    if (stored != missing && validUtf8(stored) == text)
        return;  // quotes, blanks and bytes as they stand
    write(paths, key, text);
}

void write(const SettingsPaths& paths, const char* key, bool value) {
    // The explicit std::string picks the overload that writes text. A bare "1" is a const char*,
    // which converts to bool before it converts to std::string, and this function would call
    // itself without end.
    write(paths, key, std::string(value ? "1" : "0"));
}

void write(const SettingsPaths& paths, const char* key, int value) {
    write(paths, key, std::to_string(value));
}

}  // namespace

std::string refuseOversizedSettings(SettingsPaths& paths) {
    if (paths.noHome)
        return {};
    const std::optional<std::uint64_t> size = platform::profileFileSize(paths.iniFile);
    // A file of exactly kSettingsFileMax bytes is still read. No size means no file to judge, as
    // on a first start, and that is not a refusal.
    if (!size || *size <= kSettingsFileMax)
        return {};
    paths.refused = true;
    return "Le fichier de réglages " + paths.iniFile + " n'est pas lu : avec ses " +
           std::to_string(*size) +
           " octets, il est bien trop grand pour en être un. La fenêtre part des réglages par "
           "défaut, et ce fichier ne sera pas réécrit.";
}

StoredSettings lit_parametres(const SettingsPaths& paths) {
    StoredSettings s;
    // The folder is taken as read, without the validUtf8() pass the edit texts get, and its key is
    // rewritten at each save.
    s.rep_crt = readText(paths, kRepCrt, paths.firstFolder());
    s.edit2Text = readEditText(paths, kEdit2, kDefaultEdit2Text);
    s.edit3Text = readEditText(paths, kEdit3, kDefaultEdit3Text);
    s.fichierAutoriseChecked = readBool(paths, kFichierAutorise, true);
    s.extensionExclueChecked = readBool(paths, kExtensionExclue, true);
    // The file may hold any number, so the index is clamped against the group's item count before
    // it reaches the window.
    s.queFicOuNonIndex = clampItemIndex(readInteger(paths, kQueFicOuNon, 0), kQueFicOuNonItems);
    s.sousRepIndex = clampItemIndex(readInteger(paths, kSousRep, 1), kSousRepItems);
    s.tailleLimiteChecked = readBool(paths, kTailleLimite, true);
    return s;
}

void enregistre_parametres(const StoredSettings& settings, const SettingsPaths& paths) {
    // These checks come before the first key is written, so a refused file stays untouched. The
    // folder is made here because writing a profile does not create it; an empty userFolder means
    // there is none to prepare.
    if (paths.noHome || paths.refused ||
        (!paths.userFolder.empty() && !platform::makePrivateFolder(paths.userFolder)))
        writeFailed(paths);
    write(paths, kRepCrt, settings.rep_crt);
    writeEditText(paths, kEdit2, settings.edit2Text);
    writeEditText(paths, kEdit3, settings.edit3Text);
    write(paths, kFichierAutorise, settings.fichierAutoriseChecked);
    write(paths, kExtensionExclue, settings.extensionExclueChecked);
    write(paths, kQueFicOuNon, settings.queFicOuNonIndex);
    write(paths, kSousRep, settings.sousRepIndex);
    write(paths, kTailleLimite, settings.tailleLimiteChecked);
}

}  // namespace vantor
