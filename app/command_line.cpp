/*
 * Sorts the window program's arguments in one pass from left to right, before QApplication is
 * made. Help and version are answered on standard output, Qt's options are gathered for
 * QApplication, and anything else is refused on standard error with status 2. The first argument
 * that calls for an answer or a refusal ends the pass, so an unknown option before --help is
 * refused. The tables settle both whether an option is known and whether it takes the next
 * argument with it.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace vantor::app {
namespace {

// Qt's own options, as QGuiApplication and QApplication read them, each with one dash or two:
// those whose value comes as the next argument, those that take it there or after "=", those
// that take it after "=" only, and those that take none.
constexpr const char* kQtWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry"};
constexpr const char* kQtWithEitherValue[] = {"style", "stylesheet"};
constexpr const char* kQtWithJoinedValue[] = {"qmljsdebugger", "dialogs", "fontengine"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The flush makes an error that buffering had hidden, such as a full disk, count as a failure;
// --help and --version then end with status 1.
bool writeOut(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

int refuse(const std::string& message) {
    const std::string text = "vantor : " + message + "\nEssayez « vantor --help ».\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 2;
}

}  // namespace

std::string usageText() {
    return "Usage : vantor [--help | --version] [options de Qt]\n"
           "\n"
           "Ouvre la fenêtre de Vantor, qui dresse la liste triée et numérotée des fichiers\n"
           "vidéo d'un répertoire, avec un lien hypertexte par ligne, et la copie dans le\n"
           "presse-papiers, prête à coller dans un tableur. Les paramètres sont gardés dans\n"
           "vantor.ini, à côté du programme, ou dans ~/.config/vantor/ pour le programme\n"
           "installé. vantor-liste fait le même travail en ligne de commande.\n"
           "\n"
           "Options :\n"
           "  -h, --help    afficher cette aide\n"
           "  --version     afficher la version\n"
           "\n"
           "Les options de Qt (-platform NOM, -style NOM, -stylesheet FICHIER, -display\n"
           "ÉCRAN, -geometry GÉOMÉTRIE, -reverse, ...) sont transmises à Qt.\n"
           "\n"
           "État de sortie : 0 quand la fenêtre se ferme ; 2 pour une option inconnue ou un\n"
           "argument en trop.\n";
}

// The vector receives argv's own pointers, so argv must outlive it. When a status is returned, the
// list may be partial and lacks its closing null.
std::optional<int> answerCommandLine(int argc, char** argv, std::vector<char*>& qtArguments) {
    qtArguments.clear();
    if (argc > 0)
        qtArguments.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return writeOut(usageText()) ? 0 : 1;
        if (arg == "--version")
            return writeOut("vantor " VANTOR_VERSION "\n") ? 0 : 1;
        if (arg.size() < 2 || arg[0] != '-')
            return refuse("argument en trop : " + std::string(arg));
        // "--style=fusion" gives "style=fusion", cut at index 5 to "style"; a bare "--" gives an
        // empty name, which no table holds, and is refused.
        std::string_view name = arg.substr(arg.rfind("--", 0) == 0 ? 2 : 1);
        const std::size_t eq = name.find('=');
        const bool valueGiven = eq != std::string_view::npos;
        name = name.substr(0, eq);
        bool known = false, takesValue = false;
        for (const char* o : kQtWithValue)
            if (name == o && !valueGiven)
                known = takesValue = true;
        for (const char* o : kQtWithEitherValue)
            if (name == o)
                known = takesValue = true;
        for (const char* o : kQtWithJoinedValue)
            if (name == o && valueGiven)
                known = true;
        for (const char* o : kQtFlags)
            if (name == o && !valueGiven)
                known = true;
        if (!known)
            return refuse("option inconnue : " + std::string(arg));
        qtArguments.push_back(argv[i]);
        // "-style fusion" passes on two arguments, "-style=fusion" one. The value is taken unread,
        // so in "-display --help" the second word is the display's value.
        if (takesValue && !valueGiven) {
            if (i + 1 == argc)
                return refuse("l'option " + std::string(arg) + " attend une valeur");
            qtArguments.push_back(argv[++i]);
        }
    }
    // The null is no argument: main takes one off the size for Qt's count.
    qtArguments.push_back(nullptr);
    return std::nullopt;
}

}  // namespace vantor::app
