// Start-up: the window's creation and FormCreate; the settings its controls take in and give.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <utility>

#include "engine/util.h"
#include "platform/locale.h"
#include "ui/form_fonts.h"
#include "ui/message_boxes.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/radio_group.h"
#include "ui/screen_fit.h"
#include "ui/tform1.h"

namespace vantor::ui {
namespace {

EngineConfig engineConfig(const StartupEnvironment& environment) {
    EngineConfig config;
    config.descriptorBudget = environment.descriptorBudget;
    config.beforeRead = environment.beforeRead;
    config.decimalSeparator = platform::decimalSeparator();
    return config;
}

// The two example lines of the spreadsheet list that Label24 and Label25 show.
constexpr const char* kExample1 =
    "8 | E | :\\ | _vidéo récup | nom_fichier5 | .ext | 865 Mo | "
    "LIEN_HYPERTEXTE = (B8&C8&D8&\"\\\"&E8&D8)";
constexpr const char* kExample2 =
    "9 | E | :\\ | _vidéo récup | nom_fichier6 | .ext | 438 Mo | "
    "LIEN_HYPERTEXTE = (B9&C9&D9&\"\\\"&E9&D9)";

}  // namespace

TForm1::TForm1(StartupEnvironment environment, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      title_(ui::applicationTitle(environment_.programFile)),
      engine_(*this, engineConfig(environment_)) {
    createControls();
    takeOptions();  // the controls' design values
    bindEvents();
    FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TForm1::FormCreate() {
    setWindowTitle(QStringLiteral(" V a n t o r   v2.6"));
    rep_exe_ = environment_.paths.repExe;
    const std::string refused = refuseOversizedSettings(environment_.paths);
    applySettings(lit_parametres(environment_.paths));
    if (!refused.empty())
        showMessage(refused);
    prepareNavigator();
    InitialiserExplorateur();
    DirectoryListBox1->setDirectory(paths::fromRaw(rep_crt_));
    Button1->setDefault(true);       // drawn as the default button
    qApp->installEventFilter(this);  // and Enter clicks it from now on
    // compteur_liste, compteur_exclus and the stop flag; nothing until the end of start-up
    // reads or sets them.
    engine_.state().onWindowCreated();
    Memo1->setFont(courierFont());
    Memo1->clear();
    // Label2's count follows the file list's listing, the window shown. No later step needs a
    // listing, and each runs before the window is shown, so that none undoes what the user does
    // meanwhile (a STOP, a run's processed directory).
    maj_rep_courant();
    ScreenFit::place(*this, kOuterSize, environment_.screenSize, environment_.availableArea);
    ListBox1->clear();
    Memo3->setGeometry(Label28->x(), Memo1->y() + 10, 402, 475);
    // Edit2 and Edit3 keep the lists read from the settings file.
    for (auto [label, example] : {std::pair{Label24, kExample1}, std::pair{Label25, kExample2}}) {
        std::string text = example;
        util::remplace_car('|', '#', text);
        setLabelText(label, QString::fromStdString(text));
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(214, 214, 214));
    setPalette(p);
    setAutoFillBackground(true);
    DirectoryListBox1->setFocus();
    startupPending_ = !FileListBox1->isListed();
}

StoredSettings TForm1::storedSettings() const {
    return {.rep_crt = rep_crt_,
            .edit2Text = Edit2->text().toStdString(),
            .edit3Text = Edit3->text().toStdString(),
            .fichierAutoriseChecked = CheckBox2_fichier_autorise->isChecked(),
            .extensionExclueChecked = CheckBox_extension_exclue->isChecked(),
            .queFicOuNonIndex = RadioGroup_que_fic_ou_non->itemIndex(),
            .sousRepIndex = RadioGroup_sous_rep_recursif->itemIndex(),
            .tailleLimiteChecked = CheckBox_taille_limite_inf->isChecked()};
}

// The controls' own signals carry the rule: a check box toggles, and a radio group reports a
// click, only on a change, and a group moved to no option reports none.
void TForm1::applySettings(const StoredSettings& settings) {
    rep_crt_ = settings.rep_crt;
    Edit2->setText(QString::fromStdString(settings.edit2Text));
    Edit3->setText(QString::fromStdString(settings.edit3Text));
    CheckBox2_fichier_autorise->setChecked(settings.fichierAutoriseChecked);
    CheckBox_extension_exclue->setChecked(settings.extensionExclueChecked);
    RadioGroup_que_fic_ou_non->setItemIndex(settings.queFicOuNonIndex);
    RadioGroup_sous_rep_recursif->setItemIndex(settings.sousRepIndex);
    CheckBox_taille_limite_inf->setChecked(settings.tailleLimiteChecked);
    setLabelText(Label1, QString::fromStdString(rep_crt_));
}

}  // namespace vantor::ui
