// Start-up: the window's creation and FormCreate.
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
#include "ui/centring.h"
#include "ui/form_fonts.h"
#include "ui/message_boxes.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/radio_group.h"
#include "ui/tform1.h"

namespace vantor::ui {
namespace {

EngineConfig engineConfig(const StartupEnvironment& environment) {
    EngineConfig config;
    config.descriptorBudget = environment.descriptorBudget;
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
    // The scan options start from the controls' design values.
    options_.acceptedNamesOn = CheckBox2_fichier_autorise->isChecked();
    options_.excludedExtensionsOn = CheckBox_extension_exclue->isChecked();
    options_.sizeLimitOn = CheckBox_taille_limite_inf->isChecked();
    options_.kindIndex = RadioGroup_que_fic_ou_non->itemIndex();
    options_.subdirIndex = RadioGroup_sous_rep_recursif->itemIndex();
    options_.setAcceptedNames(Edit3->text().toStdString());
    options_.setExcludedExtensions(Edit2->text().toStdString());
    options_.setLimitText(Edit1->text().toStdString());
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
    lit_parametres(*this, rep_crt_, environment_.paths);
    InitialiserExplorateur();
    DirectoryListBox1->setDirectory(QString::fromStdString(rep_crt_));
    Button1->setDefault(true);       // drawn as the default button
    qApp->installEventFilter(this);  // and Enter clicks it from now on
    engine_.state().compteur_liste = 0;
    Memo1->setFont(courierFont());
    Memo1->clear();
    maj_rep_courant();
    move(centredPosition(environment_.screenSize, kOuterSize, pos()));
    ListBox1->clear();
    engine_.state().arret_demande = false;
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
    engine_.state().compteur_exclus = 0;
    DirectoryListBox1->setFocus();
}

}  // namespace vantor::ui
