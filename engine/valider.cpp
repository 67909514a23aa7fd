/*
 * Normalises a typed mask list field by field, rebuilding it from the fields that are not empty.
 */
#include "engine/valider.h"

#include "engine/util.h"

namespace vantor {

std::string valide_masques(const std::string& typed) {
    std::string text = typed.empty() ? std::string("*.*") : typed;
    util::remplace_car(';', ',', text);
    const std::size_t fields = util::compte_car(',', text) + 1;
    std::string result;
    for (std::size_t i = 1; i <= fields; ++i) {
        std::string field = util::supprime_blancs(util::_extrait(text, i, ','));
        // Merged separators leave the last positions empty: "mkv;;.avi" asks for three fields, the
        // third is skipped, and the result is "*.mkv;*.avi".
        if (field.empty())
            continue;
        if (field.front() == '.')
            field = "*" + field;
        if (field.front() != '*')
            field = "*." + field;
        if (!result.empty())
            result += ';';
        result += field;
    }
    if (result.size() < 3)
        result = "*.*";
    return result;
}

}  // namespace vantor
