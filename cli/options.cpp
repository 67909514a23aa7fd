#include "cli/options.h"

#include <charconv>

namespace vantor::cli {

namespace {

bool parseCount(const std::string& text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

}  // namespace

std::string usage() {
    return "Usage : vantor-liste [options] RÉPERTOIRE...\n"
           "\n"
           "Liste les fichiers vidéo de chaque RÉPERTOIRE, dans l'ordre donné, comme le bouton\n"
           "« Traiter » de Vantor : les listes s'accumulent, et un répertoire déjà traité est\n"
           "refusé. La liste triée et numérotée, avec ses liens hypertextes, est écrite sur la\n"
           "sortie standard (fins de ligne CR LF) ; le résumé de chaque traitement sur la sortie\n"
           "d'erreur. Ctrl-C arrête le parcours comme le bouton STOP : les lignes déjà trouvées\n"
           "sont triées, numérotées et écrites. Aucun fichier de paramètres n'est lu ni écrit.\n"
           "\n"
           "Options :\n"
           "  --masques TEXTE              masques séparés par « ; » (défaut : *.*)\n"
           "  --fichiers-acceptes TEXTE    noms toujours acceptés, séparés par « , »\n"
           "                               (défaut : VTS_01_1.VOB)\n"
           "  --sans-fichiers-acceptes     n'accepter aucun nom d'office\n"
           "  --extensions-exclues TEXTE   extensions exclues sans leur point, séparées par « , »\n"
           "                               (défaut : BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,\n"
           "                               GIF,xlsx,docx,ods,zip,exe)\n"
           "  --sans-extensions-exclues    n'exclure aucune extension\n"
           "  --taille-min MO              laisser de côté les entrées de MO Mo ou moins,\n"
           "                               1 Mo valant 1000 Ko (défaut : 10)\n"
           "  --sans-taille-min            ne pas limiter selon la taille\n"
           "  --type fichiers|tous|repertoires\n"
           "                               que des fichiers (défaut), fichiers et répertoires,\n"
           "                               ou que des répertoires\n"
           "  --sous-repertoires tous|aucun\n"
           "                               parcourir les sous-répertoires (défaut : tous)\n"
           "  --max-lignes N               nombre de lignes au plus (défaut : 1050)\n"
           "  --help                       afficher cette aide\n"
           "\n"
           "État de sortie : 0 si tout s'est bien passé, 1 si un traitement a échoué,\n"
           "2 pour une option ou un répertoire incorrect.\n";
}

ParseResult parse(const std::vector<std::string>& args) {
    Options o;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            o.directories.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> value;
        if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        auto takesValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        auto missing = [&] {
            return ParseResult{std::nullopt, "l'option " + name + " attend une valeur"};
        };
        auto noValue = [&]() -> std::optional<ParseResult> {
            if (value)
                return ParseResult{std::nullopt, "l'option " + name + " ne prend pas de valeur"};
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            if (auto e = noValue())
                return *e;
            o.help = true;
        } else if (name == "--masques") {
            auto v = takesValue();
            if (!v)
                return missing();
            o.masques = *v;
        } else if (name == "--fichiers-acceptes") {
            auto v = takesValue();
            if (!v)
                return missing();
            o.fichiersAcceptes = *v;
            o.fichiersAcceptesOn = true;
        } else if (name == "--sans-fichiers-acceptes") {
            if (auto e = noValue())
                return *e;
            o.fichiersAcceptesOn = false;
        } else if (name == "--extensions-exclues") {
            auto v = takesValue();
            if (!v)
                return missing();
            o.extensionsExclues = *v;
            o.extensionsExcluesOn = true;
        } else if (name == "--sans-extensions-exclues") {
            if (auto e = noValue())
                return *e;
            o.extensionsExcluesOn = false;
        } else if (name == "--taille-min") {
            auto v = takesValue();
            if (!v)
                return missing();
            o.tailleMin = *v;
            o.tailleMinOn = true;
        } else if (name == "--sans-taille-min") {
            if (auto e = noValue())
                return *e;
            o.tailleMinOn = false;
        } else if (name == "--type") {
            auto v = takesValue();
            if (!v)
                return missing();
            if (*v == "fichiers") {
                o.type = 0;
            } else if (*v == "tous") {
                o.type = 1;
            } else if (*v == "repertoires" || *v == "répertoires") {
                o.type = 2;
            } else {
                return {std::nullopt, "valeur incorrecte pour --type : « " + *v +
                                          " » (fichiers, tous ou repertoires)"};
            }
        } else if (name == "--sous-repertoires") {
            auto v = takesValue();
            if (!v)
                return missing();
            if (*v == "tous") {
                o.sousRepertoires = 1;
            } else if (*v == "aucun") {
                o.sousRepertoires = 0;
            } else {
                return {std::nullopt, "valeur incorrecte pour --sous-repertoires : « " + *v +
                                          " » (tous ou aucun)"};
            }
        } else if (name == "--max-lignes") {
            auto v = takesValue();
            if (!v)
                return missing();
            if (!parseCount(*v, o.maxLignes)) {
                return {std::nullopt, "valeur incorrecte pour --max-lignes : « " + *v +
                                          " » (un nombre entier supérieur à 0)"};
            }
        } else {
            return {std::nullopt, "option inconnue : " + a};
        }
    }
    if (!o.help && o.directories.empty())
        return {std::nullopt, "aucun répertoire à traiter"};
    return {o, {}};
}

}  // namespace vantor::cli
