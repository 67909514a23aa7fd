#include "engine/filter.h"

#include <algorithm>

#include "engine/util.h"

namespace vantor {

namespace {

// Whether `ext` upper-cased equals `upper`, which is upper-case already.
bool upperEquals(std::string_view ext, std::string_view upper) {
    if (ext.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (util::upperAscii(ext[i]) != upper[i])
            return false;
    return true;
}

}  // namespace

std::string_view extension_de(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool matchesMask(std::string_view name, std::string_view mask) {
    // The mask is compared exactly: a lower-case mask matches nothing. It runs for every entry
    // of every walk, and on the readers for their size look-ups: no call out, no search for the
    // last dot.
    const std::size_t m = mask.size();
    if (m == 2 && mask[0] == '.' && mask[1] == '*')
        return true;
    if (m == 0) {
        for (const char c : name)
            if (c == '.')
                return false;
        return true;
    }
    // An extension starts at the name's last dot, so it is the name's last m characters when
    // they start with a dot and hold no other.
    if (mask[0] != '.' || name.size() < m)
        return false;
    const char* tail = name.data() + (name.size() - m);
    if (tail[0] != '.')
        return false;
    for (std::size_t i = 1; i < m; ++i) {
        const char c = util::upperAscii(tail[i]);
        if (c != mask[i] || c == '.')
            return false;
    }
    return true;
}

namespace {

// The extension, found from the name's end: most are short.
std::string_view extensionFromEnd(std::string_view name) {
    std::size_t dot = name.size();
    while (dot > 0 && name[dot - 1] != '.')
        --dot;
    return dot == 0 ? std::string_view{} : name.substr(dot - 1);
}

}  // namespace

std::uint8_t maskMarks(std::string_view name, const std::vector<std::string>& masks) {
    const std::string_view ext = extensionFromEnd(name);
    std::uint8_t marks = 0;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const std::string& m = masks[i];
        if ((m.size() == 2 && m[0] == '.' && m[1] == '*') || upperEquals(ext, m))
            marks = static_cast<std::uint8_t>(marks | maskMark(i));
    }
    return marks;
}

bool entree_acceptee(std::string_view name, bool isDirectory, std::string_view mask,
                     const ScanOptions& options) {
    if (options.kind == EntryKind::Files && isDirectory)
        return false;
    if (options.kind == EntryKind::Directories && !isDirectory)
        return false;
    if (isDirectory && (name == "." || name == ".."))
        return false;
    if (!matchesMask(name, mask))
        return false;
    if (options.acceptedNamesOn)
        for (const std::string& accepted : options.acceptedNames())
            if (name == accepted)
                return true;
    if (options.excludedExtensionsOn) {
        const std::string_view ext = extension_de(name);
        for (const std::string& excluded : options.excludedExtensions())
            if (upperEquals(ext, excluded))
                return false;
    }
    return true;
}

}  // namespace vantor
