#include "engine/masks.h"

#include "engine/util.h"
#include "platform/utf8.h"

namespace vantor {

std::vector<std::string> masques_de(const std::string& maskList) {
    std::vector<std::string> masks = util::champs_liste(maskList, ';');
    for (std::string& f : masks) {
        util::upperAscii(f);
        // *.mkv becomes .MKV; a lone star or the empty mask stays as it is. The first character
        // may take several bytes.
        const std::size_t first = platform::utf8::characterEnd(f, 0);
        if (first < f.size())
            f.erase(0, first);
    }
    return masks;
}

}  // namespace vantor
