#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"

namespace vantor::test {

// A window whose controls start at their design values. Like the real one, a setter that changes
// a check box, or moves a radio group to an option, counts as a click on that control.
class FakeSettingsWindow : public SettingsWindow {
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

    std::string edit2Text() const override { return edit2; }
    void setEdit2Text(const std::string& text) override { edit2 = text; }
    std::string edit3Text() const override { return edit3; }
    void setEdit3Text(const std::string& text) override { edit3 = text; }

    bool fichierAutoriseChecked() const override { return fichierAutorise; }
    void setFichierAutoriseChecked(bool c) override {
        set(fichierAutorise, c, "CheckBox2_fichier_autorise");
    }
    bool extensionExclueChecked() const override { return extensionExclue; }
    void setExtensionExclueChecked(bool c) override {
        set(extensionExclue, c, "CheckBox_extension_exclue");
    }
    bool tailleLimiteChecked() const override { return tailleLimite; }
    void setTailleLimiteChecked(bool c) override {
        set(tailleLimite, c, "CheckBox_taille_limite_inf");
    }

    int queFicOuNonIndex() const override { return queFicOuNon; }
    void setQueFicOuNonIndex(int i) override { set(queFicOuNon, i, "RadioGroup_que_fic_ou_non"); }
    int sousRepIndex() const override { return sousRep; }
    void setSousRepIndex(int i) override { set(sousRep, i, "RadioGroup_sous_rep_recursif"); }

    void setLabel1Caption(const std::string& text) override { label1 = text; }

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

}  // namespace vantor::test
