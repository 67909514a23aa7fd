#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"

namespace vantor::test {

// The window's controls as values, starting at their design values. Like the real window, it
// takes in settings by the rule that a check box changed, or a radio group moved to an option,
// counts as a click on that control; Label1 shows the directory.
class FakeSettingsWindow {
  public:
    std::string edit2 = kDefaultEdit2Text;
    std::string edit3 = kDefaultEdit3Text;
    bool fichierAutorise = true;
    bool extensionExclue = true;
    bool tailleLimite = true;
    int queFicOuNon = 0;
    int sousRep = 1;
    std::string label1;
    std::vector<std::string> clicks;

    // In the order of the keys, as the window takes them.
    void apply(const StoredSettings& s) {
        edit2 = s.edit2Text;
        edit3 = s.edit3Text;
        set(fichierAutorise, s.fichierAutoriseChecked, "CheckBox2_fichier_autorise");
        set(extensionExclue, s.extensionExclueChecked, "CheckBox_extension_exclue");
        set(queFicOuNon, s.queFicOuNonIndex, "RadioGroup_que_fic_ou_non");
        set(sousRep, s.sousRepIndex, "RadioGroup_sous_rep_recursif");
        set(tailleLimite, s.tailleLimiteChecked, "CheckBox_taille_limite_inf");
        label1 = s.rep_crt;
    }

    StoredSettings stored(const std::string& rep_crt) const {
        return {.rep_crt = rep_crt,
                .edit2Text = edit2,
                .edit3Text = edit3,
                .fichierAutoriseChecked = fichierAutorise,
                .extensionExclueChecked = extensionExclue,
                .queFicOuNonIndex = queFicOuNon,
                .sousRepIndex = sousRep,
                .tailleLimiteChecked = tailleLimite};
    }

  private:
    void set(bool& state, bool value, const char* name) {
        if (state != value)
            clicks.push_back(name);
        state = value;
    }
    // No option selected runs nothing.
    void set(int& index, int value, const char* name) {
        if (index != value && value != -1)
            clicks.push_back(name);
        index = value;
    }
};

// Start-up's part: the file read and taken in by the window, its directory into rep_crt.
inline void readInto(FakeSettingsWindow& window, std::string& rep_crt, const SettingsPaths& paths) {
    const StoredSettings read = lit_parametres(paths);
    rep_crt = read.rep_crt;
    window.apply(read);
}

// The save's part: what the window's controls hold, with the directory, written.
inline void writeFrom(const FakeSettingsWindow& window, const std::string& rep_crt,
                      const SettingsPaths& paths) {
    enregistre_parametres(window.stored(rep_crt), paths);
}

}  // namespace vantor::test
