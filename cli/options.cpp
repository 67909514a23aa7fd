/*
 * Turns the command line into a Request, or into a French error text, and writes the texts of
 * --help and --version. One table of options drives both sides: parse() looks each option up in it
 * and calls its setter, which writes into the Request, while usage() prints the same entries in
 * the same order. A setter that returns false refuses the value, and parse() then builds the
 * message from the entry's `expected` text. Directories are only collected here; whether they
 * exist is left to the caller.
 */
#include "cli/options.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/sheet.h"

namespace vantor::cli {

namespace {

// A setter that takes one of a few words, each standing for a number.
template <typename Value>
std::function<bool(Request&, const std::string&)> choice(
    std::initializer_list<std::pair<const char*, Value>> words, Value ScanOptions::*field) {
    // The words are copied because the array behind an initializer_list dies with the call, while
    // the setter lives on in the option table.
    std::vector<std::pair<std::string, Value>> table(words.begin(), words.end());
    // Both captures are by value for the same reason: a reference to `table` or `field` would
    // dangle once choice() has returned.
    return [table, field](Request& r, const std::string& v) {
        for (const auto& [word, index] : table) {
            if (v == word) {
                r.scan.*field = index;
                return true;
            }
        }
        // The match is exact, case included. An unknown word leaves the field as it was.
        return false;
    };
}

// A comma-separated list broken after its commas so that no line exceeds `width` bytes.
std::string wrapList(const std::string& list, std::size_t width) {
    // `line` is the line being filled and `out` holds the finished ones. With a width of 6,
    // "ab,cd,ef" is cut into "ab,", "cd," and "ef"; the first two fill the line to 6 bytes, the
    // third would make 8, and the result is "ab,cd,\nef".
    std::string out, line;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(',', start);
        // The comma stays with the piece before it, so a broken line ends in a comma and the
        // pieces joined together give the list back unchanged. The last piece has no comma and
        // runs to the end.
        const std::size_t end = comma == std::string::npos ? list.size() : comma + 1;
        const std::string piece = list.substr(start, end - start);
        // A piece longer than `width` is not cut: it gets a line to itself and exceeds the limit.
        // The test for an empty line keeps such a piece from putting a blank line before it.
        if (!line.empty() && line.size() + piece.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += piece;
        start = end;
    }
    // The last line goes out without a line break, since usage() ends each option's help with its
    // own.
    return out + line;
}

// The order here is the order of --help. An entry without `value` is a flag, and its setter must
// return true: on a refusal parse() reads the value, which a flag does not have. An entry whose
// setter can return false gives `expected` for the error message. The designated initializers have
// to follow the order in which Option declares its fields.
std::vector<Option> makeTable() {
    // The opening "(défaut : " and the closing parenthesis are wrapped along with the list, so
    // they count toward the 55 bytes. usage() adds the indent of the help column to the lines that
    // follow.
    const std::string defaultExtensions =
        wrapList(std::string("(défaut : ") + kBuiltInExcludedExtensions + ")", 55);
    return {
        {.name = "--masques",
         .value = "TEXTE",
         .help = "masques séparés par « ; » (défaut : *.*)",
         .set = [](Request& r, const std::string& v) { return r.masks = v, true; }},
        {.name = "--fichiers-acceptes",
         .value = "TEXTE",
         .help = std::string("noms toujours acceptés, séparés par « , »\n(défaut : ") +
                 kBuiltInAcceptedNames + ")",
         .set =
             [](Request& r, const std::string& v) {
                 // Switched on again as well as filled, so that the last option given wins: after
                 // --sans-fichiers-acceptes, this one brings the accepted names back.
                 r.scan.acceptedNamesOn = true;
                 r.scan.setAcceptedNames(v);
                 return true;
             }},
        {.name = "--sans-fichiers-acceptes",
         .help = "n'accepter aucun nom d'office",
         .set = [](Request& r,
                   const std::string&) { return r.scan.acceptedNamesOn = false, true; }},
        {.name = "--extensions-exclues",
         .value = "TEXTE",
         .help = "extensions exclues sans leur point, séparées par « , »\n" + defaultExtensions,
         .set =
             [](Request& r, const std::string& v) {
                 // Same rule as for the accepted names: giving a list cancels an earlier
                 // --sans-extensions-exclues.
                 r.scan.excludedExtensionsOn = true;
                 r.scan.setExcludedExtensions(v);
                 return true;
             }},
        {.name = "--sans-extensions-exclues",
         .help = "n'exclure aucune extension",
         .set = [](Request& r,
                   const std::string&) { return r.scan.excludedExtensionsOn = false, true; }},
        {.name = "--taille-min",
         .value = "MO",
         .help = std::string("laisser de côté les entrées de MO Mo ou moins,\n"
                             "1 Mo valant 1000 Ko (défaut : ") +
                 kBuiltInLimitText + ")",
         .expected = "un nombre entier",
         .set =
             [](Request& r, const std::string& v) {
                 // The text is stored first and judged afterwards by limitKo(), which yields
                 // nothing for a text it cannot use. A refused text does no harm in the Request,
                 // since parse() then drops the whole of it.
                 r.scan.sizeLimitOn = true;
                 r.scan.setLimitText(v);
                 return r.scan.limitKo().has_value();
             }},
        {.name = "--sans-taille-min",
         .help = "ne pas limiter selon la taille",
         .set = [](Request& r, const std::string&) { return r.scan.sizeLimitOn = false, true; }},
        {.name = "--type",
         .value = "fichiers|tous|repertoires",
         .help = "que des fichiers (défaut), fichiers et répertoires,\nou que des répertoires",
         .expected = "fichiers, tous ou repertoires",
         .set = choice<EntryKind>({{"fichiers", EntryKind::Files},
                                   {"tous", EntryKind::FilesAndDirectories},
                                   {"repertoires", EntryKind::Directories},
                                   {"répertoires", EntryKind::Directories}},
                                  &ScanOptions::kind)},
        {.name = "--sous-repertoires",
         .value = "tous|aucun",
         .help = "parcourir les sous-répertoires (défaut : tous)",
         .expected = "tous ou aucun",
         .set = choice<Subdirs>({{"tous", Subdirs::All}, {"aucun", Subdirs::None}},
                                &ScanOptions::subdirs)},
        {.name = "--max-lignes",
         .value = "N",
         .help = "nombre de lignes au plus (défaut : " + std::to_string(kMaxLines) +
                 ") ; la limite\n"
                 "protège la mémoire, où toute la liste est gardée pour\n"
                 "être triée : environ deux fois la taille de la liste écrite",
         .expected = "un nombre entier supérieur à 0",
         .set =
             [](Request& r, const std::string& v) {
                 // from_chars takes no leading blank, no plus sign and no regard to the locale. It
                 // stops at the first character that is not a digit, hence the comparison with
                 // `end`: "12x" stops at the x and is refused. "3000000000" does not fit in 32
                 // bits and sets an error, an empty text does too, and "-5" is read well but fails
                 // the test on its sign.
                 const char* end = v.data() + v.size();
                 std::int32_t n = 0;
                 auto [ptr, ec] = std::from_chars(v.data(), end, n);
                 if (ec != std::errc() || ptr != end || n <= 0)
                     return false;
                 r.config.maxLines = n;
                 return true;
             }},
        {.name = "--cellules-simples",
         .help = "cellules en texte simple, sans formule =\"...\", pour\n"
                 "les scripts qui lisent la liste eux-mêmes ; collées dans\n"
                 "un tableur, ces cellules sont converties (nombres, dates)\n"
                 "et peuvent exécuter des formules ; la colonne du lien\n"
                 "ne change pas",
         .set = [](Request& r, const std::string&) { return r.config.plainCells = true, true; }},
        {.name = "--tableur",
         .value = "excel|libreoffice|anglais",
         .help = "le tableur de la formule du lien : LIEN_HYPERTEXTE,\n"
                 "LIEN.HYPERTEXTE ou HYPERLINK (défaut : excel sous\n"
                 "Windows, libreoffice ailleurs)",
         .expected = "excel, libreoffice ou anglais",
         .set =
             [](Request& r, const std::string& v) {
                 // Written out in place of choice(), which can only set a member of ScanOptions:
                 // the spreadsheet belongs to the engine's configuration.
                 for (const auto& [word, spreadsheet] :
                      {std::pair{"excel", Spreadsheet::FrenchExcel},
                       std::pair{"libreoffice", Spreadsheet::FrenchLibreOffice},
                       std::pair{"anglais", Spreadsheet::English}}) {
                     if (v == word) {
                         r.config.spreadsheet = spreadsheet;
                         return true;
                     }
                 }
                 return false;
             }},
        {.name = "--utf8",
         .help = "écrire la liste en UTF-8 dans un fichier ou un tube ;\n"
                 "sous Windows, sans cette option, la page de code ANSI\n"
                 "du système, où un caractère qu'elle n'a pas devient « ? »",
         .set = [](Request& r, const std::string&) { return r.utf8 = true, true; }},
        {.name = "--help",
         .alias = "-h",
         .help = "afficher cette aide",
         .set = [](Request& r, const std::string&) { return r.help = true, true; }},
        {.name = "--version",
         .help = "afficher la version",
         .set = [](Request& r, const std::string&) { return r.version = true, true; }},
    };
}

// What a script reading the list needs: its columns, its order, its units, and what the locale
// changes.
const char* listDescription() {
    // Written by hand, not drawn from the engine: a change to the columns, the units or the sort
    // order has to be carried over here. It opens with a blank line to stand apart from the last
    // option.
    return "\n"
           "La liste : une ligne par entrée, huit colonnes séparées par des tabulations,\n"
           "comme les colonnes A à H du tableur où elle est collée :\n"
           "  A  le numéro de la ligne, de 1 à N dans l'ordre de la liste\n"
           "  B  la lettre du lecteur (sous Windows ; ailleurs « / », la racine)\n"
           "  C  le chemin du dossier de l'entrée après B, jusqu'au dernier séparateur\n"
           "  D  le dernier dossier du chemin (vide à la racine)\n"
           "  E  le nom de l'entrée sans son extension\n"
           "  F  l'extension, point compris (vide s'il n'y en a pas)\n"
           "  G  la taille : « 12 Ko » en milliers d'octets sous 1000 Kio, « 865 Mo » en\n"
           "     milliers de Kio, « 1,2 Go » en millions de Kio (1 Kio = 1024 octets)\n"
           "  H  la formule du lien hypertexte, qui rebâtit le chemin à partir de B à F\n"
           "Sauf avec --cellules-simples, les cellules B à G sont des formules de texte\n"
           "constant, =\"...\". Un répertoire listé (--type) a une taille de « 0 Ko ».\n"
           "\n"
           "Ordre : les lignes sont triées par niveau (1 pour les entrées du RÉPERTOIRE,\n"
           "2 pour celles de ses sous-dossiers, et ainsi de suite), puis dans l'ordre où\n"
           "le parcours les a trouvées, un masque après l'autre. Le niveau et ce rang sont\n"
           "comparés comme du texte : le niveau 10 se range parmi le niveau 1, et la ligne\n"
           "1000 d'un niveau entre ses lignes 100 et 101.\n"
           "\n"
           "Langue et région : le séparateur décimal des tailles en Go vient de\n"
           "LC_NUMERIC (« 1,2 Go » en français, « 1.2 Go » en anglais) ; l'ordre\n"
           "alphabétique du tri, de LC_ALL, LC_COLLATE ou LANG, le français quand elles ne\n"
           "nomment aucune langue (C, POSIX) ; les raisons données par le système, de\n"
           "LC_MESSAGES ; sous Windows, des réglages régionaux de l'utilisateur. Les\n"
           "formules suivent --tableur, non la langue.\n";
}

// Where the help column of --help starts.
constexpr std::size_t kHelpColumn = 31;

// Compares the whole name, so an abbreviated option is unknown. The caller strips any "=value"
// first. The alias is tested for null because comparing a string with a null pointer is undefined.
const Option* find(const std::string& name) {
    for (const Option& o : optionTable())
        if (name == o.name || (o.alias != nullptr && name == o.alias))
            return &o;
    return nullptr;
}

}  // namespace

// Built at the first call and then kept unchanged to the end of the program, so the pointers that
// find() returns stay valid.
const std::vector<Option>& optionTable() {
    static const std::vector<Option> table = makeTable();
    return table;
}

// The option list is generated from the table, but the paragraphs around it are fixed text and
// must be kept in step with cli/main.cpp.
std::string usage() {
    std::string text =
        "Usage : vantor-liste [options] RÉPERTOIRE...\n"
        "\n"
        "Liste les fichiers vidéo de chaque RÉPERTOIRE, dans l'ordre donné, comme le bouton\n"
        "« Traiter » de Vantor : les listes s'accumulent, et un répertoire déjà traité est\n"
        "refusé. La liste triée et numérotée, avec ses liens hypertextes, est écrite sur la\n"
        "sortie standard (fins de ligne CR LF) ; le résumé de chaque traitement sur la sortie\n"
        "d'erreur. Ctrl-C arrête le parcours comme le bouton STOP : les lignes déjà trouvées\n"
        "sont triées, numérotées et écrites, puis la sortie d'erreur dit ce qui n'a pas été\n"
        "parcouru. Aucun fichier de paramètres n'est lu ni écrit.\n"
        "\n"
        "Options :\n";
    for (const Option& o : optionTable()) {
        // "  --masques TEXTE" takes 17 bytes and gets 14 spaces to reach column 31. "  --type
        // fichiers|tous|repertoires" takes 34, so its help starts on the next line. The test below
        // leaves at least two spaces between the two columns. It counts bytes, which equal columns
        // only while names and placeholders stay ASCII.
        std::string head = std::string("  ") + o.name;
        if (o.value != nullptr)
            head += std::string(" ") + o.value;
        // The help starts on the option's line when there is room, on the next one otherwise.
        if (head.size() + 1 < kHelpColumn)
            head.append(kHelpColumn - head.size(), ' ');
        else
            head += "\n" + std::string(kHelpColumn, ' ');
        text += head;
        // Each line break inside a help text is followed by the indent, which lines up the
        // continuation lines. A help text must therefore not end with a line break, or a line of
        // blanks would follow it.
        for (const char c : o.help) {
            text += c;
            if (c == '\n')
                text.append(kHelpColumn, ' ');
        }
        text += "\n";
    }
    text += listDescription();
    // The exit states and their precedence repeat the order of the tests at the end of run() in
    // cli/main.cpp: interruption, failed write, unread directory, then capped list. Reordering
    // those tests makes this text wrong.
    text +=
        "\n"
        "Chaque dossier qui ne peut pas être lu est nommé sur la sortie d'erreur, avec la\n"
        "raison donnée par le système, et le parcours continue.\n"
        "\n"
        "Sans la bibliothèque ICU, la liste est triée dans l'ordre ASCII (blancs et\n"
        "ponctuation, puis chiffres, puis lettres sans égard à la casse, les autres\n"
        "caractères après) et la sortie d'erreur le dit, avec le paquet à installer.\n"
        "\n"
        "État de sortie : 0 si la liste est complète ; 1 si un dossier n'a pas pu être\n"
        "lu ou si la liste n'a pas pu être écrite (mémoire insuffisante comprise) ; 2\n"
        "pour une option, une valeur ou un répertoire incorrect, avant tout parcours ;\n"
        "3 si la liste a été coupée à --max-lignes lignes (" +
        std::to_string(kMaxLines) +
        " par défaut : un script\n"
        "qui la veut entière lève la limite). Après Ctrl-C, le programme se termine par\n"
        "le signal SIGINT (130 pour le shell). Ctrl-C l'emporte sur une erreur\n"
        "d'écriture, qui l'emporte sur un dossier non lu, qui l'emporte sur une liste\n"
        "coupée.\n";
    return text;
}

std::string versionText() {
    // The version is joined to its neighbours by the compiler, so VANTOR_VERSION must expand to a
    // string literal.
    return "vantor-liste " VANTOR_VERSION "\n";
}

// Stops at the first error and returns no request, so the caller never sees a half-filled one.
// Options and directories may be mixed in any order, and setters run from left to right, so a
// repeated option keeps its last value.
ParseResult parse(const std::vector<std::string>& args) {
    Request r;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and an empty argument count as directories, and so does everything after
        // "--", even a second "--", since this test comes first.
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            r.directories.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> value;
        // Only the long form is split, at the first equals sign: "--masques=a=b" gives the name
        // "--masques" and the value "a=b". "-h=x" stays whole and is reported as unknown.
        if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        const Option* o = find(name);
        if (o == nullptr)
            return {std::nullopt, "option inconnue : " + a};
        // An empty value is still a value: "--utf8=" is refused here, whereas "--masques=" passes
        // an empty text to its setter.
        if (o->value == nullptr && value)
            return {std::nullopt, "l'option " + name + " ne prend pas de valeur"};
        if (o->value != nullptr && !value) {
            if (i + 1 == args.size())
                return {std::nullopt, "l'option " + name + " attend une valeur"};
            // The next argument is taken whatever it looks like: in "--masques --utf8", the text
            // of the masks is "--utf8" and the UTF-8 option is not set. Advancing `i` keeps it
            // from being read a second time.
            value = args[++i];
        }
        // A flag's setter receives an empty text and ignores it. Reading `*value` in the message
        // relies on flags never refusing.
        if (!o->set(r, value.value_or(""))) {
            return {std::nullopt, "valeur incorrecte pour " + name + " : « " + *value + " » (" +
                                      o->expected + ")"};
        }
    }
    // Tested after the loop, so --help and --version need no directory wherever they stand, while
    // a wrong option beside them is still an error.
    if (!r.help && !r.version && r.directories.empty())
        return {std::nullopt, "aucun répertoire à traiter"};
    return {std::move(r), {}};
}

}  // namespace vantor::cli
