#include "engine/masks.h"

#include "engine/util.h"

namespace vantor {

std::vector<std::string> masques_de(const std::string& maskList) {
    std::vector<std::string> masks = util::champs_liste(maskList, ';');
    for (std::string& f : masks) {
        for (char& c : f) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        // *.mkv becomes .MKV; a lone star or the empty mask stays as it is.
        if (f.size() > 1)
            f.erase(0, 1);
    }
    return masks;
}

}  // namespace vantor
