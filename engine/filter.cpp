#include "engine/filter.h"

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
    // The mask is compared exactly: a lower-case mask matches nothing.
    return mask == ".*" || upperEquals(extension_de(name), mask);
}

bool entree_acceptee(std::string_view name, bool isDirectory, std::string_view mask,
                     const ScanOptions& options) {
    if (options.kindIndex == 0 && isDirectory)
        return false;
    if (options.kindIndex == 2 && !isDirectory)
        return false;
    if (isDirectory && (name == "." || name == ".."))
        return false;
    if (!matchesMask(name, mask))
        return false;
    const std::string_view ext = extension_de(name);
    if (options.acceptedNamesOn)
        for (const std::string& accepted : options.acceptedNames())
            if (name == accepted)
                return true;
    if (options.excludedExtensionsOn)
        for (const std::string& excluded : options.excludedExtensions())
            if (upperEquals(ext, excluded))
                return false;
    return true;
}

}  // namespace vantor
