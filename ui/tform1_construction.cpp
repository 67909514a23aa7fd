// The window's controls with their design values, and the bindings of their events.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <iterator>
#include <map>
#include <string_view>
#include <type_traits>

#include "ui/design_style.h"
#include "ui/first_frame.h"
#include "ui/form_fonts.h"
#include "ui/line_memo.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/filter_combo_box.h"
#include "ui/radio_group.h"
#include "ui/tform1.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerResources() {
    Q_INIT_RESOURCE(vantor);
}

namespace vantor::ui {
namespace {

enum class Kind {
    Label,
    Panel,
    DriveList,
    DirectoryList,
    FileList,
    FilterList,
    Edit,
    PushButton,
    FlatButton,
    CheckBox,
    RadioGroup,
    List,
    Memo,
    ListMemo,  // Memo1 and Memo2, which the walk and the run fill
};

enum class Colour { Default, Purple, Maroon, Red, Navy, Yellow, Aqua, Window };

// The design's colours for every role in every state: no role comes from the user's palette, so
// that a dark theme changes nothing in the window. Black text on the system colours of the
// design: white fields, grey button faces; what the design leaves open (selection, disabled
// text, links) keeps a contrast of at least 4.5:1 with what lies under it.
QPalette designPalette() {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor face(240, 240, 240);
    const QColor navy(0, 0, 128);
    const QColor dim(90, 90, 90);
    QPalette p(face, face);  // the shades of the frames, from the face
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark,
                          QPalette::Shadow}) {
            p.setColor(group, role, p.color(QPalette::Active, role));
        }
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::Base, white);
        p.setColor(group, QPalette::AlternateBase, face);
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, black);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, disabled ? dim : black);
        p.setColor(group, QPalette::PlaceholderText, dim);
        p.setColor(group, QPalette::BrightText, white);
        p.setColor(group, QPalette::Highlight, disabled ? dim : navy);
        p.setColor(group, QPalette::HighlightedText, white);
        p.setColor(group, QPalette::Link, QColor(0, 0, 238));
        p.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
        p.setColor(group, QPalette::NoRole, face);
    }
    return p;
}

QColor rgb(Colour c) {
    switch (c) {
        case Colour::Purple:
            return {128, 0, 128};
        case Colour::Maroon:
            return {128, 0, 0};
        case Colour::Red:
            return {255, 0, 0};
        case Colour::Navy:
            return {0, 0, 128};
        case Colour::Yellow:
            return {255, 255, 0};
        case Colour::Aqua:
            return {0, 255, 255};
        case Colour::Window:
            return {255, 255, 255};
        case Colour::Default:
            break;
    }
    return {};
}

// Anchors beyond the left and top edges, which every control keeps.
enum Anchor : unsigned { kRight = 1, kBottom = 2 };

struct Rect {
    int left, top, width, height;
};

// Puts a control just built into the window's member for it, of the member's type.
using Placer = void (*)(TForm1& form, QWidget* control);

// One control as the window is designed. Positions are in the window's client area, or in the
// panel named as parent. A control that the window's code reaches names its member, which also
// gives its object name (CONTROL below).
struct Control {
    const char* name;
    Placer place = nullptr;
    Kind kind;
    Rect at;
    const char* text = nullptr;  // caption, edit text, memo line, radio group caption
    int fontPx = 0;              // character height; 0: the window's 11 px
    bool bold = false;
    Colour colour = Colour::Default;
    Colour background = Colour::Default;
    bool centred = false;
    const char* parent = nullptr;
    const char* items[3] = {};
    int state = 0;  // check box: 1 checked; radio group: the item index
    int itemHeight = 0;
    unsigned anchors = 0;
    const char* hint = nullptr;
    bool hidden = false;
};

constexpr const char* kExclusions2 = "xls,xlsx,doc,docx";

template <auto member>
void placeInto(TForm1& form, QWidget* control) {
    using Pointer = std::remove_reference_t<decltype(form.*member)>;
    auto* typed = qobject_cast<Pointer>(control);
    if (typed == nullptr)
        qFatal("%s is not of its member's type", qPrintable(control->objectName()));
    form.*member = typed;
}

}  // namespace

// The table sits in a friend of the window, which may name the members the controls go into.
struct DesignTable {
    static const Control controls[];
};

#define CONTROL(member) .name = #member, .place = &placeInto<&TForm1::member>

// Table order is creation order: it sets the stacking and, DirectoryListBox1 apart, the tab order.
const Control DesignTable::controls[] = {
    // The navigator.
    {.name = "Label11",
     .kind = Kind::Label,
     .at = {36, 48, 83, 13},
     .text = "répertoire courant",
     .centred = true},
    {.name = "Panel1",
     .kind = Kind::Panel,
     .at = {5, 68, 476, 26},
     .text = " ",
     .background = Colour::Window},
    {CONTROL(Label1), .kind = Kind::Label, .at = {9, 7, 32, 13}, .text = "Label1", .centred = true,
     .parent = "Panel1"},
    {.name = "Label17",
     .kind = Kind::Label,
     .at = {8, 133, 12, 24},
     .text = "1",
     .fontPx = 19,
     .bold = true,
     .colour = Colour::Purple},
    {CONTROL(DriveComboBox1), .kind = Kind::DriveList, .at = {30, 115, 163, 26}, .fontPx = 16,
     .bold = true, .colour = Colour::Maroon},
    {CONTROL(Button4), .kind = Kind::PushButton, .at = {30, 155, 160, 25}, .text = "Bureau"},
    {CONTROL(DirectoryListBox1), .kind = Kind::DirectoryList, .at = {4, 192, 221, 548},
     .itemHeight = 16, .anchors = kBottom,
     .hint = " double clic ou flèche droite : ouvre le répertoire sélectionné "},
    {.name = "Label18",
     .kind = Kind::Label,
     .at = {202, 125, 22, 24},
     .text = "(2)",
     .fontPx = 19,
     .colour = Colour::Purple},
    {CONTROL(FilterComboBox1), .kind = Kind::FilterList, .at = {232, 113, 246, 21},
     .text = "Tous|*.*", .colour = Colour::Maroon},
    {.name = "Label4",
     .kind = Kind::Label,
     .at = {486, 117, 98, 13},
     .text = "<=== Filtres existants"},
    {CONTROL(FileEdit), .kind = Kind::Edit, .at = {232, 141, 202, 21}, .text = "*.*",
     .colour = Colour::Maroon},
    {CONTROL(Button1), .kind = Kind::PushButton, .at = {444, 142, 63, 20}, .text = "Valider"},
    {.name = "Label3",
     .kind = Kind::Label,
     .at = {516, 144, 111, 13},
     .text = "<=== Filtre personnalisé"},
    {CONTROL(Label7), .kind = Kind::Label, .at = {290, 164, 37, 13}, .text = "masque"},
    {CONTROL(Label2), .kind = Kind::Label, .at = {298, 196, 85, 13}, .text = "nb fic dans rép crt"},
    {CONTROL(FileListBox1), .kind = Kind::FileList, .at = {232, 216, 246, 526}, .itemHeight = 13,
     .anchors = kBottom},

    // The scan options.
    {.name = "Label15",
     .kind = Kind::Label,
     .at = {550, 192, 343, 13},
     .text = "fichier(s) accepté(s)  (séparés par une virgule)  [intéressant pour les DVD]"},
    {.name = "Label19",
     .kind = Kind::Label,
     .at = {484, 211, 22, 24},
     .text = "(3)",
     .fontPx = 19,
     .colour = Colour::Purple},
    {CONTROL(CheckBox2_fichier_autorise), .kind = Kind::CheckBox, .at = {517, 216, 25, 17},
     .text = "", .fontPx = 16, .state = 1},
    {CONTROL(Edit3), .kind = Kind::Edit, .at = {545, 212, 437, 21}, .text = "fichiers cibles"},
    {.name = "Label14",
     .kind = Kind::Label,
     .at = {550, 243, 286, 13},
     .text = "extensions \"NON vidéo\" exclues et séparées par une virgule"},
    {.name = "Label20",
     .kind = Kind::Label,
     .at = {484, 262, 22, 24},
     .text = "(4)",
     .fontPx = 19,
     .colour = Colour::Purple},
    {CONTROL(CheckBox_extension_exclue), .kind = Kind::CheckBox, .at = {517, 266, 22, 17},
     .text = "", .fontPx = 16, .state = 1},
    {CONTROL(Edit2), .kind = Kind::Edit, .at = {546, 264, 437, 21}, .text = "exclus"},
    {CONTROL(RadioGroup1), .kind = Kind::RadioGroup, .at = {544, 288, 441, 65},
     .text = "récupérer liste pour (4) ", .items = {kBuiltInExcludedExtensions, kExclusions2},
     .state = -1},
    {.name = "Label21",
     .kind = Kind::Label,
     .at = {484, 374, 22, 24},
     .text = "(5)",
     .fontPx = 19,
     .colour = Colour::Purple},
    {CONTROL(RadioGroup_que_fic_ou_non), .kind = Kind::RadioGroup, .at = {513, 354, 175, 66},
     .text = "",
     .items = {"que des  fichiers (32)", "fichiers et répertoires (32, 16)",
               "que des répertoires (16)"},
     .state = 0},
    {.name = "Label22",
     .kind = Kind::Label,
     .at = {484, 446, 22, 24},
     .text = "(6)",
     .fontPx = 19,
     .colour = Colour::Purple},
    {CONTROL(RadioGroup_sous_rep_recursif), .kind = Kind::RadioGroup, .at = {513, 428, 94, 56},
     .text = "Sous-répertoires", .items = {"aucun", "tous"}, .state = 1},
    {.name = "Label26",
     .kind = Kind::Label,
     .at = {484, 494, 22, 24},
     .text = "(7)",
     .fontPx = 19,
     .colour = Colour::Purple},
    {CONTROL(CheckBox_taille_limite_inf), .kind = Kind::CheckBox, .at = {524, 499, 182, 17},
     .text = "Limiter selon la limite inférieure de ", .fontPx = 11, .state = 1},
    {CONTROL(Edit1), .kind = Kind::Edit, .at = {706, 497, 45, 21}, .text = "10", .fontPx = 11},
    {.name = "Label10", .kind = Kind::Label, .at = {755, 500, 15, 13}, .text = "Mo", .fontPx = 11},

    // The commands.
    {.name = "Label16",
     .kind = Kind::Label,
     .at = {641, 527, 47, 16},
     .text = "Traiter",
     .fontPx = 13,
     .bold = true,
     .colour = Colour::Purple},
    {.name = "Label27",
     .kind = Kind::Label,
     .at = {588, 548, 12, 24},
     .text = "8",
     .fontPx = 19,
     .bold = true,
     .colour = Colour::Purple},
    {CONTROL(SpeedButton1), .kind = Kind::FlatButton, .at = {617, 543, 92, 40}, .text = "",
     .fontPx = 16, .hint = " traitement et copie automatique vers presse-papier (F5) "},
    {CONTROL(SpeedButton_initialisation), .kind = Kind::FlatButton, .at = {620, 607, 128, 25},
     .text = "Réinitialiser => ", .fontPx = 13, .hint = " efface tous les résultats "},
    {CONTROL(Button6), .kind = Kind::PushButton, .at = {620, 645, 92, 25}, .text = "STOP",
     .hint = " arrêt en cours de traitement  "},
    {CONTROL(Button5), .kind = Kind::PushButton, .at = {620, 682, 92, 25}, .text = "Aide"},
    {CONTROL(SpeedButton2), .kind = Kind::FlatButton, .at = {620, 720, 92, 25}, .text = "Quitter"},
    {CONTROL(SpeedButton4), .kind = Kind::FlatButton, .at = {1503, 13, 90, 25}, .text = "Quitter"},

    // The results and the example.
    {.name = "Label23",
     .kind = Kind::Label,
     .at = {244, 17, 142, 20},
     .text = "exemple de sortie",
     .fontPx = 16,
     .bold = true,
     .colour = Colour::Purple},
    {CONTROL(Label24), .kind = Kind::Label, .at = {425, 8, 166, 20}, .text = "explications exemple",
     .fontPx = 16, .bold = true, .colour = Colour::Purple},
    {CONTROL(Label25), .kind = Kind::Label, .at = {424, 29, 166, 20},
     .text = "explications exemple", .fontPx = 16, .bold = true, .colour = Colour::Purple},
    {.name = "Label5", .kind = Kind::Label, .at = {688, 58, 85, 13}, .text = "Répertoires traités"},
    {CONTROL(ListBox1), .kind = Kind::List, .at = {655, 78, 354, 104}, .itemHeight = 13},
    {.name = "Label12",
     .kind = Kind::Label,
     .at = {1100, 136, 83, 13},
     .text = "répertoire courant",
     .centred = true},
    {.name = "Panel2",
     .kind = Kind::Panel,
     .at = {1078, 154, 489, 26},
     .text = " ",
     .background = Colour::Window},
    {CONTROL(Label9), .kind = Kind::Label, .at = {8, 7, 83, 13}, .text = "répertoire courant",
     .centred = true, .parent = "Panel2"},
    {CONTROL(Label28), .kind = Kind::Label, .at = {1020, 185, 84, 20}, .text = "nb fichiers",
     .fontPx = 16, .bold = true},
    {CONTROL(Label13), .kind = Kind::Label, .at = {1280, 184, 13, 20}, .text = "N", .fontPx = 16,
     .bold = true},
    {CONTROL(Memo1), .kind = Kind::ListMemo, .at = {992, 208, 599, 174}, .text = "Memo1",
     .anchors = kRight},
    {CONTROL(SpeedButton3), .kind = Kind::FlatButton, .at = {1045, 390, 444, 25},
     .text = "Recopier dans le Presse papier avec tabulations et Liens HyperTextes", .fontPx = 13,
     .colour = Colour::Red, .hint = " réalisé automatiquement à l'issu du traitement "},
    {CONTROL(Memo2), .kind = Kind::ListMemo, .at = {992, 422, 597, 318},
     .text = "Liste triée et numérotée copiée dans le presse-papier", .anchors = kRight | kBottom,
     .hint = " Contenu copié automatiquement dans le presse-papier "},
    {CONTROL(Panel3), .kind = Kind::Panel, .at = {1250, 454, 185, 41},
     .text = "Finalisation en cours ...", .fontPx = 11, .colour = Colour::Yellow,
     .background = Colour::Navy, .hidden = true},
    {CONTROL(Memo3), .kind = Kind::Memo, .at = {1060, 510, 477, 179}, .background = Colour::Aqua,
     .hidden = true},
};

#undef CONTROL

namespace {

// The help text of Memo3, line for line.
const char* const kHelpLines[] = {
    "  Permet d'extraire toutes les vidéos présentent sur un disque dur",
    "  et d'en faire une liste pour tableurs avec lien hypertexte",
    "",
    " - les lignes où la taille est nulle, donc inexistante permettent",
    "   de lancer dans le répertoire ciblé, le DVD rippé ou le fichier du",
    "   même nom",
    "",
    " - Adapter dans Excel la lettre du lecteur ciblé (elle dépend du contexte)",
    "",
    " - Pour traiter plusieurs répertoires, sélectionner les successivement",
    "   puis traiter sans réinitialiser, à la fin le presse-papier contiendra",
    "   l'ensemble trié.",
    "",
    "  - listes d'extensions exclues :",
    "    BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,ods,zip",
    "",
    "  - fichier accepté pour les copies de DVD",
    "    VTS_01_1.VOB",
    " ",
    "         cliquer ici ou sur le bouton [Aide] pour fermer",
    "",
    " ",
};

// Gives every item of a list the design height.
class ItemHeightDelegate : public QStyledItemDelegate {
  public:
    ItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), h_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), h_};
    }

  private:
    int h_;
};

// The pictures at scales 1 to 3, each file named with its size, so that a screen of any scale
// factor, or a window moved between two, draws one made for it rather than one scaled up.
QIcon arrowIcon() {
    QIcon arrow;
    for (int scale : {1, 2, 3}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        const QSize size(16 * scale, 16 * scale);
        arrow.addFile(QStringLiteral(":/vantor/arrow%1.png").arg(suffix), size, QIcon::Normal);
        arrow.addFile(QStringLiteral(":/vantor/arrow_disabled%1.png").arg(suffix), size,
                      QIcon::Disabled);
    }
    return arrow;
}

QWidget* createWidget(Kind kind, QWidget* parent) {
    switch (kind) {
        case Kind::Label:
            return new QLabel(parent);
        case Kind::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            auto* caption = new QLabel(panel);
            caption->setObjectName(QStringLiteral("caption"));
            caption->setAlignment(Qt::AlignCenter);
            return panel;
        }
        case Kind::DriveList:
            return new DriveComboBox(parent);
        case Kind::DirectoryList:
            return new DirectoryListBox(parent);
        case Kind::FileList:
            return new FileListBox(parent);
        case Kind::FilterList:
            return new FilterComboBox(parent);
        case Kind::Edit:
            return new QLineEdit(parent);
        case Kind::PushButton: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            return button;
        }
        case Kind::FlatButton: {
            auto* button = new QToolButton(parent);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);  // flat buttons never take the focus
            return button;
        }
        case Kind::CheckBox:
            return new QCheckBox(parent);
        case Kind::RadioGroup:
            return new RadioGroup(parent);
        case Kind::List:
            return new QListWidget(parent);
        case Kind::Memo:
        case Kind::ListMemo: {
            auto* memo = kind == Kind::Memo ? new QPlainTextEdit(parent) : new LineMemo(parent);
            memo->setLineWrapMode(QPlainTextEdit::NoWrap);
            return memo;
        }
    }
    return nullptr;
}

void setColours(QWidget* w, Colour text, Colour background) {
    QPalette p = w->palette();
    if (text != Colour::Default) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            p.setColor(role, rgb(text));
        }
    }
    if (background != Colour::Default) {
        p.setColor(QPalette::Window, rgb(background));
        p.setColor(QPalette::Base, rgb(background));
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

void setText(QWidget* w, Kind kind, const Control& c) {
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    switch (kind) {
        case Kind::Label: {
            auto* label = static_cast<QLabel*>(w);
            label->setText(text);
            if (c.centred)
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            break;
        }
        case Kind::Panel:
            w->findChild<QLabel*>(QStringLiteral("caption"))->setText(text);
            break;
        case Kind::Edit:
            static_cast<QLineEdit*>(w)->setText(text);
            break;
        case Kind::PushButton:
            static_cast<QPushButton*>(w)->setText(text);
            break;
        case Kind::FlatButton:
            static_cast<QToolButton*>(w)->setText(text);
            break;
        case Kind::CheckBox:
            static_cast<QCheckBox*>(w)->setText(text);
            static_cast<QCheckBox*>(w)->setChecked(c.state != 0);
            break;
        case Kind::RadioGroup: {
            auto* group = static_cast<RadioGroup*>(w);
            group->setTitle(text);
            QStringList items;
            for (const char* item : c.items) {
                if (item)
                    items.append(QString::fromUtf8(item));
            }
            group->setItems(items);
            group->setItemIndex(c.state);
            break;
        }
        case Kind::FilterList:
            static_cast<FilterComboBox*>(w)->setFilter(text);
            break;
        case Kind::Memo:
        case Kind::ListMemo:
            if (c.text)
                static_cast<QPlainTextEdit*>(w)->setPlainText(text);
            break;
        case Kind::DriveList:
        case Kind::DirectoryList:
        case Kind::FileList:
        case Kind::List:
            break;
    }
}

}  // namespace

QFont windowFont(int pixelSize, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Set at every size, so that a control's own font does not take the window's stretch.
    f.setStretch(pixelSize == 11 ? 95 : QFont::Unstretched);
    return f;
}

QFont courierFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                   QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(11);
    // Kerning and ligatures mean nothing at a fixed pitch, and shaping was most of the cost of
    // laying out Memo1's long lines; scripts that need shaping still get it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

void TForm1::createControls() {
    registerResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("  V a n t o r "));
    prepareFirstFrame(*this);
    setFont(windowFont());
    setPalette(designPalette());
    setFocusPolicy(Qt::NoFocus);
    // The client area that the design's 1623 x 789 frame holds.
    move(268, 180);
    resize(kClientSize);

    // The controls' area keeps at least the design size and scrolls within a smaller window.
    // Neither the container nor its parts take the focus: with no control holding it, the window
    // itself does, as when the controls lay on it.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidgetResizable(true);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setMinimumSize(kClientSize);
    client_->resize(kClientSize);
    scroll_->setWidget(client_);
    scroll_->setGeometry(rect());
    client_->installEventFilter(this);  // its resizes move the anchored edges

    // A line edit lays its text out once with the application's font before it takes its own: a
    // font that the window never shows would be matched and loaded for that alone.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(windowFont());
    std::vector<QWidget*> focusChain;
    std::map<std::string_view, QWidget*> panels;
    for (const Control& c : DesignTable::controls) {
        QWidget* parent = c.parent ? panels.at(c.parent) : client_;
        QWidget* w = createWidget(c.kind, parent);
        w->setObjectName(QString::fromLatin1(c.name));
        if (c.kind == Kind::Panel)
            panels[c.name] = w;
        if (c.place)
            c.place(*this, w);
        w->setGeometry(c.at.left, c.at.top, c.at.width, c.at.height);
        if (c.fontPx || c.bold)
            w->setFont(windowFont(c.fontPx ? c.fontPx : 11, c.bold));
        setColours(w, c.colour, c.background);
        setText(w, c.kind, c);
        if (c.hint)
            w->setToolTip(QString::fromUtf8(c.hint));
        if (c.itemHeight && c.kind == Kind::DirectoryList) {
            // Its own delegate draws the chain as a tree; it also keeps to whole items.
            static_cast<DirectoryListBox*>(w)->setItemHeight(c.itemHeight);
        } else if (c.itemHeight) {
            auto* list = static_cast<QListView*>(w);
            list->setItemDelegate(new ItemHeightDelegate(c.itemHeight, list));
        }
        if (c.anchors) {
            anchored_.push_back(
                {w, w->geometry(), (c.anchors & kRight) != 0, (c.anchors & kBottom) != 0});
        }
        if (c.hidden)
            w->hide();
        if (c.kind == Kind::RadioGroup) {
            for (int i = 0; auto* b = static_cast<RadioGroup*>(w)->button(i); ++i) {
                focusChain.push_back(b);
            }
        } else if (w->focusPolicy() != Qt::NoFocus) {
            focusChain.push_back(w);
        }
    }

    QApplication::setFont(applicationFont);

    // Labels size themselves to their text, from their left edge.
    for (QLabel* label : client_->findChildren<QLabel*>()) {
        if (label->objectName() != QLatin1String("caption"))
            label->adjustSize();
    }
    for (QFrame* panel : client_->findChildren<QFrame*>()) {
        if (auto* caption =
                panel->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly)) {
            caption->setGeometry(panel->contentsRect());
            caption->lower();
        }
    }

    SpeedButton1->setIcon(arrowIcon());
    SpeedButton1->setIconSize({16, 16});

    // The folder pictures keep the design's 16 pixels whatever sizes the style offers.
    DirectoryListBox1->setIconSize({16, 16});

    Memo1->setFont(courierFont());
    for (QPlainTextEdit* memo : {Memo1, Memo2}) {
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setTabChangesFocus(true);
    }
    makeRooms();
    QStringList help;
    for (const char* line : kHelpLines)
        help.append(QString::fromUtf8(line));
    Memo3->setPlainText(help.join(u'\n'));
    Memo3->setTabChangesFocus(false);  // Tab types a tab into the help memo
    Memo3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // it has no scroll bars
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Panel3->raise();  // above Memo2 and Memo3 once shown

    // The links of the navigator that exist in the design.
    DriveComboBox1->setDirectoryList(DirectoryListBox1);
    DirectoryListBox1->setDriveComboBox(DriveComboBox1);
    FilterComboBox1->setFileList(FileListBox1);
    FileListBox1->setEditLink(FileEdit);

    // DirectoryListBox1 is first in the tab order, then the table's order.
    QWidget* previous = DirectoryListBox1;
    for (QWidget* w : focusChain) {
        if (w == DirectoryListBox1)
            continue;
        setTabOrder(previous, w);
        previous = w;
    }

    applyDesignStyle(this);
    showFocusRing(this);
}

void TForm1::bindEvents() {
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    on(Button4, &QPushButton::clicked, [this] { Button4Click(); });
    on(Button5, &QPushButton::clicked, [this] { Button5Click(); });
    on(Button6, &QPushButton::clicked, [this] { Button6Click(); });
    on(SpeedButton1, &QToolButton::clicked, [this] { SpeedButton1Click(); });
    on(SpeedButton_initialisation, &QToolButton::clicked,
       [this] { SpeedButton_initialisationClick(); });
    on(SpeedButton2, &QToolButton::clicked, [this] { SpeedButton2Click(); });
    on(SpeedButton4, &QToolButton::clicked, [this] { SpeedButton2Click(); });
    on(SpeedButton3, &QToolButton::clicked, [this] { Copierdanslepressepaier1Click(); });
    // "Traiter" from the keyboard, wherever the focus is in the window; the flat button itself
    // still never takes the focus.
    auto* traiter = new QShortcut(QKeySequence(Qt::Key_F5), this);
    traiter->setAutoRepeat(false);  // a held key is one press, as a held click is one click
    connect(traiter, &QShortcut::activated, SpeedButton1, &QToolButton::click);

    // The option controls keep the scan options current; the five choices then run the reset
    // command. Both happen only when the value changes, whether the user or the code changes it.
    for (QCheckBox* box :
         {CheckBox2_fichier_autorise, CheckBox_extension_exclue, CheckBox_taille_limite_inf}) {
        on(box, &QCheckBox::toggled, [this] {
            takeOptions();
            SpeedButton_initialisationClick();
        });
    }
    for (RadioGroup* group : {RadioGroup_que_fic_ou_non, RadioGroup_sous_rep_recursif}) {
        on(group, &RadioGroup::indexChanged, [this] { takeOptions(); });
        on(group, &RadioGroup::itemClicked, [this] { SpeedButton_initialisationClick(); });
    }
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        on(edit, &QLineEdit::textChanged, [this] { takeOptions(); });
    on(RadioGroup1, &RadioGroup::itemClicked, [this] { RadioGroup1Click(); });

    on(DirectoryListBox1, &DirectoryListBox::changed, [this] { DirectoryListBox1Change(); });
    on(DirectoryListBox1, &DirectoryListBox::keyDown,
       [this](int key, Qt::KeyboardModifiers modifiers) {
           DirectoryListBox1KeyDown(key, modifiers);
       });
    on(DirectoryListBox1, &DirectoryListBox::mouseMoved, [this] { DirectoryListBox1MouseMove(); });
    on(FilterComboBox1, &FilterComboBox::changed, [this] { FilterComboBox1Change(); });
    FileEdit->installEventFilter(this);           // FileEditKeyUp
    Memo3->viewport()->installEventFilter(this);  // Memo3Click
}

void TForm1::takeOptions() {
    options_.acceptedNamesOn = CheckBox2_fichier_autorise->isChecked();
    options_.excludedExtensionsOn = CheckBox_extension_exclue->isChecked();
    options_.sizeLimitOn = CheckBox_taille_limite_inf->isChecked();
    options_.kind = entryKindOf(RadioGroup_que_fic_ou_non->itemIndex());
    options_.subdirs = subdirsOf(RadioGroup_sous_rep_recursif->itemIndex());
    options_.setAcceptedNames(Edit3->text().toStdString());
    options_.setExcludedExtensions(Edit2->text().toStdString());
    options_.setLimitText(Edit1->text().toStdString());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroll_->setGeometry(rect());
}

// An anchored right or bottom edge keeps its distance to the same edge of the client area, which
// grows with the window beyond the design size and never shrinks below it.
void TForm1::placeAnchored() {
    const int dw = client_->width() - kClientSize.width();
    const int dh = client_->height() - kClientSize.height();
    for (const Anchored& a : anchored_) {
        QRect r = a.design;
        if (a.right)
            r.setWidth(std::max(0, r.width() + dw));
        if (a.bottom)
            r.setHeight(std::max(0, r.height() + dh));
        a.control->setGeometry(r);
    }
}

}  // namespace vantor::ui
